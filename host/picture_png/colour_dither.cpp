// Floyd–Steinberg diffusion into the standard colours (see colour_dither.h).
#include "host/picture_png/colour_dither.h"

#include <algorithm>
#include <array>

#include "host/picture_png/picture_png.h"
#include "machine/machine.h"

namespace picture_png {

// Walks the rows from the top, giving each pixel the nearest colour to its own value plus the
// error carried to it, then spreading the new error over neighbours not yet visited. Two row
// buffers hold those errors and trade places after each row.
std::vector<uint8_t> dither_colours(std::span<const uint8_t> rgb, int width, int height) {
  std::array<std::array<int, 3>, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const uint32_t c = machine::HARDWARE_COLOURS[i];
    colours[i] = {static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                  static_cast<int>(c & 0xFF)};
  }
  const auto w = static_cast<std::size_t>(width);
  std::vector<uint8_t> out(w * static_cast<std::size_t>(height), 0);
  // The error carried to this row and the next, in sixteenths, with a pixel of margin each
  // side so the edges need no test.
  std::vector<int> here((w + 2) * 3, 0), below((w + 2) * 3, 0);
  for (int y = 0; y < height; ++y) {
    const bool rightwards = y % 2 == 0;
    std::fill(below.begin(), below.end(), 0);
    for (int step = 0; step < width; ++step) {
      const int x = rightwards ? step : width - 1 - step;
      const int ahead = rightwards ? 1 : -1;
      const std::size_t pixel = static_cast<std::size_t>(y) * w + static_cast<std::size_t>(x);
      // For x = 0 and dx = -1 this is slot 0, the left margin. Slots 0 and w + 1 are written but
      // never read, so error pushed past an edge is dropped.
      const auto slot = [&](int dx) { return static_cast<std::size_t>(x + 1 + dx) * 3; };
      std::array<int, 3> wanted{};
      for (std::size_t c = 0; c < 3; ++c) {
        const int carried = here[slot(0) + c];
        // Sixteenths are rounded to the nearest whole, halves away from zero: 24 gives 2, -24
        // gives -2, 7 gives 0. The clamp keeps the byte casts below in range and stops error
        // piling up beyond what a colour can hold.
        wanted[c] =
            std::clamp(rgb[pixel * 3 + c] + (carried + (carried >= 0 ? 8 : -8)) / 16, 0, 255);
      }
      const uint8_t index =
          nearest_colour(static_cast<uint8_t>(wanted[0]), static_cast<uint8_t>(wanted[1]),
                         static_cast<uint8_t>(wanted[2]));
      out[pixel] = index;
      for (std::size_t c = 0; c < 3; ++c) {
        const int error = wanted[c] - colours[index][c];
        // The shares 7, 3, 5 and 1 add up to 16, so nothing is lost to division: an error of 10
        // adds 70, 30, 50 and 10. Using ahead mirrors the pattern on leftward rows.
        here[slot(ahead) + c] += error * 7;
        below[slot(-ahead) + c] += error * 3;
        below[slot(0) + c] += error * 5;
        below[slot(ahead) + c] += error;
      }
    }
    // The old row's errors land in below, which is why each row starts by clearing it.
    std::swap(here, below);
  }
  return out;
}

}  // namespace picture_png
