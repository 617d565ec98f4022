// The pointer shapes of the painting tools over the canvas (the brush, the rubber, the fill and
// Area's arrow over the marked area), put in the pointer's table.
#include "paint/tool_pointers.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/pointer.h"
#include "core/tools.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace paint {

namespace {

constexpr uint16_t RUBBER_POINTER_COLOUR = platform::XOR_COLOUR(7);
constexpr uint16_t FILL_POINTER_COLOUR = platform::XOR_COLOUR(10);

// The dots of the airbrush and the strokes of the stipple pointer, in brush-size steps.
constexpr std::array<int16_t, 10> POINTER_SPRAY_DX{1, 2, 0, -2, -1, 0, -2, 1, -1, 1};
constexpr std::array<int16_t, 10> POINTER_SPRAY_DY{1, -1, -1, -2, 2, 0, 0, -3, -3, 3};

int16_t at(int16_t v, int d) {
  return static_cast<int16_t>(v + d);
}

void draw_brush_pointer(int16_t x, int16_t y) {
  const int h = brush.brush_half_x;
  const int k = brush.brush_half_x / 2 + 1;
  switch (brush.brush_shape) {
    case SHAPE_BLOCK:
      platform::fill_box(at(x, -h + 1), at(y, -h + 1), at(x, h), at(y, h), core::POINTER_COLOUR);
      break;
    case SHAPE_ROUND:
      if (brush.brush_size == SIZE_VAST) core::wait_for_scan();
      platform::fill_disc(x, y, static_cast<int16_t>(h), core::POINTER_COLOUR);
      break;
    case SHAPE_AIRBRUSH:
      // Dot colour comes from the marker attributes set when the display opened.
      core::wait_for_scan();
      for (std::size_t i = 0; i < POINTER_SPRAY_DX.size(); ++i) {
        platform::draw_markers(at(x, POINTER_SPRAY_DX[i] * k), at(y, POINTER_SPRAY_DY[i] * k));
      }
      break;
    default:  // Stipple
      core::wait_for_scan();
      platform::set_line_pen(core::POINTER_COLOUR);
      for (std::size_t i = 0; i < 5; ++i) {
        platform::draw_line(x, y, at(x, POINTER_SPRAY_DX[i] * k), at(y, POINTER_SPRAY_DY[i] * k));
      }
      break;
  }
}

void draw_rubber_pointer(int16_t x, int16_t y) {
  const int hx = brush.rubber_half_x;
  const int hy = brush.rubber_half_y;
  platform::fill_box(at(x, -hx), at(y, -hy), at(x, hx), at(y, hy), RUBBER_POINTER_COLOUR);
}

void draw_fill_pointer(int16_t x, int16_t y) {
  core::draw_pointer_glyph(at(x, -3), at(y, -1), core::GLYPH_DRIP, FILL_POINTER_COLOUR);
}

// Over the marked area the arrow: a press there drags it.
void draw_area_pointer(int16_t x, int16_t y) {
  const core::Rect& r = area.marked_rect;
  if (area.area_marked && platform::point_in_box(x, y, r.x0, r.y0, r.x1, r.y1) != 0) {
    core::draw_arrow(x, y);
  } else {
    core::draw_cross(x, y);
  }
}

}  // namespace

void install_tool_pointers() {
  core::pointer.canvas_shapes[core::TOOL_BRUSH] = draw_brush_pointer;
  core::pointer.canvas_shapes[core::TOOL_RUBBER] = draw_rubber_pointer;
  core::pointer.canvas_shapes[core::TOOL_FILL] = draw_fill_pointer;
  core::pointer.canvas_shapes[core::TOOL_AREA] = draw_area_pointer;
}

}  // namespace paint
