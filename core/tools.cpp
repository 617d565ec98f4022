// The current tool and the one before it: choosing a tool and going back to the last.
#include "core/tools.h"

#include "core/input.h"
#include "core/panels.h"
#include "core/services.h"

namespace core {

void select_tool(uint8_t tool) {
  // Only one step is kept: from tool 1, selecting 8 and then 12 leaves 8 to return to.
  tools.previous_tool = tools.current_tool;
  tools.current_tool = tool;
}

void restore_tool() {
  tools.current_tool = tools.previous_tool;
  clear_panel_area();
  show_main_panel();
  apply_grid_for_tool();
}

void apply_grid_for_tool() {
  switch (tools.current_tool) {
    case TOOL_LINE:
    case TOOL_POLYS:
    case TOOL_TYPING:
    case TOOL_AREA:
      set_grid(input.grid_option);
      break;
    default:
      set_grid(0);
      break;
  }
}

}  // namespace core
