// The main panel's buttons.
#include "program/main_panel.h"

#include "colour/pattern_editor.h"
#include "colour/whizzo.h"
#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/messages.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "paint/area.h"
#include "paint/brush_panel.h"
#include "paint/jars.h"
#include "paint/polys.h"
#include "program/quit_panel.h"
#include "store/store.h"
#include "typing/typing.h"

namespace program {

namespace {

// The new tool's button was highlighted already; only the old one loses its markers.
void switch_tool(uint8_t tool) {
  if (core::tools.current_tool == tool) return;
  core::unhighlight_button(core::tools.current_tool);
  core::tools.current_tool = tool;
}

// Acts on a main-panel button; returns whether the main panel must be drawn again.
bool act_on(uint8_t b) {
  switch (b) {
    case core::TOOL_DRAW:
    case core::TOOL_LINE:
    case core::TOOL_RUBBER:
    case core::TOOL_FILL:
      switch_tool(b);
      return false;
    case core::TOOL_BRUSH:
      paint::open_brush_panel();
      return false;
    case BUTTON_UNDO:
      core::restore_canvas();
      core::unhighlight_button(BUTTON_UNDO);  // the button only flashes
      return false;
    case BUTTON_WHIZZO:
      colour::whizzo_panel();
      // The pattern editor's panel stays on show when Whizzo opened it.
      return !colour::pattern_editor.pattern_editor_open;
    case BUTTON_JAR_1:
    case BUTTON_JAR_2:
    case BUTTON_JAR_3:
    case BUTTON_JAR_4:
      paint::pick_up_jar(jar_of_button(b));
      return false;
    case core::TOOL_ZOOM:
      // A second press keeps previous_tool as the tool from before Zoom.
      if (core::tools.current_tool != core::TOOL_ZOOM) {
        core::unhighlight_button(core::tools.current_tool);
        core::select_tool(core::TOOL_ZOOM);
      }
      return false;
    case core::TOOL_POLYS:
      paint::open_polys_panel();
      return false;
    case BUTTON_STORE:
      store::store_panel();
      return true;
    case BUTTON_QUIT:
      quit_panel();
      return true;
    case core::TOOL_TYPING:
      core::select_tool(core::TOOL_TYPING);
      typing::open_typing();
      return false;
    case core::TOOL_AREA:
      core::select_tool(core::TOOL_AREA);
      paint::open_area_panel();
      return false;
    case BUTTON_HELP:
      core::show_help_page(core::MAIN_HELP);
      return true;
    default:
      return false;
  }
}

}  // namespace

void apply_jar_digit() {
  const uint8_t key = core::input.last_key;
  if (key >= '1' && key <= '4')
    core::panels.button_hit = static_cast<uint8_t>((key - '0') * BUTTON_JAR_1);
}

void main_panel_press() {
  core::find_button();
  apply_jar_digit();
  const uint8_t b = core::panels.button_hit;
  if (b == 0 || b == BUTTON_BLANK_UPPER || b == BUTTON_BLANK_LOWER) return;
  core::highlight_button(b);
  const bool redraw = act_on(b);
  core::apply_grid_for_tool();
  if (redraw) {
    core::clear_panel_area();
    core::show_main_panel();
  }
}

}  // namespace program
