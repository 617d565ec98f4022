// Fill: a flood fill from the point pressed, in the colour or pattern selected.
#include "paint/fill.h"

#include <cstdint>

#include "core/input.h"
#include "core/palette.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace paint {

namespace {

constexpr uint16_t SOLID_STYLE = 1;
constexpr uint16_t PATTERN_STYLE = 2;
constexpr core::ColourCode LAST_BASE_COLOUR = 15;

}  // namespace

void fill_press() {
  const core::ColourCode c = core::palette.palette_selection;
  if (c <= LAST_BASE_COLOUR) {
    platform::set_seed_fill_attributes(SOLID_STYLE, 0, c, 0, 0, 0, 0);
  } else {
    platform::load_pattern(c);  // skipped when the slot already holds it
    platform::set_seed_fill_attributes(PATTERN_STYLE, platform::PATTERN_SLOT, 0, 0, 0, 0, 0);
  }
  // Filled where the press was noticed: the tool does not poll again.
  platform::flood_fill(core::input.canvas_x, core::input.canvas_y);
}

}  // namespace paint
