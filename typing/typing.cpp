#include "typing/typing.h"

#include "platform/pens.h"

namespace typing {

bool over_typing(int16_t x, int16_t y) {
  const TypingState& t = typing_state;
  return platform::point_in_box(
             x, y, static_cast<int16_t>(t.typing_x - 2), static_cast<int16_t>(t.last_line_y - 5),
             t.text_right, static_cast<int16_t>(t.typing_y + t.start_font_height * t.scale_y)) != 0;
}

// The Typing tool is not built yet: the main panel's Typing button selects it, but it shows no
// panel and types nothing, and a press on the canvas with it selected paints nothing.
void open_typing() {}
void typing_canvas_press() {}
void typing_key() {}
void typing_panel_press() {}

}  // namespace typing
