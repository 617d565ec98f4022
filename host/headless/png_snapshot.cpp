// Indexed PNG snapshots: one byte a pixel holding its palette index, top line first, and a
// PLTE of the 16 colours the palette shows, so tests compare indices and people see colours.
#include "host/headless/png_snapshot.h"

#include <array>
#include <cstdio>
#include <vector>

#include "host/png/png_write.h"
#include "machine/machine.h"

namespace headless {

bool write_png_snapshot(const std::filesystem::path& path, const machine::Graphics& graphics) {
  // Video memory holds the bottom line first; a PNG starts at the top.
  std::vector<uint8_t> pixels(graphics.video().size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<uint8_t>(graphics.video()[i] & 0x0F);  // always inside PLTE
  }
  std::array<const uint8_t*, machine::SCREEN_HEIGHT> rows{};
  for (int row = 0; row < machine::SCREEN_HEIGHT; ++row) {
    rows[static_cast<std::size_t>(row)] =
        pixels.data() +
        static_cast<std::size_t>(machine::SCREEN_HEIGHT - 1 - row) * machine::SCREEN_WIDTH;
  }
  std::array<png_out::PaletteColour, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const uint32_t argb = machine::HARDWARE_COLOURS[graphics.palette()[i] & 0x0F];
    colours[i] = {static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                  static_cast<uint8_t>(argb)};
  }
  png_out::PngLayout layout;
  layout.width = machine::SCREEN_WIDTH;
  layout.height = machine::SCREEN_HEIGHT;
  layout.palette = colours;
  return png_out::write_png_file(path, layout, rows, false);
}

}  // namespace headless
