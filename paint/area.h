// The Area panel: mark, move, copy and flip an area of the canvas.
#pragma once

#include <cstdint>

#include "paint/canvas.h"

namespace paint {

struct AreaState {
  uint8_t area_panel_up = 0;
  uint8_t area_marked = 0;
  Rect marked_rect{0, 0, 0, 0};
};
extern AreaState& area;  // a part of core::program

void open_area_panel();
void area_panel_press();
void mark_area();
void drag_area();

}  // namespace paint
