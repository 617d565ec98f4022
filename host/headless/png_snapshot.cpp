// Indexed PNG snapshots: one byte a pixel holding its palette index, top line first, and a
// PLTE of the 16 colours the palette shows, so tests compare indices and people see colours.
#include "host/headless/png_snapshot.h"

#include <png.h>

#include <array>
#include <cstdio>
#include <vector>

#include "host/png/png_write.h"
#include "machine/machine.h"

namespace headless {

bool write_png_snapshot(const std::filesystem::path& path, const machine::Graphics& graphics) {
  // Video memory holds the bottom line first; a PNG starts at the top.
  std::vector<png_byte> pixels(graphics.video().size());
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    pixels[i] = static_cast<png_byte>(graphics.video()[i] & 0x0F);  // always inside PLTE
  }
  std::array<png_bytep, machine::SCREEN_HEIGHT> rows{};
  for (int row = 0; row < machine::SCREEN_HEIGHT; ++row) {
    rows[static_cast<std::size_t>(row)] =
        pixels.data() +
        static_cast<std::size_t>(machine::SCREEN_HEIGHT - 1 - row) * machine::SCREEN_WIDTH;
  }
  std::array<png_color, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const uint32_t argb = machine::HARDWARE_COLOURS[graphics.palette()[i] & 0x0F];
    colours[i] = png_color{static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
                           static_cast<png_byte>(argb)};
  }

  return png_out::write_png_file(path,
                                 png_out::PngLayout{machine::SCREEN_WIDTH, machine::SCREEN_HEIGHT,
                                                    8, PNG_COLOR_TYPE_PALETTE, colours, 0, false},
                                 rows.data(), false);
}

}  // namespace headless
