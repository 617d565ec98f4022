// The pointer the program draws itself, the display wait, and the pointer glyphs. Over the
// canvas each tool draws its own shape through a table the tools fill.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/tools.h"
#include "platform/firmware.h"

namespace core {

// Draws the pointer's shape with its mark at (x, y), in exclusive-or, so a second call at the
// same place takes it off again.
using PointerShape = void (*)(int16_t x, int16_t y);

struct PointerState {
  bool pointer_drawn = false;
  int16_t pointer_mark_x = 0;
  int16_t pointer_mark_y = 0;
  // The shape over the canvas for each tool, by tool number; a tool without one shows the
  // cross. Filled by the tools when the program state is reset.
  std::array<PointerShape, TOOL_NUMBERS> canvas_shapes{};
  // Drawn after the pointer, wherever it is: the typing caret.
  void (*after_pointer)() = nullptr;
};
extern PointerState& pointer;  // a part of core::core_record

inline constexpr uint16_t POINTER_COLOUR = platform::XOR_COLOUR(14);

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
// The arrow glyph with its tip just under (x, y).
void draw_arrow(int16_t x, int16_t y);

}  // namespace core
