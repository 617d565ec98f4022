// Canvas pixels as a 16-colour indexed PNG: four bits a pixel, PLTE the colours shown.
#include <array>
#include <cstdint>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "host/picture_png/whole_file.h"
#include "host/png/png_write.h"

namespace picture_png {
Problem write_canvas_png(const std::filesystem::path& path, const CanvasPixels& pixels,
                         const Colours& colours, bool replace) {
  std::vector<uint8_t> indices(pixels.begin(), pixels.end());
  for (uint8_t& index : indices) index &= 0x0F;
  std::array<const uint8_t*, CANVAS_HEIGHT> rows{};
  for (int row = 0; row < CANVAS_HEIGHT; ++row)
    rows[static_cast<std::size_t>(row)] =
        indices.data() + static_cast<std::size_t>(row) * CANVAS_WIDTH;
  std::array<png_out::PaletteColour, 16> plte{};
  for (std::size_t i = 0; i < plte.size(); ++i)
    plte[i] = {static_cast<uint8_t>(colours[i] >> 16), static_cast<uint8_t>(colours[i] >> 8),
               static_cast<uint8_t>(colours[i])};
  return write_whole(path, replace, [&](std::FILE* file) {
    png_out::PngLayout layout;
    layout.width = CANVAS_WIDTH;
    layout.height = CANVAS_HEIGHT;
    layout.bit_depth = 4;
    layout.palette = plte;
    layout.byte_per_pixel = true;  // rows are handed over a byte a pixel
    return png_out::write_png(file, layout, [&rows](uint32_t y) { return rows[y]; });
  });
}

}  // namespace picture_png
