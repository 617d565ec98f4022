// libpng in its plain form: everything a longjmp can skip is owned by the caller.
#include "png_files.h"

#include <cstdio>

namespace test_png {

// Writes PNGs from an in-memory description and reads palette PNGs back as one byte per pixel,
// both through libpng's low-level calls. Each function opens a stdio file, creates the libpng
// structures and sets a jump point. An error inside libpng lands there, where the structures are
// freed, the file is closed and failure is returned.
bool write(const std::filesystem::path& path, const Image& image) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<png_bytep> rows;
  // The pointers refer to the image's own rows. libpng reads image.height of them, each holding a
  // full packed row: at width 10 and bit depth 1, two bytes.
  for (const auto& row : image.rows) rows.push_back(const_cast<png_bytep>(row.data()));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, image.width, image.height, image.bit_depth, image.colour_type,
               image.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!image.palette.empty())
    png_set_PLTE(png, info, image.palette.data(), static_cast<int>(image.palette.size()));
  if (!image.transparency.empty())
    png_set_tRNS(png, info, image.transparency.data(), static_cast<int>(image.transparency.size()),
                 nullptr);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Closing flushes buffered data, so a write error may first show here.
  return std::fclose(file) == 0;
}

Indexed read_indexed(const std::filesystem::path& path) {
  Indexed r;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return r;
  std::vector<png_bytep> pointers;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    r.ok = false;
    return r;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  r.width = png_get_image_width(png, info);
  r.height = png_get_image_height(png, info);
  r.bit_depth = png_get_bit_depth(png, info);
  // Another colour type leaves ok false, though the size and depth are already filled in.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return r;
  }
  png_colorp colours = nullptr;
  int count = 0;
  // libpng owns the colours behind this pointer, so they are copied before the structures are
  // destroyed.
  if (png_get_PLTE(png, info, &colours, &count) != 0) r.palette.assign(colours, colours + count);
  // Spreads 1, 2 and 4 bit pixels to a byte each without scaling their values; r.bit_depth keeps
  // the file's depth. It must come before png_read_update_info.
  png_set_packing(png);
  png_read_update_info(png, info);
  r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, 0);
  for (png_uint_32 y = 0; y < r.height; ++y) pointers.push_back(r.pixels.data() + y * r.width);
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  r.ok = true;
  return r;
}

}  // namespace test_png
