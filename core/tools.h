// The painting tools as main-panel button numbers, and the switching between them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace core {

// Main-panel button numbers that are tools.
enum Tool : uint8_t {
  TOOL_DRAW = 1,
  TOOL_BRUSH = 2,
  TOOL_LINE = 6,
  TOOL_RUBBER = 7,
  TOOL_ZOOM = 8,
  TOOL_POLYS = 11,
  TOOL_FILL = 12,
  TOOL_TYPING = 16,
  TOOL_AREA = 18,
};
// Tables by tool number hold this many entries.
inline constexpr std::size_t TOOL_NUMBERS = TOOL_AREA + 1;

struct ToolState {
  uint8_t current_tool = TOOL_DRAW;
  uint8_t previous_tool = 0;
  uint16_t saved_screen_colour = 0;
};
extern ToolState& tools;

void select_tool(uint8_t tool);
// Back to the tool from before the last select_tool, with the main panel drawn again.
void restore_tool();
// The grid applies only to the tools that place points: Line, Polys, Typing and Area.
void apply_grid_for_tool();

}  // namespace core
