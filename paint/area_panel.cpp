// The Area panel: its mode and Opaque choices, the flips, Help and Quit.
#include <cstdint>

#include "core/help_texts.h"
#include "core/messages.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "paint/area.h"

namespace paint {

namespace {

// With nothing marked the flips would mirror a rectangle the child no longer sees, with no
// snapshot to undo it: they leave the picture alone instead.
void flip_if_marked(void (*flip)()) {
  if (area.area_marked) flip();
}

}  // namespace

void open_area_panel() {
  core::wait_release();
  core::open_panel(core::PANEL_AREA);
  core::highlight_button(area.area_mode);
  if (area.area_opaque) core::highlight_button(AREA_OPAQUE);
  area.area_panel_up = true;
}

void area_panel_press() {
  core::find_button();
  const uint8_t hit = core::panels.button_hit;
  if (hit != 0) core::highlight_button(hit);

  switch (hit) {
    case AREA_COPY:
    case AREA_MOVE:
      // The new mode is highlighted already; pressing the mode in force leaves it so.
      if (hit != area.area_mode) {
        core::unhighlight_button(area.area_mode);
        area.area_mode = hit;
      }
      break;
    case AREA_OPAQUE:
      area.area_opaque = !area.area_opaque;
      if (area.area_opaque) {
        area.copy_key = COPY_EVERY_PIXEL;
      } else {
        area.copy_key = COPY_LEAVING_OUT_0;
        core::unhighlight_button(AREA_OPAQUE);
      }
      break;
    case AREA_UP_DOWN_FLIP:
      flip_if_marked(flip_up_down);
      core::unhighlight_button(AREA_UP_DOWN_FLIP);
      break;
    case AREA_ACROSS_FLIP:
      flip_if_marked(flip_across);
      core::unhighlight_button(AREA_ACROSS_FLIP);
      break;
    case AREA_QUIT:
      unmark_area();
      core::wait_release();
      core::restore_tool();
      area.area_panel_up = false;
      break;
    case AREA_HELP:
      core::show_help_page(core::AREA_HELP);
      core::unhighlight_button(AREA_HELP);
      break;
    default:
      break;
  }
}

}  // namespace paint
