// Picture files to canvas pixels and back through the machine's image service: the file's
// bytes are exchanged onto a screen at the canvas's place and the pixels read off, or the
// pixels are put on a screen and saved as the canvas image.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "host/picture_png/picture_png.h"
#include "machine/far_memory.h"
#include "machine/graphics.h"
#include "machine/machine.h"

namespace picture_png {
namespace {

constexpr int CANVAS_TOP = CANVAS_BOTTOM + CANVAS_HEIGHT - 1;

std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  out += path.string();
  out += '\'';
  return out;
}

}  // namespace

Colours standard_colours() {
  Colours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = machine::HARDWARE_COLOURS[i] & 0xFFFFFF;
  return colours;
}

Problem picture_pixels(std::span<const std::byte> picture, CanvasPixels& pixels) {
  if (picture.size() < PICTURE_BYTES)
    return "is " + std::to_string(picture.size()) + " bytes, too short for a picture (" +
           std::to_string(PICTURE_BYTES) + ")";
  // As Fetch does: only the pixels are the picture's, under the header our machine writes,
  // so a file kept on another machine (with that machine's header) is read the same way.
  std::vector<std::byte> image(picture.begin(), picture.begin() + PICTURE_BYTES);
  std::fill(image.begin(), image.begin() + machine::IMAGE_HEADER_BYTES, std::byte{0});
  machine::write_word(image, 0, machine::IMAGE_TAG);
  machine::write_word(image, 2, CANVAS_WIDTH);
  machine::write_word(image, 4, CANVAS_HEIGHT);
  machine::Graphics screen;
  screen.open();
  screen.restore_image(image, 0, CANVAS_BOTTOM);
  pixels.assign(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 0);
  for (int row = 0; row < CANVAS_HEIGHT; ++row)
    for (int x = 0; x < CANVAS_WIDTH; ++x)
      pixels[static_cast<std::size_t>(row) * CANVAS_WIDTH + x] = screen.pixel(x, CANVAS_TOP - row);
  return std::nullopt;
}

std::vector<std::byte> picture_bytes(const CanvasPixels& pixels) {
  machine::Graphics screen;
  screen.open();
  std::span<uint8_t> video = screen.video();
  for (int row = 0; row < CANVAS_HEIGHT; ++row)
    for (int x = 0; x < CANVAS_WIDTH; ++x)
      video[static_cast<std::size_t>(CANVAS_TOP - row) * machine::SCREEN_WIDTH + x] =
          pixels[static_cast<std::size_t>(row) * CANVAS_WIDTH + x] & 0x0F;
  std::vector<std::byte> picture(PICTURE_BYTES);
  screen.save_image(picture, 0, CANVAS_BOTTOM, CANVAS_WIDTH - 1, CANVAS_TOP);
  return picture;
}

namespace {

Problem read_picture_file(const std::filesystem::path& picture, CanvasPixels& pixels) {
  std::ifstream file(picture, std::ios::binary);
  if (!file) return "cannot read " + quoted(picture);
  std::vector<std::byte> bytes;
  std::vector<char> buffer(PICTURE_BYTES + 1);
  // One byte more than a picture says whether it is longer, which is fine (Fetch reads it).
  file.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  if (file.bad()) return "cannot read " + quoted(picture);
  const auto got = static_cast<std::size_t>(file.gcount());
  for (std::size_t i = 0; i < got; ++i) bytes.push_back(static_cast<std::byte>(buffer[i]));
  if (Problem problem = picture_pixels(bytes, pixels)) return quoted(picture) + " " + *problem;
  return std::nullopt;
}

}  // namespace

Problem export_picture(const std::filesystem::path& picture, const std::filesystem::path& png) {
  CanvasPixels pixels;
  if (Problem problem = read_picture_file(picture, pixels)) return problem;
  return write_canvas_png(png, pixels, standard_colours(), false);
}

std::optional<std::string> png_copy_name(std::string_view dos_name) {
  if (dos_name.size() < 2 || dos_name.front() != '`') return std::nullopt;
  std::string name;
  for (const char c : dos_name.substr(1))
    if (c != '.') name += c;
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

Problem import_picture(const std::filesystem::path& png, const std::filesystem::path& picture) {
  // Refused before the PNG is read: an existing picture is never replaced.
  std::error_code error;
  if (std::filesystem::symlink_status(picture, error).type() !=
      std::filesystem::file_type::not_found)
    return quoted(picture) + " already exists; it was left as it is";
  CanvasPixels pixels;
  if (Problem problem = read_png_canvas(png, pixels)) return problem;
  return write_file_whole(picture, picture_bytes(pixels), false);
}

}  // namespace picture_png
