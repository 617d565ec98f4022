// Zoom's panel and its two views. The views are swapped by exchanging the canvas with the
// CanvasSnapshot, so whichever view is hidden is kept whole in the snapshot.
#include <cstdint>

#include "colour/zoom.h"
#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace colour {

namespace {

constexpr uint16_t FRAME_COLOUR = platform::XOR_COLOUR(14);
constexpr uint16_t SWATCH_FRAME_COLOUR = core::LABEL_COLOUR;

bool inside_area(int16_t x, int16_t y) {
  const ZoomArea& a = zoom.zoom_area;
  // point_in_box takes the last column and row of the area, not the ones past it.
  return platform::point_in_box(x, y, a.x, a.y, static_cast<int16_t>(a.x + a.width - 1),
                                static_cast<int16_t>(a.y + a.height - 1)) != 0;
}

// Drags the frame with the pointer, kept inside the canvas, and explodes where it is let go.
void move_zoom_area() {
  ZoomArea& a = zoom.zoom_area;
  // The distance from the area's corner to the pointer is fixed at the start, so the frame does
  // not jump to the pointer. Gripped at 110 with a.x = 100, it stands at 140 when the pointer
  // reaches 150.
  const auto dx = static_cast<int16_t>(core::input.canvas_x - a.x);
  const auto dy = static_cast<int16_t>(core::input.canvas_y - a.y);
  do {
    // The frame is on the screen on entry. It has to be taken off before a.x and a.y change, since
    // the second drawing erases the first only at the same place.
    toggle_zoom_frame();
    core::poll_input();
    a.x = static_cast<int16_t>(core::input.canvas_x - dx);
    a.y = static_cast<int16_t>(core::input.canvas_y - dy);
    keep_zoom_area_inside();
    toggle_zoom_frame();
  } while (core::input.press_button);
  // The last frame is removed before explode saves the canvas; otherwise it would become part of
  // the picture.
  toggle_zoom_frame();
  explode();
}

void switch_view() {
  if (zoom.fat_view_on) {
    view_canvas();
  } else {
    back_to_fat_points();
  }
}

void quit_zoom() {
  // From the fat view the picture must be fetched out of the snapshot. In the canvas view it is
  // already on the screen and only the frame has to go.
  if (zoom.fat_view_on) {
    core::restore_canvas();  // the edited picture back on the screen
  } else {
    toggle_zoom_frame();
  }
  zoom.fat_view_on = false;
  zoom.canvas_view_on = false;
  // The snapshot holds a view now, not a picture to undo to.
  core::canvas.snapshot_valid = false;
  core::allow_all_colours();
  core::restore_tool();
}

void toggle_flip_background() {
  zoom.flip_on = !zoom.flip_on;
  if (zoom.flip_on) {
    show_background_swatch();
  } else {
    core::unhighlight_button(ZOOM_FLIP_BACKGROUND);
    platform::fill_box(SWATCH_X0, SWATCH_Y0, SWATCH_X1, SWATCH_Y1, core::PANEL_COLOUR);
  }
}

void zoom_help() {
  // Both branches leave the bare picture on the canvas, which explode needs. Help therefore
  // returns to the fat points even when it was asked for from the canvas view.
  if (zoom.canvas_view_on) {
    toggle_zoom_frame();
  } else {
    core::restore_canvas();
  }
  core::show_help_page(core::ZOOM_HELP);
  explode();
}

}  // namespace

void draw_zoom_panel() {
  core::open_panel(core::PANEL_ZOOM);
  // The swatch comes after open_panel because it is drawn on top of the panel.
  if (zoom.flip_on) show_background_swatch();
}

void show_background_swatch() {
  core::highlight_button(ZOOM_FLIP_BACKGROUND);
  core::draw_framed_box(SWATCH_X0, SWATCH_Y0, SWATCH_X1, SWATCH_Y1, SWATCH_FRAME_COLOUR,
                        zoom.background_colour);
}

void toggle_zoom_frame() {
  const ZoomArea& a = zoom.zoom_area;
  platform::clip_on();
  // The frame runs one pixel outside the area, so the area's own pixels stay visible. For an area
  // at the canvas edge part of it falls outside, and clipping is on just for this call. Each call
  // flips the frame between shown and hidden, so callers must keep count of which it is.
  platform::frame_box(static_cast<int16_t>(a.x - 1), static_cast<int16_t>(a.y - 1),
                      static_cast<int16_t>(a.x + a.width), static_cast<int16_t>(a.y + a.height),
                      FRAME_COLOUR);
  platform::clip_off();
}

void view_canvas() {
  core::highlight_button(ZOOM_VIEW_CANVAS);
  core::restore_canvas();
  zoom.fat_view_on = false;
  zoom.canvas_view_on = true;
  // Drawn only after the exchange, so the frame lands on the picture and not on the fat points now
  // held in the snapshot.
  toggle_zoom_frame();
}

void back_to_fat_points() {
  // The frame goes first, or the exchange would carry it into the snapshot with the picture. The
  // fat points need no redrawing, because moving or re-marking the area goes through explode
  // instead of this route.
  toggle_zoom_frame();
  core::restore_canvas();
  zoom.fat_view_on = true;
  zoom.canvas_view_on = false;
  core::unhighlight_button(ZOOM_VIEW_CANVAS);
}

void canvas_view_press() {
  if (inside_area(core::input.canvas_x, core::input.canvas_y)) {
    move_zoom_area();
    return;
  }
  // The old frame must be off before zoom_area is overwritten, while its position is still known.
  // explode then sets the view flags for the fat points.
  toggle_zoom_frame();
  zoom.canvas_view_on = false;
  choose_zoom_area();  // this press is the first corner of the new area
}

void zoom_op_press() {
  switch_view();
  // Waiting here makes one press switch the view once, however long it is held.
  core::wait_release();
}

void zoom_panel_press() {
  core::find_button();
  const uint8_t hit = core::highlight_hit_until_release();
  switch (hit) {
    case ZOOM_VIEW_CANVAS:
      switch_view();
      break;
    case ZOOM_QUIT:
      quit_zoom();
      break;
    case ZOOM_FLIP_BACKGROUND:
      toggle_flip_background();
      break;
    case ZOOM_HELP_BUTTON:
      zoom_help();
      break;
    default:
      // A press that hit no button may be on the swatch, which takes the selected colour as the
      // new background. With Flip background off the swatch is not shown, so its place does
      // nothing.
      if (zoom.flip_on && platform::point_in_box(core::input.pointer_x, core::input.pointer_y,
                                                 SWATCH_X0, SWATCH_Y0, SWATCH_X1, SWATCH_Y1) != 0) {
        zoom.background_colour = core::palette.palette_selection;
        show_background_swatch();
      }
      break;
  }
}

}  // namespace colour
