// The Typing tool's pointer and caret: where letters will start, and the pointer over the typing
// that can be dragged.
#include <cstdint>
#include <cstdlib>

#include "core/pointer.h"
#include "core/tools.h"
#include "platform/pens.h"
#include "typing/fonts.h"
#include "typing/typing.h"

namespace typing {

namespace {

int16_t at(int16_t v, int d) {
  return static_cast<int16_t>(v + d);
}

void draw_typing_pointer(int16_t x, int16_t y) {
  const TypingState& t = typing_state;
  if (t.typing_in_progress && over_typing(x, y)) {
    // Right at the start of the typing nothing is drawn, so the caret alone shows.
    if (std::abs(x - t.typing_x) + std::abs(y - t.typing_y) <= 2) return;
    core::draw_pointer_glyph(x, at(y, -5), core::GLYPH_ARROW, core::POINTER_COLOUR);
    return;
  }
  core::draw_pointer_glyph(x, y, core::GLYPH_TEXT_BAR, core::POINTER_COLOUR);
}

// While typing, the caret shows with the pointer wherever the pointer is.
void draw_caret() {
  if (!typing_state.typing_in_progress) return;
  const RendererState& r = renderer;
  const int height = typing_state.start_font_height * typing_style.scale_y;
  core::wait_for_scan();
  platform::set_line_pen(core::POINTER_COLOUR);
  platform::draw_line(r.caret_x, r.caret_y, r.caret_x, at(r.caret_y, height));
}

}  // namespace

void install_typing_pointer() {
  core::pointer.canvas_shapes[core::TOOL_TYPING] = draw_typing_pointer;
  core::pointer.after_pointer = draw_caret;
}

}  // namespace typing
