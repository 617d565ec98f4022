// One pass of the main loop and the dispatch of presses, op presses and keys.
#include "program/main_loop.h"

#include "colour/palette_press.h"
#include "colour/pattern_editor.h"
#include "colour/zoom.h"
#include "core/canvas.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/services.h"
#include "core/tools.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "paint/brush_panel.h"
#include "paint/fill.h"
#include "paint/jars.h"
#include "paint/line_rubber.h"
#include "paint/polys.h"
#include "platform/pens.h"
#include "program/main_panel.h"
#include "typing/typing.h"

namespace program {

namespace {

// A press over the canvas: a close-up editor or tool panel that has taken the canvas comes
// before the current tool.
void canvas_area_press() {
  // The first flag that is set wins, and the order settles overlaps: with both the fat view and
  // the area panel up, the press goes to the fat view. Only the last branch reaches canvas_press,
  // so the others run without its save_canvas and its clipping.
  if (colour::zoom.fat_view_on) {
    colour::paint_fat_points();
  } else if (colour::zoom.canvas_view_on) {
    colour::canvas_view_press();
  } else if (colour::pattern_editor.pattern_editor_open) {
    colour::pattern_editor_canvas_press();
  } else if (paint::area.area_panel_up) {
    if (paint::area.area_marked) {
      paint::drag_area();
    } else {
      paint::mark_area();
    }
  } else if (typing::typing_state.typing_tool_on) {
    typing::typing_canvas_press();
  } else {
    canvas_press();
  }
}

// Takes at most one action per pass: a press beats an op press, and an op press over a known
// region beats a key. A press over neither canvas nor palette counts as a panel press.
void dispatch() {
  const bool press = core::input.press_button;
  const bool op = core::input.op_button;
  if (press && core::panels.over_canvas) {
    canvas_area_press();
  } else if (press && core::panels.over_palette) {
    colour::palette_press();
  } else if (press) {
    panel_press();
    // Acted on once: the held button must not press the panel again next pass.
    core::wait_release();
  } else if (op && core::panels.over_canvas) {
    // Outside the zoom views this op press does nothing, yet it still uses up the pass, so a
    // waiting key is not looked at.
    if (colour::zoom.fat_view_on || colour::zoom.canvas_view_on) colour::zoom_op_press();
  } else if (op && core::panels.over_panel) {
    panel_op_press();
  } else if (op && core::panels.over_palette) {
    core::cycle_base_colour();
  } else if (core::input.last_key != 0) {
    if (core::panels.current_panel == core::PANEL_TYPING) {
      typing::typing_key();
    } else {
      panel_press();
    }
  }
}

void run_current_tool() {
  switch (core::tools.current_tool) {
    case core::TOOL_DRAW:
      paint::draw_stroke();
      break;
    case core::TOOL_BRUSH:
      paint::brush_stroke();
      break;
    case core::TOOL_LINE:
      paint::line_press();
      break;
    case core::TOOL_RUBBER:
      paint::rubber_press();
      break;
    case core::TOOL_ZOOM:
      // dispatch sends presses in a zoom view elsewhere, but canvas_press is public, so a direct
      // call could arrive here with a view open.
      if (!colour::zoom.fat_view_on && !colour::zoom.canvas_view_on) {
        colour::choose_zoom_area();
      }
      break;
    case core::TOOL_POLYS:
      paint::polys_press();
      break;
    case core::TOOL_FILL:
      paint::fill_press();
      core::wait_release();
      break;
    case core::TOOL_AREA:
      if (paint::area.area_marked) {
        paint::drag_area();
      } else {
        paint::mark_area();
      }
      break;
    default:
      // Typing presses were taken before this table; other values paint nothing.
      break;
  }
}

}  // namespace

// The two draw_pointer calls are a pair around the poll: the second erases what the first drew, so
// dispatch paints on a screen without the pointer.
void main_loop_pass() {
  core::draw_pointer();
  core::poll_input();
  core::draw_pointer();
  core::locate_pointer();
  dispatch();
}

// The save must precede the tool, since Escape in panel_press calls restore_canvas. Clipping is on
// only while the tool runs; leaving before clip_off would keep later drawing clipped.
void canvas_press() {
  core::save_canvas();
  platform::clip_on();
  run_current_tool();
  platform::clip_off();
}

// Serves both clicks and keys. Escape is tested first, so it never reaches a panel's handler from
// here, even when a button is down too.
void panel_press() {
  if (core::input.last_key == core::KEY_ESCAPE) {
    const uint8_t id = core::panels.current_panel;
    if (id == core::PANEL_MAIN || id == core::PANEL_BRUSH || id == core::PANEL_POLYS)
      core::restore_canvas();
    return;
  }
  switch (core::panels.current_panel) {
    case core::PANEL_MAIN:
      main_panel_press();
      break;
    case core::PANEL_BRUSH:
      paint::brush_panel_press();
      break;
    case core::PANEL_AREA:
      paint::area_panel_press();
      break;
    case core::PANEL_TYPING:
      typing::typing_panel_press();
      break;
    case core::PANEL_POLYS:
      paint::polys_panel_press();
      break;
    case core::PANEL_ZOOM:
      colour::zoom_panel_press();
      break;
    case core::PANEL_PATTERN_EDITOR:
      colour::pattern_editor_panel_press();
      break;
    default:
      // The modal panels run their own wait while they are on show.
      break;
  }
}

void panel_op_press() {
  if (core::panels.current_panel != core::PANEL_MAIN) return;
  core::find_button();
  // button_hit is read only after both calls, so b is whatever they leave there.
  apply_jar_digit();
  const uint8_t b = core::panels.button_hit;
  // Jar 0 is valid; a negative result means the button is no jar.
  if (const int jar = jar_of_button(b); jar >= 0) paint::fill_jar(jar);
}

}  // namespace program
