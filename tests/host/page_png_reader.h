// Reads a printed page's PNG back into ink dots, with what its header says of its size.
#pragma once

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "host/printer/page.h"

// Decodes a one-bit PNG with libpng into the same one-entry-per-dot ink array that the page
// renderer fills, so a test can compare the two directly. The header's size, depth, colour type
// and dots per metre are kept beside it, and ok turns true once the whole picture is unpacked.
struct PagePng {
  bool ok = false;
  int bit_depth = 0, colour_type = 0;
  png_uint_32 x_per_metre = 0, y_per_metre = 0;
  printer::Page page;
};

inline PagePng read_page_png(const std::filesystem::path& path) {
  PagePng r;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<std::vector<png_byte>> rows;
  std::vector<png_bytep> pointers;
  // With no error callbacks given, libpng reports a failure by jumping back here, so this branch
  // frees its structures and closes the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return r;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  r.page.width = static_cast<int>(png_get_image_width(png, info));
  r.page.height = static_cast<int>(png_get_image_height(png, info));
  r.bit_depth = png_get_bit_depth(png, info);
  r.colour_type = png_get_color_type(png, info);
  int unit = 0;
  png_get_pHYs(png, info, &r.x_per_metre, &r.y_per_metre, &unit);
  rows.assign(static_cast<std::size_t>(r.page.height),
              std::vector<png_byte>(png_get_rowbytes(png, info)));
  for (auto& row : rows) pointers.push_back(row.data());
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  r.page.ink.assign(static_cast<std::size_t>(r.page.width) * r.page.height, 0);
  if (r.bit_depth != 1) return r;
  for (int y = 0; y < r.page.height; ++y)
    for (int x = 0; x < r.page.width; ++x) {
      // Eight pixels share a byte, leftmost in the top bit: x = 10 is byte 1, mask 0x20. A set bit
      // is white paper, so it becomes ink 0.
      const bool white = (rows[y][x >> 3] & (0x80 >> (x & 7))) != 0;
      r.page.ink[static_cast<std::size_t>(y) * r.page.width + x] = white ? 0 : 1;
    }
  r.ok = true;
  return r;
}
