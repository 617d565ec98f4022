// Polys' shapes dragged out from the press: squares, oblongs and circles, outlined or filled.
#include <cstdint>
#include <cstdlib>

#include "core/input.h"
#include "core/palette.h"
#include "core/pointer.h"
#include "paint/polys.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace paint {

namespace {

constexpr uint16_t BAND_COLOUR = platform::XOR_COLOUR(14);

// The far corner of the shape being dragged from the anchor to the pointer. A square is the
// largest one with a corner at the anchor that fits the dragged rectangle, on the pointer's
// side of the anchor.
platform::Point far_corner(int16_t ax, int16_t ay) {
  const int16_t px = core::input.canvas_x;
  const int16_t py = core::input.canvas_y;
  if (polys.poly_shape != POLY_SQUARE) return {px, py};
  const int dx = px - ax;
  const int dy = py - ay;
  const int m = std::abs(dx) < std::abs(dy) ? std::abs(dx) : std::abs(dy);
  return {static_cast<int16_t>(dx >= 0 ? ax + m : ax - m),
          static_cast<int16_t>(dy >= 0 ? ay + m : ay - m)};
}

int16_t radius_to_pointer(int16_t cx) {
  // Only the horizontal distance counts: moving up or down leaves the circle as it is.
  return static_cast<int16_t>(std::abs(cx - core::input.canvas_x));
}

}  // namespace

void drag_box() {
  const int16_t ax = core::input.canvas_x;
  const int16_t ay = core::input.canvas_y;
  platform::Point f{};
  do {
    f = far_corner(ax, ay);
    platform::frame_box(ax, ay, f.x, f.y, BAND_COLOUR);
    core::poll_input();
    platform::frame_box(ax, ay, f.x, f.y, BAND_COLOUR);
  } while (core::input.press_button);

  const core::ColourCode c = core::palette.palette_selection;
  if (polys.poly_filled) {
    platform::fill_box(ax, ay, f.x, f.y, c);
  } else {
    platform::frame_box(ax, ay, f.x, f.y, c);
  }
}

void drag_circle() {
  const int16_t cx = core::input.canvas_x;
  const int16_t cy = core::input.canvas_y;
  int16_t r = 0;
  do {
    r = radius_to_pointer(cx);
    core::wait_for_scan();
    platform::outline_circle(cx, cy, r, BAND_COLOUR);
    core::poll_input();
    core::wait_for_scan();
    platform::outline_circle(cx, cy, r, BAND_COLOUR);
  } while (core::input.press_button);

  const core::ColourCode c = core::palette.palette_selection;
  if (polys.poly_filled) {
    platform::fill_disc(cx, cy, r, c);
  } else {
    platform::outline_circle(cx, cy, r, c);
  }
}

}  // namespace paint
