// The palette editor changes only the base colour map and the firmware palette: never the
// selection, the patterns or the picture. R (Revert) works by key, for when the colours have
// been set so the words on the panel can no longer be read.
#include "colour/palette_editor.h"

#include "core/help_texts.h"
#include "core/input.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "platform/pens.h"

namespace colour {

namespace {

constexpr uint16_t TEXT_COLOUR = 12;

void draw_editor_panel() {
  core::draw_panel();
  platform::draw_cell_text(0, 2, "You can now change", TEXT_COLOUR);
  platform::draw_cell_text(0, 1, "the base colours...", TEXT_COLOUR);
}

}  // namespace

void palette_editor() {
  // The base colours are all on page 0.
  core::palette.palette_page = 0;
  core::draw_palette_bar();
  core::wait_release();
  core::clear_panel_area();
  core::select_panel(core::PANEL_PALETTE_EDITOR);
  for (;;) {
    draw_editor_panel();
    core::wait_panel_press();
    const uint8_t b = core::panels.button_hit;
    if (b == PALETTE_EDITOR_HELP_BUTTON) {
      core::show_help_page(core::PALETTE_HELP);
    } else if (b == PALETTE_EDITOR_REVERT) {
      core::revert_base_colours();
    } else if ((core::input.press_button || core::input.op_button) && core::panels.over_palette) {
      // Only the base-colour cells change; the step itself checks where the pointer is.
      core::cycle_base_colour();
      core::wait_release();
    }
    if (b == PALETTE_EDITOR_QUIT || (core::input.press_button && core::panels.over_canvas)) break;
  }
  core::highlight_button(PALETTE_EDITOR_QUIT);
  core::wait_release();
}

}  // namespace colour
