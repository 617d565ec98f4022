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

// Writes the image to the file at path through a new temporary file beside it, replacing a
// plain file there; with sync, its bytes are on the disk before it is put in place. False
// when it cannot be written or something other than a plain file (a link, a folder, a
// device) stands at path; then path is as it was and no temporary file is left behind.
bool write_png_file(const std::filesystem::path& path, const PngLayout& layout, png_bytepp rows,
                    bool sync);

}  // namespace png_out
