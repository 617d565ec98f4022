// The Quit panel: wipe the canvas (which Undo can bring back), go back to painting, end the
// program, or read its help page. Modal: it runs its own wait until one of them is chosen.
#include "program/quit_panel.h"

#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/messages.h"
#include "core/panels.h"
#include "core/services.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/main_loop.h"

namespace program {

namespace {

// Exit status 0 in AL.

}  // namespace

void quit_panel() {
  core::wait_release();
  for (;;) {
    core::open_panel(core::PANEL_QUIT);
    core::wait_panel_press();
    // A press up on the canvas or the palette bar means the child wants to go on painting.
    if (core::input.press_button && !core::panels.over_panel) core::panels.button_hit = QUIT_CANCEL;
    switch (core::highlight_hit_until_release()) {
      case QUIT_WIPE: {
        core::save_canvas();
        const core::Rect& c = core::canvas_rect;
        platform::fill_box(c.x0, c.y0, c.x1, c.y1, 0);
        return;
      }
      case QUIT_CANCEL:
        return;
      case QUIT_EXIT:
        close_display();
        platform::call_dos(
            {.function = machine::dos_functions::EXIT_PROCESS});  // does not come back
        return;
      case QUIT_HELP_BUTTON:
        core::show_help_page(core::QUIT_HELP);
        break;
      default:  // a key or a press that is no button: the panel stays
        break;
    }
  }
}

}  // namespace program
