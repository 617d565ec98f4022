// A press on the palette bar: picking a colour or pattern, stepping a base colour with the op key,
// turning the bar's page.
#include "colour/palette_press.h"

#include <cstdint>

#include "colour/pattern_editor.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/services.h"

namespace colour {

// Called on every poll while the button is held, so sliding over the bar selects each cell
// passed over; only the page turn waits for the release, so one press turns one page.
void palette_press() {
  const int16_t x = core::input.pointer_x;
  const int16_t y = core::input.pointer_y;
  if (core::palette.base_colours_only) {
    if (!core::over_base_colours(x, y)) return;
    core::palette.palette_selection = core::code_under_pointer();
    core::draw_selection_pad();
    return;
  }
  if (y < core::PALETTE_Y) {
    core::palette.palette_page = core::palette.palette_page == 0 ? 1 : 0;
    core::draw_palette_bar();
    core::wait_release();
    return;
  }
  if (x < core::PALETTE_X) return;  // the two columns beside the cells
  core::palette.palette_selection = core::code_under_pointer();
  if (pattern_editor.pattern_editor_open) pattern_editor_pick();
  core::draw_selection_pad();
}

}  // namespace colour
