#include "host/png/png_write.h"

#include <unistd.h>

namespace png_out {

// libpng reports errors by longjmp, so everything it can jump over here is plain data owned
// by the caller.
bool write_png(std::FILE* file, const PngLayout& layout, png_bytepp rows) {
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
  png_set_IHDR(png, info, layout.width, layout.height, layout.bit_depth, layout.colour_type,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (!layout.palette.empty()) {
    png_set_PLTE(png, info, layout.palette.data(), static_cast<int>(layout.palette.size()));
  }
  if (layout.pixels_per_metre != 0) {
    png_set_pHYs(png, info, layout.pixels_per_metre, layout.pixels_per_metre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  if (layout.byte_per_pixel) png_set_packing(png);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool write_png_file(const std::filesystem::path& path, const PngLayout& layout, png_bytepp rows,
                    bool sync) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = write_png(file, layout, rows);
  const bool flushed = !sync || (std::fflush(file) == 0 && fsync(fileno(file)) == 0);
  const bool closed = std::fclose(file) == 0;
  if (!(written && flushed && closed)) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
  }
  return true;
}

}  // namespace png_out
