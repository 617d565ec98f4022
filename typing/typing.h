// The Typing tool and its panel.
//
// A piece of typing is shown as a preview in exclusive-or colour until it is put down in the
// palette selection's colour; the renderer's caret and measures (typing/fonts.h) describe it.
#pragma once

#include <array>
#include <cstdint>

namespace typing {

inline constexpr uint16_t TYPING_TEXT_MAX = 255;

// The Typing panel's buttons. Each group's label ("Padding:", "Leading:", "Size:") steps to the
// next choice; the choices follow it, the first of them at choice 0.
inline constexpr uint8_t BUTTON_BOLD = 1;
inline constexpr uint8_t BUTTON_PADDING = 2;
inline constexpr uint8_t BUTTON_MONO = 3;
inline constexpr uint8_t BUTTON_PADDING_1 = 4;
inline constexpr uint8_t BUTTON_PADDING_2 = 5;
inline constexpr uint8_t BUTTON_PADDING_3 = 6;
inline constexpr uint8_t BUTTON_QUIT = 7;
inline constexpr uint8_t BUTTON_TALL = 8;
inline constexpr uint8_t BUTTON_LEADING = 9;
inline constexpr uint8_t BUTTON_NO_LEADING = 10;
inline constexpr uint8_t BUTTON_LEADING_2 = 11;
inline constexpr uint8_t BUTTON_LEADING_4 = 12;
inline constexpr uint8_t BUTTON_LEADING_6 = 13;
inline constexpr uint8_t BUTTON_HELP = 14;
inline constexpr uint8_t BUTTON_WIDE = 15;
inline constexpr uint8_t BUTTON_SIZE = 16;
inline constexpr uint8_t BUTTON_SIZE_9 = 17;
inline constexpr uint8_t BUTTON_SIZE_12 = 18;

struct TypingState {
  bool typing_tool_on = false;
  bool typing_in_progress = false;
  std::array<char, TYPING_TEXT_MAX + 1> typing_text{};  // carriage returns between lines
  uint16_t typing_length = 0;
  int16_t typing_x = 0;  // lower-left corner of the first line's first cell
  int16_t typing_y = 0;
  uint8_t start_font_height = 12;  // the font's height when this piece of typing began

  // Panel choices; they last for the run, across uses of the tool.
  bool bold_on = false;
  bool tall_on = false;
  bool wide_on = false;
  uint8_t padding_choice = 1;  // 0 is Mono
  uint8_t leading_choice = 2;
  uint8_t size_choice = 1;
};
extern TypingState& typing_state;  // a part of typing::typing_record

// Puts the Typing pointer and the caret in the pointer's table; the program's reset calls it.
void install_typing_pointer();

bool over_typing(int16_t x, int16_t y);
void open_typing();
void apply_typing_style();
void start_typing();
void typing_key();
void typing_canvas_press();
void typing_panel_press();
void finish_typing();

}  // namespace typing
