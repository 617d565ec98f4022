// Zoom: an area of the picture exploded into fat points to paint pixel by pixel, and the
// canvas view with the area framed, where the frame can be moved or a new area marked.
#pragma once

#include <cstdint>

#include "core/palette.h"

namespace colour {

// Left column and bottom row in screen pixels, and the size in pixels; always inside the
// canvas once an area has been chosen.
struct ZoomArea {
  int16_t x = 0, y = 0, width = 0, height = 0;
};

struct ZoomState {
  bool fat_view_on = false;
  bool canvas_view_on = false;
  ZoomArea zoom_area{};
  uint8_t fat_size = 8;
  bool flip_on = true;
  core::ColourCode background_colour = 0;
};
extern ZoomState& zoom;  // a part of colour::colour_record

inline constexpr uint8_t ZOOM_VIEW_CANVAS = 1;
inline constexpr uint8_t ZOOM_QUIT = 2;
inline constexpr uint8_t ZOOM_FLIP_BACKGROUND = 3;
inline constexpr uint8_t ZOOM_HELP_BUTTON = 4;

// The background square in the panel rows, shown while Flip background is on.
inline constexpr int16_t SWATCH_X0 = 150, SWATCH_Y0 = 0, SWATCH_X1 = 165, SWATCH_Y1 = 15;

inline constexpr char EXPLODE_WAIT_TEXT[] = "Please wait while I explode...";

// Entry points from the main loop's dispatch.
// Puts Zoom's shape in the pointer's table; the program's reset calls it.
void install_zoom_pointer();

void choose_zoom_area();
void paint_fat_points();
void canvas_view_press();
void zoom_op_press();
void zoom_panel_press();

// The steps they are built from.
ZoomArea mark_zoom_area();  // the rectangle dragged out, in the canvas's proportions
void keep_zoom_area_inside();
void explode();
void draw_zoom_panel();
void show_background_swatch();
void toggle_zoom_frame();
void view_canvas();
void back_to_fat_points();

}  // namespace colour
