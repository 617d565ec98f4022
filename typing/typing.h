// The Typing tool and its panel.
#pragma once

#include <cstdint>

namespace typing {

struct TypingState {
  uint8_t typing_tool_on = 0;
  uint8_t typing_in_progress = 0;
  int16_t typing_x = 0;
  int16_t typing_y = 0;
  int16_t caret_x = 0;
  int16_t caret_y = 0;
  int16_t text_right = 0;
  int16_t last_line_y = 0;
  uint8_t start_font_height = 12;
  uint8_t scale_x = 1;
  uint8_t scale_y = 1;
};
extern TypingState& typing_state;  // a part of core::program

bool over_typing(int16_t x, int16_t y);
void open_typing();
void typing_canvas_press();
void typing_key();
void typing_panel_press();

}  // namespace typing
