// Test PNGs written by the program's own writer, and read back with libpng in its plain form:
// everything a longjmp can skip is owned by the caller.
#include "png_files.h"

#include <cstdio>

#include "host/png/png_write.h"

namespace test_png {

// The image as the program's own writer writes it, in libpng's terms for the tests' sake.
bool write(const std::filesystem::path& path, const Image& image) {
  png_out::PngLayout layout;
  layout.width = image.width;
  layout.height = image.height;
  layout.bit_depth = image.bit_depth;
  // A colour type outside these five returns false before any file is written.
  switch (image.colour_type) {
    case PNG_COLOR_TYPE_GRAY:
      layout.colour_type = png_out::ColourType::Grey;
      break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
      layout.colour_type = png_out::ColourType::GreyAlpha;
      break;
    case PNG_COLOR_TYPE_RGB:
      layout.colour_type = png_out::ColourType::Rgb;
      break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
      layout.colour_type = png_out::ColourType::Rgba;
      break;
    case PNG_COLOR_TYPE_PALETTE:
      layout.colour_type = png_out::ColourType::Indexed;
      break;
    default:
      return false;
  }
  std::vector<png_out::PaletteColour> palette;
  for (const png_color& c : image.palette) palette.push_back({c.red, c.green, c.blue});
  layout.palette = palette;
  layout.transparency = image.transparency;
  layout.interlaced = image.interlaced;
  // These pointers borrow the image's own rows. The caller must supply as many rows as height
  // says, each packed for its width and bit depth.
  std::vector<const uint8_t*> rows;
  for (const auto& row : image.rows) rows.push_back(row.data());
  return png_out::write_png_file(path, layout, rows, false);
}

// The result starts with ok false and turns true only after the last read, so an early return
// counts as a failure.
Indexed read_indexed(const std::filesystem::path& path) {
  Indexed r;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return r;
  // Declared ahead of setjmp, so that a longjmp does not jump over its destructor.
  std::vector<png_bytep> pointers;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below comes back here with a nonzero value, and the reader and the
  // file are released.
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
  // Another colour type is left with ok false, though its size and bit depth are already filled
  // in.
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return r;
  }
  png_colorp colours = nullptr;
  int count = 0;
  // The entries belong to libpng and go with the read struct, so they are copied out.
  if (png_get_PLTE(png, info, &colours, &count) != 0) r.palette.assign(colours, colours + count);
  // Packing spreads 1, 2 and 4-bit pixels to a byte each, so a 64-pixel row at 4 bits grows from
  // 32 bytes to 64. It must be asked for before png_read_update_info; bit_depth keeps the file's
  // own value.
  png_set_packing(png);
  png_read_update_info(png, info);
  r.pixels.assign(static_cast<std::size_t>(r.width) * r.height, 0);
  // The pixels must not be resized after this, or the row pointers would dangle.
  for (png_uint_32 y = 0; y < r.height; ++y) pointers.push_back(r.pixels.data() + y * r.width);
  png_read_image(png, pointers.data());
  // Reading on to the end chunk makes a file cut off after its pixels an error too.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  r.ok = true;
  return r;
}

}  // namespace test_png
