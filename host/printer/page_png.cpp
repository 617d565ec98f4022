// The page as a PNG: one bit a pixel, with its size in inches, so it prints as it was.
#include <png.h>
#include <unistd.h>

#include <cstdio>

#include "host/printer/page.h"

namespace printer {

namespace {

// libpng reports errors by longjmp, so everything it can jump over is plain data owned by the
// caller.
bool write_bilevel_png(std::FILE* file, png_bytepp rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Pixels per metre, so the page prints at its true size.
  const auto per_metre = static_cast<png_uint_32>(PAGE_PIXELS_PER_INCH * 10000 / 254);
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_page_png(const std::filesystem::path& path, const Page& page) {
  // One bit a pixel, 1 white: the paper.
  const std::size_t row_bytes = (static_cast<std::size_t>(page.width) + 7) / 8;
  std::vector<png_byte> bits(row_bytes * static_cast<std::size_t>(page.height), 0xFF);
  std::vector<png_bytep> rows(static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    png_byte* row = bits.data() + static_cast<std::size_t>(y) * row_bytes;
    rows[static_cast<std::size_t>(y)] = row;
    const uint8_t* ink = page.ink.data() + static_cast<std::size_t>(y) * page.width;
    for (int x = 0; x < page.width; ++x) {
      if (ink[x] != 0) row[x >> 3] = static_cast<png_byte>(row[x >> 3] & ~(0x80 >> (x & 7)));
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = write_bilevel_png(file, rows.data(), page.width, page.height);
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!(written && flushed && closed)) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
  }
  return true;
}

}  // namespace printer
