// Colour codes, the palette bar, the pattern table and the base colour map.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/colour_codes.h"

namespace core {

using platform::ColourCode;
using platform::FIRST_PATTERN_CODE;
using platform::is_pattern;
using platform::LAST_PATTERN_CODE;
using platform::PATTERN_CODES;

inline constexpr int16_t PALETTE_X = 290;
inline constexpr int16_t PALETTE_Y = 70;
inline constexpr int16_t PALETTE_CELL = 15;

// Entry 24 * page + 12 * column + row is shown in cell (column, row) of that page.
extern const std::array<ColourCode, 48> palette_layout;

// One pattern: four row words, top row first, the leftmost pixel in bits 15..12.
using Pattern = std::array<uint16_t, 4>;
extern const std::array<Pattern, PATTERN_CODES> INITIAL_PATTERN_TABLE;

struct PaletteState {
  ColourCode palette_selection = 1;
  uint8_t palette_page = 0;
  bool base_colours_only = false;
  std::array<uint16_t, 16> base_colour_map{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  std::array<Pattern, PATTERN_CODES> pattern_table = INITIAL_PATTERN_TABLE;
};
extern PaletteState& palette;  // a part of core::core_record

// The 8 bytes of a pattern code's pattern in table (and define_pattern) order.
std::span<const std::byte, 8> pattern_bytes(ColourCode code);

// The warning font: width 15, height 39, glyph 0 the exclamation mark.
extern const std::array<std::byte, 2 + 39 * 2> WARNING_GLYPH;

ColourCode code_under_pointer();
bool over_base_colours(int16_t x, int16_t y);
void draw_palette_bar();
void draw_selection_pad();
void cycle_base_colour();
void restrict_to_base_colours();
void allow_all_colours();
void apply_base_colour_map();
void revert_base_colours();

}  // namespace core
