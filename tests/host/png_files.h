// PNG files of every kind for the import tests, described in libpng's terms and written by
// the program's writer (host/png), and indexed PNGs (the snapshots, the picture copies) read
// back a byte a pixel.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
#include <vector>

namespace test_png {

struct Image {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 8;
  int colour_type = PNG_COLOR_TYPE_RGB;
  bool interlaced = false;
  std::vector<png_color> palette;           // PNG_COLOR_TYPE_PALETTE
  std::vector<png_byte> transparency;       // tRNS for a palette
  std::vector<std::vector<png_byte>> rows;  // packed as the PNG holds them
};

bool write(const std::filesystem::path& path, const Image& image);

// An indexed PNG's pixels a byte each, top row first; ok false when it is not one.
struct Indexed {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0;
  std::vector<png_color> palette;
  std::vector<uint8_t> pixels;
};
Indexed read_indexed(const std::filesystem::path& path);

}  // namespace test_png
