// Canvas pixels as a 16-colour indexed PNG: four bits a pixel, PLTE the colours shown.
#include <png.h>

#include <array>

#include "host/picture_png/picture_png.h"
#include "host/picture_png/whole_file.h"

namespace picture_png {
namespace {

// libpng reports errors by longjmp, so everything it can jump over here is plain data owned
// by the caller.
bool write_indexed(std::FILE* file, png_bytepp rows, png_colorp colours) {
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
  png_set_IHDR(png, info, CANVAS_WIDTH, CANVAS_HEIGHT, 4, PNG_COLOR_TYPE_PALETTE,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_PLTE(png, info, colours, 16);
  png_write_info(png, info);
  png_set_packing(png);  // rows are handed over a byte a pixel
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

Problem write_canvas_png(const std::filesystem::path& path, const CanvasPixels& pixels,
                         const Colours& colours, bool replace) {
  std::vector<png_byte> indices(pixels.begin(), pixels.end());
  for (png_byte& index : indices) index &= 0x0F;
  std::array<png_bytep, CANVAS_HEIGHT> rows{};
  for (int row = 0; row < CANVAS_HEIGHT; ++row)
    rows[static_cast<std::size_t>(row)] =
        indices.data() + static_cast<std::size_t>(row) * CANVAS_WIDTH;
  std::array<png_color, 16> plte{};
  for (std::size_t i = 0; i < plte.size(); ++i)
    plte[i] = png_color{static_cast<png_byte>(colours[i] >> 16),
                        static_cast<png_byte>(colours[i] >> 8), static_cast<png_byte>(colours[i])};
  return write_whole(path, replace, [&](std::FILE* file) {
    return write_indexed(file, rows.data(), plte.data());
  });
}

}  // namespace picture_png
