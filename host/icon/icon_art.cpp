// Daubster's icon: painted with the machine's own graphics routines on its screen, then read
// back through the hardware palette and scaled to the size asked for.
#include "host/icon/icon_art.h"

#include <array>
#include <cstddef>

#include "machine/graphics.h"
#include "machine/machine.h"

namespace {

// The icon is drawn in a 64 x 64 square of the screen and scaled up by whole factors, or
// averaged down, so its pixels stay the program's own.
constexpr int ART = 64;
constexpr int16_t X0 = 0;
constexpr int16_t Y0 = 0;

enum Colour : uint16_t {
  BLACK = 0,
  BLUE = 1,
  GREEN = 2,
  RED = 4,
  BROWN = 6,
  DARK_GREY = 8,
  LIGHT_RED = 12,
  YELLOW = 14,
  WHITE = 15,
  CLEAR = 16,  // not a colour: where the icon is transparent
};

machine::Paint solid(uint16_t colour) {
  return machine::Paint{machine::Paint::Kind::Solid, colour, 0};
}

void box(machine::Graphics& g, uint16_t colour, int x0, int y0, int x1, int y1) {
  const std::array<machine::Point, 4> corners{{
      {static_cast<int16_t>(X0 + x0), static_cast<int16_t>(Y0 + y0)},
      {static_cast<int16_t>(X0 + x1), static_cast<int16_t>(Y0 + y0)},
      {static_cast<int16_t>(X0 + x1), static_cast<int16_t>(Y0 + y1)},
      {static_cast<int16_t>(X0 + x0), static_cast<int16_t>(Y0 + y1)},
  }};
  g.fill_polygon(solid(colour), corners);
}

void disc(machine::Graphics& g, uint16_t colour, int x, int y, int radius) {
  g.draw_circle(solid(colour), true, {static_cast<int16_t>(X0 + x), static_cast<int16_t>(Y0 + y)},
                static_cast<int16_t>(radius));
}

void stroke(machine::Graphics& g, uint16_t colour, int x0, int y0, int x1, int y1, int half) {
  for (int dy = -half; dy <= half; ++dy) {
    for (int dx = -half; dx <= half; ++dx) {
      const std::array<machine::Point, 2> line{{
          {static_cast<int16_t>(X0 + x0 + dx), static_cast<int16_t>(Y0 + y0 + dy)},
          {static_cast<int16_t>(X0 + x1 + dx), static_cast<int16_t>(Y0 + y1 + dy)},
      }};
      g.draw_polyline(solid(colour), line);
    }
  }
}

// The picture: a white canvas in a dark frame, three blobs of paint, a green stroke, and a
// brush lying across it. Index CLEAR is left outside the canvas's rounded corners.
std::vector<uint16_t> draw_icon() {
  machine::Graphics g;
  g.open();
  box(g, DARK_GREY, 2, 2, 61, 61);
  box(g, WHITE, 5, 5, 58, 58);
  disc(g, RED, 20, 42, 9);
  disc(g, YELLOW, 40, 46, 8);
  disc(g, BLUE, 44, 26, 9);
  stroke(g, GREEN, 10, 14, 30, 24, 2);
  // The brush: a brown handle from the lower right to a black tip over the red blob.
  stroke(g, BROWN, 56, 8, 34, 30, 2);
  stroke(g, BLACK, 33, 31, 27, 37, 1);
  disc(g, LIGHT_RED, 26, 38, 2);

  std::vector<uint16_t> art(ART * ART);
  for (int y = 0; y < ART; ++y) {
    for (int x = 0; x < ART; ++x) {
      const bool corner =
          (x < 2 || x > 61 || y < 2 || y > 61) || ((x == 2 || x == 61) && (y == 2 || y == 61));
      // Row 0 of the art is the top: the screen counts y from the bottom.
      art[static_cast<std::size_t>(y * ART + x)] =
          corner ? static_cast<uint16_t>(CLEAR) : g.pixel(X0 + x, Y0 + ART - 1 - y);
    }
  }
  return art;
}

struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

Rgba colour_of(uint16_t index) {
  if (index == CLEAR) return {};
  const uint32_t argb = machine::HARDWARE_COLOURS[index & 0x0F];
  return {static_cast<double>((argb >> 16) & 0xFF), static_cast<double>((argb >> 8) & 0xFF),
          static_cast<double>(argb & 0xFF), 255.0};
}

// Each output pixel is the average of the art pixels it covers (alpha-weighted), so whole
// factors give sharp blocks and 48 px stays clean.
std::vector<uint8_t> scale(const std::vector<uint16_t>& art, int size) {
  std::vector<uint8_t> out(static_cast<std::size_t>(size * size * 4));
  for (int oy = 0; oy < size; ++oy) {
    for (int ox = 0; ox < size; ++ox) {
      Rgba sum;
      int samples = 0;
      for (int sy = 0; sy < 4; ++sy) {
        for (int sx = 0; sx < 4; ++sx) {
          const int ax = ((ox * 4 + sx) * ART) / (size * 4);
          const int ay = ((oy * 4 + sy) * ART) / (size * 4);
          const Rgba c = colour_of(art[static_cast<std::size_t>(ay * ART + ax)]);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
          ++samples;
        }
      }
      uint8_t* p = &out[static_cast<std::size_t>((oy * size + ox) * 4)];
      if (sum.a > 0) {
        p[0] = static_cast<uint8_t>(sum.r / sum.a + 0.5);
        p[1] = static_cast<uint8_t>(sum.g / sum.a + 0.5);
        p[2] = static_cast<uint8_t>(sum.b / sum.a + 0.5);
      }
      p[3] = static_cast<uint8_t>(sum.a / samples + 0.5);
    }
  }
  return out;
}

}  // namespace

namespace icon {

std::vector<uint8_t> icon_rgba(int size) {
  return scale(draw_icon(), size);
}

}  // namespace icon
