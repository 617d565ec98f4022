// Writing a PNG through libpng, and into a file: a new temporary file beside the target,
// created exclusively and never through a link, then renamed into place, so a failure leaves
// what was there as it was.
#include "host/png/png_write.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <string>

namespace png_out {
namespace {

constexpr int TEMPORARY_NAME_TRIES = 100;

// Only a plain file, or nothing, may stand at the target's name: a link (to a device, to a
// file elsewhere, or to nothing), a folder or a device there is not ours to replace.
bool may_replace(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode);
}

// A new file in the target's folder under a hidden name of its own (a full stop first, so no
// listing shows it), made with the mode a plain new file gets.
int create_temporary(const std::filesystem::path& path, std::string& temporary) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  static unsigned counter = 0;
  const auto stamp =
      static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
  for (int attempt = 0; attempt < TEMPORARY_NAME_TRIES; ++attempt) {
    std::string hidden = ".";
    hidden += path.filename().string();
    hidden += "." + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
              std::to_string(stamp % 1'000'000) + ".tmp";
    temporary = (folder / hidden).string();
    const int fd = ::open(temporary.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

int png_colour_type(ColourType type) {
  switch (type) {
    case ColourType::Grey:
      return PNG_COLOR_TYPE_GRAY;
    case ColourType::GreyAlpha:
      return PNG_COLOR_TYPE_GRAY_ALPHA;
    case ColourType::Rgb:
      return PNG_COLOR_TYPE_RGB;
    case ColourType::Rgba:
      return PNG_COLOR_TYPE_RGB_ALPHA;
    case ColourType::Indexed:
      break;
  }
  return PNG_COLOR_TYPE_PALETTE;
}

}  // namespace

// libpng reports errors by longjmp, so everything it can jump over here is plain data owned
// by the caller, and the palette is copied before the jump can be taken.
bool write_png(std::FILE* file, const PngLayout& layout, const RowSource& row) {
  std::array<png_color, PNG_MAX_PALETTE_LENGTH> palette{};
  const std::size_t colours = std::min(layout.palette.size(), palette.size());
  for (std::size_t i = 0; i < colours; ++i)
    palette[i] = png_color{layout.palette[i].red, layout.palette[i].green, layout.palette[i].blue};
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
  png_set_IHDR(png, info, layout.width, layout.height, layout.bit_depth,
               png_colour_type(layout.colour_type),
               layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (colours != 0) png_set_PLTE(png, info, palette.data(), static_cast<int>(colours));
  if (!layout.transparency.empty()) {
    png_set_tRNS(png, info, layout.transparency.data(),
                 static_cast<int>(layout.transparency.size()), nullptr);
  }
  if (layout.pixels_per_metre != 0) {
    png_set_pHYs(png, info, layout.pixels_per_metre, layout.pixels_per_metre, PNG_RESOLUTION_METER);
  }
  png_write_info(png, info);
  if (layout.byte_per_pixel) png_set_packing(png);
  const int passes = layout.interlaced ? png_set_interlace_handling(png) : 1;
  for (int pass = 0; pass < passes; ++pass)
    for (uint32_t y = 0; y < layout.height; ++y) png_write_row(png, row(y));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

bool write_png_file(const std::filesystem::path& path, const PngLayout& layout,
                    const RowSource& row, bool sync) {
  if (!may_replace(path)) return false;
  std::string temporary;
  const int fd = create_temporary(path, temporary);
  if (fd < 0) return false;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  const bool written = write_png(file, layout, row);
  const bool flushed = std::fflush(file) == 0 && (!sync || ::fsync(fd) == 0);
  const bool closed = std::fclose(file) == 0;
  // rename puts the new file in place of the name itself: a link raced in is replaced, never
  // followed.
  if (!(written && flushed && closed) || ::rename(temporary.c_str(), path.c_str()) != 0) {
    ::unlink(temporary.c_str());
    return false;
  }
  return true;
}

bool write_png_file(const std::filesystem::path& path, const PngLayout& layout,
                    std::span<const uint8_t* const> rows, bool sync) {
  if (rows.size() < layout.height) return false;
  return write_png_file(
      path, layout, [rows](uint32_t y) { return rows[y]; }, sync);
}

}  // namespace png_out
