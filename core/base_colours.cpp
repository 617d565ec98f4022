// The base colours: the palette map that shows them, stepping the hardware colour behind one (every
// pixel in it changes at once), and the warning shown while only base colours may be chosen.
#include <cstdint>

#include "core/input.h"
#include "core/palette.h"
#include "core/services.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace core {

namespace {

constexpr uint16_t RESTRICTED_SELECTION = 14;
constexpr uint16_t WARNING_COLOUR = 10;
constexpr int16_t WARNING_X = 297;
constexpr int16_t WARNING_Y = 198;

// The warning font's only glyph, kept in fixed storage for the firmware to read.
constexpr char WARNING_TEXT[1] = {0};

}  // namespace

void apply_base_colour_map() {
  for (uint8_t c = 0; c < 16; ++c) platform::set_palette_colour(c, palette.base_colour_map[c]);
}

void revert_base_colours() {
  for (uint16_t c = 0; c < 16; ++c) palette.base_colour_map[c] = c;
  apply_base_colour_map();
}

// Steps the hardware colour behind one base colour. Every pixel drawn in that base colour
// changes at once, so nothing is redrawn.
void cycle_base_colour() {
  const int16_t x = input.pointer_x;
  const int16_t y = input.pointer_y;
  if (palette.palette_page != 0) return;
  if (x < PALETTE_X || x > 319 || !over_base_colours(x, y)) return;
  const ColourCode c = code_under_pointer();
  uint16_t& shown = palette.base_colour_map[c];
  shown = static_cast<uint16_t>((shown + 1) % 16);
  platform::set_palette_colour(static_cast<uint8_t>(c), shown);
  wait_release();  // one press, one step
}

void restrict_to_base_colours() {
  // Only on entry: base_colours_only is still clear, so this redraw does not restrict again.
  if (palette.palette_page == 1) {
    palette.palette_page = 0;
    draw_palette_bar();
  }
  if (is_pattern(palette.palette_selection)) {
    palette.palette_selection = RESTRICTED_SELECTION;
    draw_selection_pad();
  }
  // The right and top edges lie one pixel past the screen, which clips them.
  platform::fill_box(290, 190, 320, 250, 0);
  platform::set_text_attributes(0, 1, 1, WARNING_COLOUR, platform::PROGRAM_FONT);
  platform::set_text_font(WARNING_GLYPH);
  platform::draw_text(WARNING_TEXT, WARNING_X, WARNING_Y, 1);
  palette.base_colours_only = true;
}

void allow_all_colours() {
  palette.base_colours_only = false;
  draw_palette_bar();
}

}  // namespace core
