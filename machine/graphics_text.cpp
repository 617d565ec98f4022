// Text of the graphics device: the built-in character set and fonts in program memory.
//
// A glyph is rows of bits, top row first, leftmost pixel in the highest bit. Only set bits
// are drawn, each as a block of scale_x by scale_y pixels; the cell's lower-left corner stands
// on the given point and each character moves the next one a cell width to the right.
#include <algorithm>
#include <array>

#include "machine/builtin_font.h"
#include "machine/graphics.h"
#include "machine/graphics_pen.h"

namespace machine {

namespace {

constexpr std::size_t MAX_GLYPH_ROWS = 256;  // a font's height is one byte

}  // namespace

// rows hold the glyph's rows in their top `width` bits (of 16); the cell is rows.size() high.
void Graphics::draw_glyph_bits(GraphicsPen& pen, std::span<const uint16_t> rows, int width, int x,
                               int y, int scale_x, int scale_y) {
  const PixelArea& area = pen.area();
  const auto height = static_cast<int64_t>(rows.size());
  for (int64_t r = 0; r < height; ++r) {
    const uint16_t bits = rows[static_cast<std::size_t>(r)];
    if (bits == 0) continue;
    const int64_t bottom = y + (height - 1 - r) * scale_y;
    const int64_t first = std::max<int64_t>(bottom, area.y0);
    const int64_t last = std::min<int64_t>(bottom + scale_y - 1, area.y1);
    if (first > last) continue;
    for (int c = 0; c < width; ++c) {
      if (!(bits & (0x8000u >> c))) continue;
      const int64_t left = x + int64_t{c} * scale_x;
      for (int64_t line = first; line <= last; ++line) pen.span(line, left, left + scale_x - 1);
    }
  }
}

void Graphics::draw_text(const TextStyle& style, std::span<const uint8_t> text, Point at) {
  GraphicsPen pen(*this, style.colour);
  if (!pen.draws() || style.scale_x == 0 || style.scale_y == 0) return;
  const int scale_x = style.scale_x;
  const int scale_y = style.scale_y;
  const PixelArea& area = pen.area();
  std::array<uint16_t, MAX_GLYPH_ROWS> rows{};
  int64_t x = at.x;

  if (style.font_selector == BUILT_IN_FONT) {
    const int64_t advance = int64_t{BUILTIN_CELL_WIDTH} * scale_x;
    for (uint8_t code : text) {
      if (x > area.x1) return;
      const auto glyph = builtin_glyph(code);
      // The glyph's rows sit in the middle of the 10-row cell: one clear row below.
      for (std::size_t r = 0; r < glyph.size(); ++r) rows[r] = static_cast<uint16_t>(glyph[r] << 8);
      if (x + advance > area.x0) {
        draw_glyph_bits(pen, std::span(rows).first(glyph.size()), BUILTIN_CELL_WIDTH,
                        static_cast<int>(x), at.y + scale_y, scale_x, scale_y);
      }
      x += advance;
    }
    return;
  }
  if (style.font_selector != PROGRAM_FONT || style.font.size() < 2) return;

  const int width = std::to_integer<int>(style.font[0]);
  const int height = std::to_integer<int>(style.font[1]);
  if (width == 0 || height == 0) return;
  const std::size_t row_bytes = width <= 8 ? 1 : 2;
  const std::size_t glyph_bytes = row_bytes * static_cast<std::size_t>(height);
  const int64_t advance = int64_t{width} * scale_x;
  for (uint8_t code : text) {
    if (x > area.x1) return;
    const std::size_t start = 2 + glyph_bytes * code;
    // A glyph the font's bytes do not hold whole is not drawn.
    if (start + glyph_bytes <= style.font.size() && x + advance > area.x0) {
      const std::byte* glyph = style.font.data() + start;
      for (std::size_t r = 0; r < static_cast<std::size_t>(height); ++r) {
        if (row_bytes == 1) {
          rows[r] = static_cast<uint16_t>(std::to_integer<unsigned>(glyph[r]) << 8);
        } else {
          rows[r] = static_cast<uint16_t>(std::to_integer<unsigned>(glyph[2 * r]) |
                                          std::to_integer<unsigned>(glyph[2 * r + 1]) << 8);
        }
      }
      draw_glyph_bits(pen, std::span(rows).first(static_cast<std::size_t>(height)),
                      std::min(width, 16), static_cast<int>(x), at.y, scale_x, scale_y);
    }
    x += advance;
  }
}

}  // namespace machine
