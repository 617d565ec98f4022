// The pointer the program draws itself, the display wait, and the pointer glyphs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace paint {

struct PointerState {
  uint8_t pointer_drawn = 0;
  int16_t pointer_mark_x = 0;
  int16_t pointer_mark_y = 0;
};
extern PointerState& pointer;  // a part of core::program

inline constexpr std::array<int16_t, 10> POINTER_SPRAY_DX{1, 2, 0, -2, -1, 0, -2, 1, -1, 1};
inline constexpr std::array<int16_t, 10> POINTER_SPRAY_DY{1, -1, -1, -2, 2, 0, 0, -3, -3, 3};

enum PointerGlyph : uint8_t {
  GLYPH_BLANK = 0,
  GLYPH_ARROW = 1,
  GLYPH_DRIP = 2,
  GLYPH_TEXT_BAR = 3,
  GLYPH_BEETLE = 4,
};

// The pointer font: width 8, height 9, glyphs 0..4 (47 bytes), drawn as text art.
extern const std::array<std::byte, 47> POINTER_GLYPHS;

void wait_for_scan();
void draw_pointer();
void draw_pointer_glyph(int16_t x, int16_t y, uint8_t glyph, uint16_t colour);
void draw_cross(int16_t x, int16_t y);

}  // namespace paint
