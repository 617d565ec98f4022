// The palette bar on the right of the screen: its two pages of colour and pattern cells, the
// selection pad, and where a press lands.
#include <algorithm>
#include <cstdint>

#include "core/input.h"
#include "core/palette.h"
#include "core/services.h"
#include "platform/pens.h"

namespace core {

namespace {

constexpr int COLUMNS = 2;
constexpr int ROWS = 12;
constexpr int PAGE_CODES = COLUMNS * ROWS;
constexpr int BASE_ROWS_TOP = PALETTE_Y + 8 * PALETTE_CELL;  // 190: above the base colours

int page_offset() {
  return palette.palette_page == 1 ? PAGE_CODES : 0;
}

}  // namespace

// Truncation toward zero puts x 288..289 in column 0. Column and row are kept inside the bar
// so a stray call can never index past the layout.
ColourCode code_under_pointer() {
  const int column = std::clamp((input.pointer_x - PALETTE_X) / PALETTE_CELL, 0, COLUMNS - 1);
  const int row = std::clamp((input.pointer_y - PALETTE_Y) / PALETTE_CELL, 0, ROWS - 1);
  return palette_layout[static_cast<std::size_t>(page_offset() + ROWS * column + row)];
}

bool over_base_colours(int16_t /*x*/, int16_t y) {
  return y >= PALETTE_Y && y < BASE_ROWS_TOP;
}

void draw_selection_pad() {
  platform::fill_box(290, 43, 318, 67, palette.palette_selection);
}

// Every pattern cell goes through the pens, so slot 8 ends up holding the selection's pattern
// (the pad is drawn last) or else the last pattern cell drawn.
void draw_palette_bar() {
  const int offset = page_offset();
  for (int column = 0; column < COLUMNS; ++column) {
    for (int row = 0; row < ROWS; ++row) {
      const int x0 = PALETTE_X + PALETTE_CELL * column;
      const int y0 = PALETTE_Y + PALETTE_CELL * row;
      platform::fill_box(static_cast<int16_t>(x0), static_cast<int16_t>(y0),
                         static_cast<int16_t>(x0 + PALETTE_CELL - 1),
                         static_cast<int16_t>(y0 + PALETTE_CELL - 1),
                         palette_layout[static_cast<std::size_t>(offset + ROWS * column + row)]);
    }
  }
  draw_selection_pad();
  if (palette.base_colours_only) restrict_to_base_colours();
}

}  // namespace core
