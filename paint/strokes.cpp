// Draw and Brush strokes: Draw's unbroken line from poll to poll, and the brush stamped at each
// poll, sprayed for the airbrush and stipple.
#include <cstdint>

#include "core/input.h"
#include "core/palette.h"
#include "paint/brush.h"
#include "platform/pens.h"

namespace paint {

// Each poll joins the last point to the new one, so a fast hand still leaves one unbroken
// line; the first line_to has no length and paints the pixel under the pointer.
void draw_stroke() {
  platform::set_line_pen(core::palette.palette_selection);
  core::poll_input();
  platform::move_to(core::input.canvas_x, core::input.canvas_y);
  do {
    platform::line_to(core::input.canvas_x, core::input.canvas_y);
    core::poll_input();
  } while (core::input.press_button);
}

namespace {

int16_t offset_by(int16_t v, int d) {
  return static_cast<int16_t>(v + d);
}

void stamp_brush(int16_t x, int16_t y) {
  const int h = brush.brush_half_x;
  const uint16_t c = core::palette.palette_selection;
  switch (brush.brush_shape) {
    case SHAPE_BLOCK:
      // One pixel more right of and above the point than left of and below it.
      platform::fill_box(offset_by(x, -h + 1), offset_by(y, -h + 1), offset_by(x, h),
                         offset_by(y, h), c);
      break;
    case SHAPE_ROUND:
      platform::fill_disc(x, y, static_cast<int16_t>(h), c);
      break;
    case SHAPE_AIRBRUSH:
      for (int i = 0; i < brush.spray_count; ++i) {
        const int16_t oy = spray_offset();  // the vertical offset is drawn first
        const int16_t ox = spray_offset();
        platform::plot_point(offset_by(x, ox), offset_by(y, oy), c);
      }
      break;
    case SHAPE_STIPPLE:
      platform::set_line_pen(c);
      for (int i = 0; i < brush.spray_count; ++i) {
        const int16_t oy = spray_offset();
        const int16_t ox = spray_offset();
        platform::draw_line(x, y, offset_by(x, ox), offset_by(y, oy));
      }
      break;
    default:
      break;  // an unknown shape paints nothing, but the stroke still runs its course
  }
}

}  // namespace

// One footprint per poll and no joining: a fast movement leaves separate dabs, and a brush
// held still keeps spraying at new random places.
void brush_stroke() {
  do {
    core::poll_input();
    stamp_brush(core::input.canvas_x, core::input.canvas_y);
  } while (core::input.press_button);
}

}  // namespace paint
