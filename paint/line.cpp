// Line: a rubber band from the press to the pointer, drawn when the button is let go; the op key
// fixes a segment and goes on from its end.
#include <cstdint>

#include "core/input.h"
#include "core/palette.h"
#include "core/pointer.h"
#include "paint/line_rubber.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace paint {

namespace {

constexpr uint16_t BAND_COLOUR = platform::XOR_COLOUR(14);

}  // namespace

void line_press() {
  const core::InputState& in = core::input;
  int16_t sx = in.canvas_x;
  int16_t sy = in.canvas_y;
  for (;;) {
    platform::set_line_pen(BAND_COLOUR);
    int16_t ex = 0;
    int16_t ey = 0;
    // The band is drawn and drawn again around each poll, so the picture under it is kept.
    do {
      ex = in.canvas_x;
      ey = in.canvas_y;
      core::wait_for_scan();
      platform::draw_line(sx, sy, ex, ey);
      core::poll_input();
      core::wait_for_scan();
      platform::draw_line(sx, sy, ex, ey);
    } while (in.press_button && !in.op_button);

    // Released, or the op button fixes the segment so far and a new band starts at its end.
    platform::set_line_pen(core::palette.palette_selection);
    platform::draw_line(sx, sy, ex, ey);
    sx = ex;
    sy = ey;
    if (!in.press_button) return;
  }
}

}  // namespace paint
