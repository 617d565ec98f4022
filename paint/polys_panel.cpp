// The Polys panel: choosing the shape and whether it is filled, and the press on the canvas that
// drags one out.
#include <cstdint>

#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "paint/polys.h"

namespace paint {

void open_polys_panel() {
  core::wait_release();
  core::open_panel(core::PANEL_POLYS);
  core::highlight_button(polys.poly_shape);
  if (polys.poly_filled) core::highlight_button(POLYS_PANEL_FILLED);
  core::tools.current_tool = core::TOOL_POLYS;
}

void polys_panel_press() {
  core::find_button();
  const uint8_t hit = core::panels.button_hit;

  if (hit == POLYS_PANEL_FILLED) {
    polys.poly_filled = !polys.poly_filled;
    core::mark_button(POLYS_PANEL_FILLED, polys.poly_filled);
  } else if (hit == POLY_SQUARE || hit == POLY_OBLONG || hit == POLY_CIRCLE) {
    // Unmarked first, so pressing the chosen shape again leaves it marked.
    core::unhighlight_button(polys.poly_shape);
    polys.poly_shape = hit;
    core::highlight_button(polys.poly_shape);
  }

  if (hit != 0) core::wait_release();

  if (hit == POLYS_PANEL_QUIT) {
    core::clear_panel_area();
    core::show_main_panel();  // Polys is still the tool, so its button comes up marked
  }
}

void polys_press() {
  if (polys.poly_shape == POLY_SQUARE || polys.poly_shape == POLY_OBLONG) {
    drag_box();
  } else {
    drag_circle();
  }
}

}  // namespace paint
