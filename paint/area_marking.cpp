// Marking an area with a dragged outline, and dragging the marked area to its drop.
#include <algorithm>
#include <cstdint>

#include "core/canvas.h"
#include "core/input.h"
#include "paint/area.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace paint {

namespace {

constexpr uint16_t MARKER_COLOUR = platform::XOR_COLOUR(14);

void frame_marker(const core::Rect& r) {
  platform::frame_box(r.x0, r.y0, r.x1, r.y1, MARKER_COLOUR);
}

// The marked area carried with the pointer until release: the pointer keeps its place in it.
// The area may reach past the canvas edge; only the pointer is kept inside.
void carry_marker() {
  core::Rect& r = area.marked_rect;
  const int16_t left = static_cast<int16_t>(core::input.canvas_x - r.x0);
  const int16_t below = static_cast<int16_t>(core::input.canvas_y - r.y0);
  const int16_t right = static_cast<int16_t>(r.x1 - core::input.canvas_x);
  const int16_t above = static_cast<int16_t>(r.y1 - core::input.canvas_y);
  do {
    frame_marker(r);
    core::poll_input();
    const int16_t x = core::input.canvas_x;
    const int16_t y = core::input.canvas_y;
    r = {static_cast<int16_t>(x - left), static_cast<int16_t>(y - below),
         static_cast<int16_t>(x + right), static_cast<int16_t>(y + above)};
    frame_marker(r);
  } while (core::input.press_button);
}

void limit_to_canvas(core::Rect& r) {
  r.x0 = std::max(r.x0, core::canvas_rect.x0);
  r.y0 = std::max(r.y0, core::canvas_rect.y0);
  r.x1 = std::min(r.x1, core::canvas_rect.x1);
  r.y1 = std::min(r.y1, core::canvas_rect.y1);
}

void take_source_from_marked() {
  const core::Rect& r = area.marked_rect;
  area.source_rect = r;
}

}  // namespace

bool drag_rectangle(core::Rect& result) {
  const int16_t ax = core::input.canvas_x;
  const int16_t ay = core::input.canvas_y;
  for (;;) {
    const int16_t ex = core::input.canvas_x;
    const int16_t ey = core::input.canvas_y;
    platform::frame_box(ax, ay, ex, ey, MARKER_COLOUR);
    core::poll_input();
    if (!core::input.press_button) {
      result = {.x0 = std::min(ax, ex),
                .y0 = std::min(ay, ey),
                .x1 = std::max(ax, ex),
                .y1 = std::max(ay, ey)};
      return result.x0 != result.x1 && result.y0 != result.y1;
    }
    platform::frame_box(ax, ay, ex, ey, MARKER_COLOUR);
  }
}

void mark_area() {
  area.area_marked = drag_rectangle(area.marked_rect);
  if (area.area_marked) {
    take_source_from_marked();  // the outline left on screen is the marker
  } else {
    frame_marker(area.marked_rect);  // no width or height: nothing is marked
  }
}

void drag_area() {
  platform::clip_on();
  const core::Rect& r = area.marked_rect;
  if (platform::point_in_box(core::input.canvas_x, core::input.canvas_y, r.x0, r.y0, r.x1, r.y1) !=
      0) {
    carry_marker();
    frame_marker(area.marked_rect);  // off before the picture is saved or copied
    core::save_canvas();             // Undo gives the picture before the drop
    if (area.area_mode == AREA_COPY) {
      copy_area();
    } else {
      move_area();
    }
    limit_to_canvas(area.marked_rect);
    take_source_from_marked();
  } else {
    area.area_marked = false;
  }
  // After a drop the marker at the new place; after an unmarking the old marker goes.
  frame_marker(area.marked_rect);
  platform::clip_off();
}

void unmark_area() {
  if (!area.area_marked) return;
  frame_marker(area.marked_rect);
  area.area_marked = false;
}

}  // namespace paint
