// Picture files to canvas pixels and back through the machine's image service: the file's
// bytes are exchanged onto a screen at the canvas's place and the pixels read off, or the
// pixels are put on a screen and saved as the canvas image.
#include <algorithm>

#include "host/picture_png/picture_png.h"
#include "machine/far_memory.h"
#include "machine/graphics.h"
#include "machine/machine.h"

namespace picture_png {

using common::CANVAS_TOP;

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

}  // namespace picture_png
