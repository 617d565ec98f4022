// The Brush panel: choosing the brush's shape and size, their markers, and Quit back to the main
// panel with Brush the tool.
#include "paint/brush_panel.h"

#include <cstdint>

#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "paint/brush.h"

namespace paint {

namespace {

bool is_shape_button(uint8_t n) {
  return n == SHAPE_BLOCK || n == SHAPE_ROUND || n == SHAPE_AIRBRUSH || n == SHAPE_STIPPLE;
}

bool is_size_button(uint8_t n) {
  return n == SIZE_VAST || n == SIZE_LARGE || n == SIZE_MEDIUM || n == SIZE_TINY;
}

}  // namespace

void open_brush_panel() {
  core::wait_release();
  core::open_panel(core::PANEL_BRUSH);
  core::highlight_button(brush.brush_shape);
  core::highlight_button(brush.brush_size);
  // The main panel is off the screen, so the old tool's marker is left as it is.
  core::tools.current_tool = core::TOOL_BRUSH;
}

void brush_panel_press() {
  core::find_button();
  const uint8_t hit = core::panels.button_hit;
  core::highlight_button(hit);

  if (is_shape_button(hit)) {
    if (hit != brush.brush_shape) {
      core::unhighlight_button(brush.brush_shape);
      brush.brush_shape = hit;
    }
  } else if (is_size_button(hit)) {
    if (hit != brush.brush_size) {
      core::unhighlight_button(brush.brush_size);
      brush.brush_size = hit;
    }
    set_brush_size();
  } else if (hit == BRUSH_PANEL_QUIT) {
    core::wait_release();
    core::clear_panel_area();
    core::show_main_panel();  // Brush is still the tool, so its button comes up marked
  }
}

}  // namespace paint
