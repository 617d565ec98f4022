// Canvas pixels as a 16-colour indexed PNG: four bits a pixel, PLTE the colours shown.
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "host/picture_png/whole_file.h"
#include "host/png/png_write.h"
#include "machine/graphics.h"
#include "machine/machine.h"

namespace picture_png {
// Packs the canvas for write_png, which asks for rows by number through the callback.
// write_canvas_png runs this through write_whole to reach a path, and colours_on_show can supply
// the colours from a live screen.
bool write_canvas_png_to(std::FILE* file, const CanvasPixels& pixels, const Colours& colours) {
  std::vector<uint8_t> indices(pixels.begin(), pixels.end());
  // Keeps each index within the 16 palette entries and the four bits a pixel gets: 0x1F becomes
  // 0x0F.
  for (uint8_t& index : indices) index &= 0x0F;
  std::array<png_out::PaletteColour, 16> plte{};
  // The casts keep the low byte of each shift: 0xAA5500 gives 0xAA, 0x55 and 0x00.
  for (std::size_t i = 0; i < plte.size(); ++i)
    plte[i] = {static_cast<uint8_t>(colours[i] >> 16), static_cast<uint8_t>(colours[i] >> 8),
               static_cast<uint8_t>(colours[i])};
  png_out::PngLayout layout;
  layout.width = CANVAS_WIDTH;
  layout.height = CANVAS_HEIGHT;
  layout.bit_depth = 4;
  layout.palette = plte;
  layout.byte_per_pixel = true;  // rows are handed over a byte a pixel
  // The callback refers to the local copy, which lives until write_png returns.
  return png_out::write_png(file, layout, [&indices](uint32_t y) {
    return indices.data() + static_cast<std::size_t>(y) * CANVAS_WIDTH;
  });
}

Problem write_canvas_png(const std::filesystem::path& path, const CanvasPixels& pixels,
                         const Colours& colours, bool replace) {
  return write_whole(path, replace,
                     [&](std::FILE* file) { return write_canvas_png_to(file, pixels, colours); });
}

Colours colours_on_show(const machine::Graphics& screen) {
  Colours colours{};
  // Two steps: the screen's palette turns index i into a hardware colour number, and the table
  // turns that into 0xRRGGBB, with any higher bits cleared.
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = machine::HARDWARE_COLOURS[screen.palette()[i] & 0x0F] & 0xFFFFFF;
  return colours;
}

}  // namespace picture_png
