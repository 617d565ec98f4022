// The Typing tool: letters put on the canvas as they are typed and rubbed out, the typing dragged
// about, the panel's style choices, and finishing with a click outside.
#include "typing/typing.h"

#include <algorithm>

#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/services.h"
#include "core/tools.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "typing/fonts.h"

namespace typing {

namespace {

constexpr std::array<uint8_t, 2> SIZE_FONTS{0, 1};

// Drawing twice in an XOR colour restores the pixels beneath, so a preview can be taken away
// without saving the canvas.
constexpr uint16_t PREVIEW_COLOUR = platform::XOR_COLOUR(9);
constexpr uint16_t MEASURE_COLOUR = platform::XOR_COLOUR(0);

void draw_typing(uint16_t colour) {
  const TypingState& t = typing_state;
  draw_typing_text(t.typing_x, t.typing_y, t.typing_text.data(), colour);
}

void toggle(bool& flag, uint8_t button) {
  flag = !flag;
  core::unhighlight_button(button);  // apply_typing_style marks it again when on
}

// A group of choices: the present one loses its mark; the stepping label moves to the next,
// wrapping; a value button picks its own.
void choose(uint8_t& choice, uint8_t hit, uint8_t label, uint8_t first_value, uint8_t count) {
  // The mark must go before choice changes, while it still names the old button. With padding at
  // 3, the label unmarks button 6 and wraps to (3 + 1) % 4 = 0; a hit on button 5 gives 5 - 3 = 2.
  core::unhighlight_button(static_cast<uint8_t>(first_value + choice));
  if (hit == label) {
    choice = static_cast<uint8_t>((choice + 1) % count);
  } else {
    choice = static_cast<uint8_t>(hit - first_value);
  }
}

}  // namespace

bool over_typing(int16_t x, int16_t y) {
  const TypingState& t = typing_state;
  const RendererState& r = renderer;
  // The box reaches from just below the last line to the top of the first, and right to the widest
  // line. It relies on the renderer's values from the latest drawing or measuring of this text.
  return platform::point_in_box(
             x, y, static_cast<int16_t>(t.typing_x - 2), static_cast<int16_t>(r.last_line_y - 5),
             r.text_right,
             static_cast<int16_t>(t.typing_y + t.start_font_height * typing_style.scale_y)) != 0;
}

void open_typing() {
  core::wait_release();
  core::open_panel(core::PANEL_TYPING);
  apply_typing_style();
  core::restrict_to_base_colours();
  TypingState& t = typing_state;
  t.typing_text[0] = '\0';
  t.typing_length = 0;
  t.typing_tool_on = true;
}

void apply_typing_style() {
  const TypingState& t = typing_state;
  TypingStyle& s = typing_style;
  s.bold_passes = t.bold_on ? 2 : 1;
  s.scale_y = t.tall_on ? 2 : 1;
  s.scale_x = t.wide_on ? 2 : 1;
  if (t.bold_on) core::highlight_button(BUTTON_BOLD);
  if (t.tall_on) core::highlight_button(BUTTON_TALL);
  if (t.wide_on) core::highlight_button(BUTTON_WIDE);
  core::highlight_button(static_cast<uint8_t>(BUTTON_MONO + t.padding_choice));
  core::highlight_button(static_cast<uint8_t>(BUTTON_NO_LEADING + t.leading_choice));
  core::highlight_button(static_cast<uint8_t>(BUTTON_SIZE_9 + t.size_choice));
  s.letter_padding = t.padding_choice;
  s.mono_spacing = t.padding_choice == 0 ? 1 : 0;
  s.line_leading = static_cast<uint8_t>(2 * t.leading_choice);
  select_typing_font(SIZE_FONTS[t.size_choice]);
}

void start_typing() {
  core::save_canvas();  // Undo after the typing is put down comes back to here
  TypingState& t = typing_state;
  RendererState& r = renderer;
  t.typing_x = core::input.canvas_x;
  t.typing_y = core::input.canvas_y;
  r.caret_x = r.text_right = t.typing_x;
  r.caret_y = r.last_line_y = t.typing_y;
  t.typing_in_progress = true;
  t.typing_text[0] = '\0';
  t.typing_length = 0;
  t.start_font_height = r.current_font.height;
}

void typing_key() {
  TypingState& t = typing_state;
  RendererState& r = renderer;
  const uint8_t k = core::input.last_key;
  if (!t.typing_in_progress) start_typing();

  if (k == core::KEY_ESCAPE) {
    finish_typing();
    return;
  }
  if (k == core::KEY_ENTER || (k >= FIRST_TYPING_CODE && k <= r.current_font.last_code)) {
    if (t.typing_length >= TYPING_TEXT_MAX) return;
    t.typing_text[t.typing_length] = static_cast<char>(k);
    ++t.typing_length;
    t.typing_text[t.typing_length] = '\0';
    if (k == core::KEY_ENTER) {
      draw_typing(MEASURE_COLOUR);  // the caret goes to the start of the new line
    } else {
      draw_typing_char(k, PREVIEW_COLOUR);
      r.text_right = std::max(r.text_right, r.caret_x);
    }
    return;
  }
  if ((k == core::KEY_BACKSPACE || k == core::KEY_DELETE) && t.typing_length > 0) {
    --t.typing_length;
    const auto c = static_cast<uint8_t>(t.typing_text[t.typing_length]);
    t.typing_text[t.typing_length] = '\0';
    // Measuring the rest leaves the caret where c began; drawing c there again erases it.
    draw_typing(MEASURE_COLOUR);
    if (c != core::KEY_ENTER) {
      const int16_t c_x = r.caret_x;
      draw_typing_char(c, PREVIEW_COLOUR);
      r.caret_x = c_x;
    }
  }
}

void typing_canvas_press() {
  TypingState& t = typing_state;
  const core::InputState& in = core::input;
  if (!t.typing_in_progress) {
    start_typing();
    return;
  }
  if (over_typing(in.canvas_x, in.canvas_y)) {
    // The typing keeps its offset from the pointer, so it does not jump to it.
    const int dx = in.canvas_x - t.typing_x;
    const int dy = in.canvas_y - t.typing_y;
    do {
      core::draw_pointer();
      draw_typing(PREVIEW_COLOUR);
      core::poll_input();
      core::draw_pointer();
      t.typing_x = static_cast<int16_t>(in.canvas_x - dx);
      t.typing_y = static_cast<int16_t>(in.canvas_y - dy);
      draw_typing(PREVIEW_COLOUR);
    } while (in.press_button);
    return;
  }
  draw_typing(core::palette.palette_selection);  // each letter over its preview
  start_typing();
}

void typing_panel_press() {
  core::find_button();
  const uint8_t hit = core::panels.button_hit;
  // The three group labels are not choices, so they get no mark of their own.
  if (hit != 0 && hit != BUTTON_PADDING && hit != BUTTON_LEADING && hit != BUTTON_SIZE) {
    core::highlight_button(hit);
  }
  core::wait_release();

  TypingState& t = typing_state;
  // Quit returns before the redrawing below, as finish_typing has already put the text down for
  // good.
  if (hit == BUTTON_QUIT) {
    finish_typing();
    return;
  }
  if (hit == BUTTON_HELP) {
    core::show_help_page(core::TYPING_HELP);
    core::unhighlight_button(BUTTON_HELP);
  } else if (hit == BUTTON_BOLD) {
    toggle(t.bold_on, hit);
  } else if (hit == BUTTON_TALL) {
    toggle(t.tall_on, hit);
  } else if (hit == BUTTON_WIDE) {
    toggle(t.wide_on, hit);
  } else if (hit >= BUTTON_PADDING && hit <= BUTTON_MONO + 3) {
    choose(t.padding_choice, hit, BUTTON_PADDING, BUTTON_MONO, 4);
  } else if (hit >= BUTTON_LEADING && hit <= BUTTON_NO_LEADING + 3) {
    choose(t.leading_choice, hit, BUTTON_LEADING, BUTTON_NO_LEADING, 4);
  } else if (hit >= BUTTON_SIZE && hit <= BUTTON_SIZE_9 + 1) {
    choose(t.size_choice, hit, BUTTON_SIZE, BUTTON_SIZE_9, 2);
  }
  // With no typing in progress the text is empty and these draw nothing.
  draw_typing(PREVIEW_COLOUR);
  // The handlers above changed only typing_state, so the draw before this line still uses the old
  // style and erases the preview exactly. The draw after it shows the text in the new style.
  apply_typing_style();
  draw_typing(PREVIEW_COLOUR);
}

void finish_typing() {
  if (core::input.press_button) core::wait_release();
  TypingState& t = typing_state;
  if (t.typing_in_progress) draw_typing(core::palette.palette_selection);
  t.typing_in_progress = false;
  core::allow_all_colours();
  core::restore_tool();
  t.typing_tool_on = false;
}

}  // namespace typing
