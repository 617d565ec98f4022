// Message boxes, help pages and the Yes/No question: modal services that draw over the screen,
// wait for the child, and put back what they covered.
#include "core/messages.h"

#include <cstring>

#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "platform/pens.h"

namespace core {

namespace {

constexpr uint16_t BOX_FRAME_COLOUR = 2;
constexpr uint16_t BOX_FILL_COLOUR = 8;
constexpr uint16_t TEXT_COLOUR = 13;
constexpr uint16_t PROMPT_COLOUR = 12;
constexpr uint16_t QUESTION_COLOUR = 10;

constexpr uint8_t HELP_FIRST_ROW = 23;
constexpr uint8_t HELP_COLUMN = 1;
constexpr uint8_t MESSAGE_COLUMN = 4;

// Lines from first_row downwards, one row each; an empty line draws nothing but keeps its row.
void draw_lines(const char* const* first_line, uint8_t line_count, uint8_t column,
                uint8_t first_row) {
  for (uint8_t i = 0; i < line_count; ++i) {
    if (first_row < i) break;  // below the bottom row: nowhere to draw
    const char* line = first_line[i];
    if (line[0] != '\0')
      platform::draw_cell_text(column, static_cast<uint8_t>(first_row - i), line, TEXT_COLOUR);
  }
}

}  // namespace

void draw_framed_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t frame_colour,
                     uint16_t fill_colour) {
  platform::frame_box(x0, y0, x1, y1, frame_colour);
  // A box too thin to have an inside is all frame; an inverted fill would paint over it.
  if (x1 - x0 >= 2 && y1 - y0 >= 2)
    platform::fill_box(static_cast<int16_t>(x0 + 1), static_cast<int16_t>(y0 + 1),
                       static_cast<int16_t>(x1 - 1), static_cast<int16_t>(y1 - 1), fill_colour);
}

void flush_keys() {
  // A key sent as two bytes reads as 0 and then its second byte, so one 0 alone does not
  // mean the keyboard is empty: stop only at two in a row.
  int zeros = 0;
  while (zeros < 2) zeros = read_key() == 0 ? zeros + 1 : 0;
}

void wait_any_press(uint8_t column, uint8_t row) {
  platform::draw_cell_text(column, row, PRESS_ANYTHING, PROMPT_COLOUR);
  // Keys typed before the box appeared, and the press that opened it, must not end it.
  flush_keys();
  wait_release();
  do {
    poll_input();
  } while (input.last_key == 0 && !input.press_button && !input.op_button);
  wait_release();
}

void show_help_page(const char* const* first_line, uint8_t line_count) {
  save_canvas();
  draw_framed_box(0, canvas_rect.y0, 319, canvas_rect.y1, BOX_FRAME_COLOUR, BOX_FILL_COLOUR);
  draw_lines(first_line, line_count, HELP_COLUMN, HELP_FIRST_ROW);
  wait_any_press(9, 5);
  restore_canvas();
  // The snapshot now holds the page, not an earlier picture: Undo must find nothing.
  canvas.snapshot_valid = false;
  // The snapshot covers only the canvas; the strip with the palette bar is drawn afresh.
  platform::fill_box(static_cast<int16_t>(canvas_rect.x1 + 1), canvas_rect.y0, 319, canvas_rect.y1,
                     0);
  draw_palette_bar();
}

void show_message_box(const char* const* first_line, uint8_t line_count) {
  save_canvas();
  draw_framed_box(25, 70, 281, 150, BOX_FRAME_COLOUR, BOX_FILL_COLOUR);
  draw_lines(first_line, line_count, MESSAGE_COLUMN, static_cast<uint8_t>(line_count / 2 + 11));
  wait_any_press(7, 8);
  restore_canvas();
  canvas.snapshot_valid = false;
}

int ask_yes_no(const char* question) {
  open_panel(PANEL_YES_NO);
  // Centred on the 40 columns; a question too long to centre starts at the left edge.
  const std::size_t half = std::strlen(question) / 2;
  const uint8_t column = half < 20 ? static_cast<uint8_t>(20 - half) : 0;
  platform::draw_cell_text(column, 2, question, QUESTION_COLOUR);
  wait_panel_press();
  return highlight_hit_until_release() == BUTTON_YES ? 1 : 0;
}

}  // namespace core
