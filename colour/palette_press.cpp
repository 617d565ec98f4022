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
  if (palette.base_colours_only) {
    if (!over_base_colours(x, y)) return;
    palette.palette_selection = code_under_pointer();
    draw_selection_pad();
    return;
  }
  if (y < PALETTE_Y) {
    palette.palette_page = palette.palette_page == 0 ? 1 : 0;
    draw_palette_bar();
    core::wait_release();
    return;
  }
  if (x < PALETTE_X) return;  // the two columns beside the cells
  palette.palette_selection = code_under_pointer();
  if (pattern_editor.pattern_editor_open) pattern_editor_pick();
  draw_selection_pad();
}

}  // namespace colour
