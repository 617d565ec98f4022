// The Whizzo panel. While it is open nothing is painted and no colour is selected: every
// press ends in wait_release, which also swallows the press that closes the panel.
#include "colour/whizzo.h"

#include "colour/palette_editor.h"
#include "colour/pattern_editor.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "platform/firmware.h"

namespace colour {

namespace {

void toggle(bool& option) {
  option = !option;
}

// Acts on the button chosen; returns whether the panel stays open.
bool act_on(uint8_t b) {
  switch (b) {
    case WHIZZO_OP_BUTTON:
      toggle(core::input.op_button_option);
      return true;
    case WHIZZO_AMPLIFY:
      toggle(whizzo.amplify_option);
      // On is the firmware's full movement; off halves it.
      if (whizzo.amplify_option) {
        platform::set_pointer_ratio(1, 1);
      } else {
        platform::set_pointer_ratio(2, 2);
      }
      return true;
    case WHIZZO_GRID:
      toggle(core::input.grid_option);
      core::set_grid(core::input.grid_option);
      return true;
    case WHIZZO_PATTERNS:
      core::palette.palette_page = core::palette.palette_page == 0 ? 1 : 0;
      return true;
    case WHIZZO_EDIT_PATTERN:
      core::highlight_button(WHIZZO_EDIT_PATTERN);
      core::wait_release();
      open_pattern_editor();
      return false;
    case WHIZZO_MESS:
      core::highlight_button(WHIZZO_MESS);
      palette_editor();
      return false;
    case WHIZZO_QUIT:
      core::highlight_button(WHIZZO_QUIT);
      return false;
    default:
      return true;
  }
}

}  // namespace

void show_whizzo_options() {
  core::mark_button(WHIZZO_OP_BUTTON, core::input.op_button_option);
  core::mark_button(WHIZZO_AMPLIFY, whizzo.amplify_option);
  core::mark_button(WHIZZO_GRID, core::input.grid_option);
  core::mark_button(WHIZZO_PATTERNS, core::palette.palette_page);
}

void whizzo_panel() {
  core::wait_release();
  core::open_panel(core::PANEL_WHIZZO);
  show_whizzo_options();
  for (;;) {
    core::wait_panel_press();
    // A press up on the canvas or the palette bar closes the panel, as Quit does.
    if (core::panels.button_hit == 0 && core::input.press_button && !core::panels.over_panel) {
      core::panels.button_hit = WHIZZO_QUIT;
    }
    const uint8_t b = core::panels.button_hit;
    const bool stays_open = act_on(b);
    if (stays_open) show_whizzo_options();
    core::wait_release();
    if (b == WHIZZO_PATTERNS) core::draw_palette_bar();
    if (!stays_open) return;
  }
}

}  // namespace colour
