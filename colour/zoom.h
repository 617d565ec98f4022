// Zoom: the fat-point view and the canvas view.
#pragma once

#include <cstdint>

namespace colour {

struct ZoomArea {
  int16_t x = 0, y = 0, width = 0, height = 0;
};

struct ZoomState {
  uint8_t fat_view_on = 0;
  uint8_t canvas_view_on = 0;
  ZoomArea zoom_area{};
};
extern ZoomState& zoom;  // a part of core::program

void choose_zoom_area();
void paint_fat_points();
void canvas_view_press();
void zoom_op_press();
void zoom_panel_press();

}  // namespace colour
