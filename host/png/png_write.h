// Writing a PNG: the one writer behind the screen snapshots, the printed pages, the picture
// copies and exports, the icons, and the PNGs the tests, tools and benchmarks make. Only its
// source file knows libpng.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>

namespace png_out {

enum class ColourType : uint8_t { Grey, GreyAlpha, Rgb, Rgba, Indexed };

struct PaletteColour {
  uint8_t red = 0, green = 0, blue = 0;
};

struct PngLayout {
  uint32_t width = 0;
  uint32_t height = 0;
  int bit_depth = 8;
  ColourType colour_type = ColourType::Indexed;
  std::span<const PaletteColour> palette{};  // with ColourType::Indexed
  std::span<const uint8_t> transparency{};   // an alpha for each palette entry (tRNS), or none
  bool interlaced = false;
  uint32_t pixels_per_metre = 0;  // 0: no physical size recorded
  bool byte_per_pixel = false;    // rows hold a byte a pixel, packed to bit_depth
};

// The bytes of row y, top row first: as the PNG holds them, or a byte a pixel with
// byte_per_pixel. Asked for in order, once a row in each pass (seven passes when interlaced).
using RowSource = std::function<const uint8_t*(uint32_t y)>;

// Writes the image to an open file. False when it cannot be written; the caller removes what
// was written.
bool write_png(std::FILE* file, const PngLayout& layout, const RowSource& row);

// Writes the image to the file at path through a new temporary file beside it, replacing a
// plain file there; with sync, its bytes are on the disk before it is put in place. False
// when it cannot be written or something other than a plain file (a link, a folder, a
// device) stands at path; then path is as it was and no temporary file is left behind.
bool write_png_file(const std::filesystem::path& path, const PngLayout& layout,
                    const RowSource& row, bool sync);
// The same with every row in memory, top row first.
bool write_png_file(const std::filesystem::path& path, const PngLayout& layout,
                    std::span<const uint8_t* const> rows, bool sync);

}  // namespace png_out
