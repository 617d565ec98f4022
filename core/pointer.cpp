#include "core/pointer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "colour/zoom.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "typing/fonts.h"
#include "typing/typing.h"

namespace paint {

namespace {

constexpr uint16_t POINTER_COLOUR = platform::XOR_COLOUR(14);
constexpr uint16_t RUBBER_POINTER_COLOUR = platform::XOR_COLOUR(7);
constexpr uint16_t FILL_POINTER_COLOUR = platform::XOR_COLOUR(10);
constexpr int16_t RIGHTMOST_MARK_X = 317;
constexpr int16_t LOWEST_MARK_Y = 5;

// One-character strings for the glyph codes, in fixed storage for the firmware to read.
constexpr char GLYPH_CODES[5] = {0, 1, 2, 3, 4};

int16_t at(int16_t v, int d) {
  return static_cast<int16_t>(v + d);
}

void draw_arrow(int16_t x, int16_t y) {
  draw_pointer_glyph(x, at(y, -9), GLYPH_ARROW, POINTER_COLOUR);
}

void draw_brush_pointer(int16_t x, int16_t y) {
  const int h = brush.brush_half_x;
  const int k = brush.brush_half_x / 2 + 1;
  switch (brush.brush_shape) {
    case SHAPE_BLOCK:
      platform::fill_box(at(x, -h + 1), at(y, -h + 1), at(x, h), at(y, h), POINTER_COLOUR);
      break;
    case SHAPE_ROUND:
      if (brush.brush_size == SIZE_VAST) wait_for_scan();
      platform::fill_disc(x, y, static_cast<int16_t>(h), POINTER_COLOUR);
      break;
    case SHAPE_AIRBRUSH:
      // Dot colour comes from the marker attributes set when the display opened.
      wait_for_scan();
      for (std::size_t i = 0; i < POINTER_SPRAY_DX.size(); ++i) {
        platform::draw_markers(at(x, POINTER_SPRAY_DX[i] * k), at(y, POINTER_SPRAY_DY[i] * k));
      }
      break;
    default:  // Stipple
      wait_for_scan();
      platform::set_line_pen(POINTER_COLOUR);
      for (std::size_t i = 0; i < 5; ++i) {
        platform::draw_line(x, y, at(x, POINTER_SPRAY_DX[i] * k), at(y, POINTER_SPRAY_DY[i] * k));
      }
      break;
  }
}

bool inside_zoom_area(int16_t x, int16_t y) {
  const colour::ZoomArea& a = colour::zoom.zoom_area;
  return x >= a.x && x <= a.x + a.width - 1 && y >= a.y && y <= a.y + a.height - 1;
}

void draw_typing_pointer(int16_t x, int16_t y) {
  const typing::TypingState& t = typing::typing_state;
  if (t.typing_in_progress != 0 && typing::over_typing(x, y)) {
    // Right at the start of the typing nothing is drawn, so the caret alone shows.
    if (std::abs(x - t.typing_x) + std::abs(y - t.typing_y) <= 2) return;
    draw_pointer_glyph(x, at(y, -5), GLYPH_ARROW, POINTER_COLOUR);
    return;
  }
  draw_pointer_glyph(x, y, GLYPH_TEXT_BAR, POINTER_COLOUR);
}

void draw_canvas_pointer(int16_t x, int16_t y) {
  switch (core::tools.current_tool) {
    case core::TOOL_BRUSH:
      draw_brush_pointer(x, y);
      break;
    case core::TOOL_RUBBER: {
      const int hx = brush.rubber_half_x;
      const int hy = brush.rubber_half_y;
      platform::fill_box(at(x, -hx), at(y, -hy), at(x, hx), at(y, hy), RUBBER_POINTER_COLOUR);
      break;
    }
    case core::TOOL_ZOOM:
      if (colour::zoom.canvas_view_on != 0 && inside_zoom_area(x, y)) {
        draw_arrow(x, y);
      } else {
        draw_cross(x, y);
      }
      break;
    case core::TOOL_FILL:
      draw_pointer_glyph(at(x, -3), at(y, -1), GLYPH_DRIP, FILL_POINTER_COLOUR);
      break;
    case core::TOOL_TYPING:
      draw_typing_pointer(x, y);
      break;
    case core::TOOL_AREA: {
      const Rect& r = area.marked_rect;
      if (area.area_marked != 0 && platform::point_in_box(x, y, r.x0, r.y0, r.x1, r.y1) != 0) {
        draw_arrow(x, y);
      } else {
        draw_cross(x, y);
      }
      break;
    }
    default:
      draw_cross(x, y);
      break;
  }
}

void draw_caret() {
  const typing::RendererState& r = typing::renderer;
  const int height = typing::typing_state.start_font_height * typing::typing_style.scale_y;
  wait_for_scan();
  platform::set_line_pen(POINTER_COLOUR);
  platform::draw_line(r.caret_x, r.caret_y, r.caret_x, at(r.caret_y, height));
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
  if (core::panels.over_canvas != 0) {
    if (p.pointer_drawn == 0) {
      p.pointer_mark_x = core::input.canvas_x;
      p.pointer_mark_y = core::input.canvas_y;
    }
    draw_canvas_pointer(p.pointer_mark_x, p.pointer_mark_y);
  } else {
    if (p.pointer_drawn == 0) {
      p.pointer_mark_x = std::min(core::input.pointer_x, RIGHTMOST_MARK_X);
      p.pointer_mark_y = std::max(core::input.pointer_y, LOWEST_MARK_Y);
    }
    const int16_t x = p.pointer_mark_x;
    const int16_t y = p.pointer_mark_y;
    if (core::panels.over_palette != 0 && colour::palette.base_colours_only != 0 &&
        !colour::over_base_colours(x, y)) {
      draw_pointer_glyph(at(x, -4), at(y, -4), GLYPH_BEETLE, POINTER_COLOUR);
    } else {
      draw_arrow(x, y);
    }
  }
  if (typing::typing_state.typing_in_progress != 0) draw_caret();
  p.pointer_drawn = p.pointer_drawn == 0 ? 1 : 0;
  if (p.pointer_drawn != 0) wait_for_scan();
}

}  // namespace paint
