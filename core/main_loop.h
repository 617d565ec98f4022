// Start-up, the main loop and its dispatch, tools, and the four small services.
#pragma once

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

struct ToolState {
  uint8_t current_tool = 1;
  uint8_t previous_tool = 0;
  uint16_t saved_screen_colour = 0;
};
inline ToolState tools;

// Start-up in its order, then the main loop; never returns (the machine halts it).
[[noreturn]] void run_program();
void start_up();
void start_pointer();
void main_loop_pass();  // one pass: pointer, poll, erase, locate, dispatch

void open_display();
void close_display();
void send_console_escape(const char* text);

void canvas_press();
void panel_press();
void main_panel_press();
void panel_op_press();
// The keys "1" to "4" on the main panel stand for Jar-1 to Jar-4: button_hit becomes 5, 10,
// 15 or 20. Any other key leaves button_hit alone.
void apply_jar_digit();
void select_tool(uint8_t tool);
void restore_tool();
void apply_grid_for_tool();

void clear_panel_area();
void wait_release();
void delay(uint16_t n);

}  // namespace core
