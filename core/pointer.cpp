// The pointer: the arrow, the cross and the tool's own shape over the canvas, drawn and erased in
// exclusive-or in pairs around each poll.
#include "core/pointer.h"

#include <algorithm>
#include <cstdint>

#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace core {

namespace {

constexpr int16_t RIGHTMOST_MARK_X = 317;
constexpr int16_t LOWEST_MARK_Y = 5;

// One-character strings for the glyph codes, in fixed storage for the firmware to read.
constexpr char GLYPH_CODES[5] = {0, 1, 2, 3, 4};

int16_t at(int16_t v, int d) {
  return static_cast<int16_t>(v + d);
}

void draw_canvas_pointer(int16_t x, int16_t y) {
  const uint8_t tool = tools.current_tool;
  const PointerShape shape =
      tool < pointer.canvas_shapes.size() ? pointer.canvas_shapes[tool] : nullptr;
  if (shape != nullptr) {
    shape(x, y);
  } else {
    draw_cross(x, y);
  }
}

}  // namespace

void wait_for_scan() {
  uint16_t position = 0;
  do {
    position = platform::read_scan_position();
  } while (position < platform::SCAN_WAIT_LINE);
  while (position > platform::SCAN_WAIT_LINE) position = platform::read_scan_position();
}

void draw_pointer_glyph(int16_t x, int16_t y, uint8_t glyph, uint16_t colour) {
  platform::set_text_attributes(0, 1, 1, colour, platform::PROGRAM_FONT);
  platform::set_text_font(POINTER_GLYPHS);
  // Length 1, so glyph 0 would still be a character rather than the end of the text.
  platform::draw_text(&GLYPH_CODES[std::min<std::size_t>(glyph, 4)], x, y, 1);
}

void draw_arrow(int16_t x, int16_t y) {
  draw_pointer_glyph(x, at(y, -9), GLYPH_ARROW, POINTER_COLOUR);
}

// The centre pixel is drawn twice in exclusive-or and so shows the picture unchanged.
void draw_cross(int16_t x, int16_t y) {
  platform::set_line_pen(POINTER_COLOUR);
  platform::draw_line(at(x, -2), y, at(x, 2), y);
  platform::draw_line(x, at(y, -2), x, at(y, 2));
}

// Called in pairs around one poll: the marks are latched only by the drawing call, so the
// erasing call draws the same shape at the same place and the screen is as it was.
void draw_pointer() {
  PointerState& p = pointer;
  if (panels.over_canvas) {
    if (!p.pointer_drawn) {
      p.pointer_mark_x = input.canvas_x;
      p.pointer_mark_y = input.canvas_y;
    }
    draw_canvas_pointer(p.pointer_mark_x, p.pointer_mark_y);
  } else {
    if (!p.pointer_drawn) {
      p.pointer_mark_x = std::min(input.pointer_x, RIGHTMOST_MARK_X);
      p.pointer_mark_y = std::max(input.pointer_y, LOWEST_MARK_Y);
    }
    const int16_t x = p.pointer_mark_x;
    const int16_t y = p.pointer_mark_y;
    if (panels.over_palette && palette.base_colours_only && !over_base_colours(x, y)) {
      draw_pointer_glyph(at(x, -4), at(y, -4), GLYPH_BEETLE, POINTER_COLOUR);
    } else {
      draw_arrow(x, y);
    }
  }
  if (p.after_pointer != nullptr) p.after_pointer();
  p.pointer_drawn = !p.pointer_drawn;
  if (p.pointer_drawn) wait_for_scan();
}

}  // namespace core
