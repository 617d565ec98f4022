// Message boxes, help pages and the Yes/No question.
#pragma once

#include <cstdint>

namespace core {

// A help or message text: its lines lie one after another; given by the first and a count.
struct HelpText {
  const char* const* lines;
  uint8_t count;
};

// The Yes/No panel's buttons.
enum YesNoButton : uint8_t { BUTTON_YES = 1, BUTTON_NO = 2 };

inline constexpr char PRESS_ANYTHING[] = "(press anything to continue)";

void draw_framed_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t frame_colour,
                     uint16_t fill_colour);
void flush_keys();
void wait_any_press(uint8_t column, uint8_t row);
void show_help_page(const char* const* first_line, uint8_t line_count);
void show_message_box(const char* const* first_line, uint8_t line_count);
inline void show_help_page(const HelpText& text) {
  show_help_page(text.lines, text.count);
}
inline void show_message_box(const HelpText& text) {
  show_message_box(text.lines, text.count);
}
int ask_yes_no(const char* question);

}  // namespace core
