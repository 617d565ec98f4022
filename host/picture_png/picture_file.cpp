// The commands and the copies after Keep: picture files to PNGs, a PNG to a picture file.
#include <fstream>
#include <iterator>

#include "common/in_quotes.h"
#include "common/picture_names.h"
#include "host/picture_png/picture_png.h"

namespace picture_png {

using common::in_quotes;

namespace {

Problem read_picture_file(const std::filesystem::path& picture, CanvasPixels& pixels) {
  std::ifstream file(picture, std::ios::binary);
  if (!file) return "cannot read " + in_quotes(picture.string());
  std::vector<std::byte> bytes;
  std::vector<char> buffer(PICTURE_BYTES + 1);
  // One byte more than a picture says whether it is longer, which is fine (Fetch reads it).
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  if (file.bad()) return "cannot read " + in_quotes(picture.string());
  const auto got = static_cast<std::size_t>(file.gcount());
  for (std::size_t i = 0; i < got; ++i) bytes.push_back(static_cast<std::byte>(buffer[i]));
  if (Problem problem = picture_pixels(bytes, pixels))
    return in_quotes(picture.string()) + " " + *problem;
  return std::nullopt;
}

}  // namespace

Problem export_picture(const std::filesystem::path& picture, const std::filesystem::path& png) {
  CanvasPixels pixels;
  if (Problem problem = read_picture_file(picture, pixels)) return problem;
  return write_canvas_png(png, pixels, standard_colours(), false);
}

std::optional<std::string> png_copy_name(std::string_view dos_name) {
  std::string name(dos_name.size(), '\0');
  name.resize(common::picture_name_of(dos_name, name));
  if (name.empty()) return std::nullopt;
  return name + ".png";
}

Problem write_png_copy(const std::filesystem::path& picture_file, std::string_view dos_name,
                       const Colours& colours) {
  const std::optional<std::string> name = png_copy_name(dos_name);
  if (!name) return std::nullopt;
  CanvasPixels pixels;
  if (Problem problem = read_picture_file(picture_file, pixels)) return problem;
  return write_canvas_png(picture_file.parent_path() / *name, pixels, colours, true);
}

Problem import_picture(const std::filesystem::path& png, const std::filesystem::path& picture,
                       Colouring colouring) {
  // Refused before the PNG is read: an existing picture is never replaced.
  std::error_code error;
  if (std::filesystem::symlink_status(picture, error).type() !=
      std::filesystem::file_type::not_found)
    return in_quotes(picture.string()) + " already exists; it was left as it is";
  CanvasPixels pixels;
  if (Problem problem = read_png_canvas(png, pixels, colouring)) return problem;
  return write_file_whole(picture, picture_bytes(pixels), false);
}

}  // namespace picture_png
