// Writing a PNG through libpng: one place for the set-up and the error handling that the
// screen snapshots, the printed pages and the picture copies share.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

namespace png_out {

struct PngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_PALETTE;
  std::span<const png_color> palette{};  // with PNG_COLOR_TYPE_PALETTE
  uint32_t pixels_per_metre = 0;         // 0: no physical size recorded
  bool byte_per_pixel = false;           // rows hold a byte a pixel, packed to bit_depth
};

// Writes the image, rows top first, to an open file. False when libpng fails; the caller
// removes what was written.
bool write_png(std::FILE* file, const PngLayout& layout, png_bytepp rows);

// Writes the image to the file at path, replacing any there; with sync, its bytes are on the
// disk before it returns. False when it cannot be written, and then no half-written file is
// left behind.
bool write_png_file(const std::filesystem::path& path, const PngLayout& layout, png_bytepp rows,
                    bool sync);

}  // namespace png_out
