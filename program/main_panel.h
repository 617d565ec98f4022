// The main panel: its buttons that are not tools, and what a press on it does.
#pragma once

#include <cstdint>

namespace program {

enum MainButton : uint8_t {
  BUTTON_UNDO = 3,
  BUTTON_WHIZZO = 4,
  BUTTON_JAR_1 = 5,
  BUTTON_BLANK_UPPER = 9,
  BUTTON_JAR_2 = 10,
  BUTTON_STORE = 13,
  BUTTON_QUIT = 14,
  BUTTON_JAR_3 = 15,
  BUTTON_BLANK_LOWER = 17,
  BUTTON_HELP = 19,
  BUTTON_JAR_4 = 20,
};

// The Jars stand in the main panel's last column: Jar-1 to Jar-4 are buttons 5, 10, 15, 20.
constexpr int jar_of_button(uint8_t button) {
  switch (button) {
    case BUTTON_JAR_1:
    case BUTTON_JAR_2:
    case BUTTON_JAR_3:
    case BUTTON_JAR_4:
      return button / BUTTON_JAR_1 - 1;
    default:
      return -1;
  }
}

void main_panel_press();
// The keys "1" to "4" on the main panel stand for Jar-1 to Jar-4: button_hit becomes 5, 10,
// 15 or 20. Any other key leaves button_hit alone.
void apply_jar_digit();

}  // namespace program
