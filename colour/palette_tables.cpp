#include <array>
#include <bit>
#include <cstddef>
#include <span>

#include "colour/palette.h"

namespace colour {

// Rows 0..7 of page 0 hold each base colour once; everything else is a pattern.
const std::array<ColourCode, 48> palette_layout{
    // page 0, column 0, rows bottom to top
    0,
    10,
    12,
    9,
    11,
    13,
    14,
    7,
    16,
    17,
    18,
    19,
    // page 0, column 1
    15,
    2,
    4,
    1,
    3,
    5,
    6,
    8,
    20,
    21,
    22,
    23,
    // page 1, column 0
    24,
    25,
    26,
    27,
    28,
    29,
    30,
    31,
    32,
    33,
    34,
    35,
    // page 1, column 1
    36,
    37,
    38,
    39,
    40,
    41,
    42,
    43,
    44,
    45,
    46,
    47,
};

// Codes 16..47 in order; each row word reads left to right as the row's four pixels.
const std::array<Pattern, 32> INITIAL_PATTERN_TABLE{{
    {0xEAEA, 0xAEAE, 0xEAEA, 0xAEAE},  // 16
    {0x8080, 0x0808, 0x8080, 0x0808},  // 17
    {0x0101, 0x1010, 0x0101, 0x1010},  // 18
    {0xAEEE, 0xAAAA, 0xEEAE, 0xAAAA},  // 19
    {0xEBEB, 0xBEBE, 0xEBEB, 0xBEBE},  // 20
    {0xA2A2, 0x2A2A, 0xA2A2, 0x2A2A},  // 21
    {0xCECE, 0xECEC, 0xCECE, 0xECEC},  // 22
    {0x0100, 0x1010, 0x0100, 0x0009},  // 23
    {0xC1C1, 0x1C1C, 0xC1C1, 0x1C1C},  // 24
    {0x4141, 0x1414, 0x4141, 0x1414},  // 25
    {0x9191, 0x1919, 0x9191, 0x1919},  // 26
    {0x4646, 0x6464, 0x4646, 0x6464},  // 27
    {0xE6E6, 0x6E6E, 0xE6E6, 0x6E6E},  // 28
    {0xA6A6, 0x6A6A, 0xA6A6, 0x6A6A},  // 29
    {0xA3A3, 0x3A3A, 0xA3A3, 0x3A3A},  // 30
    {0xA777, 0x7A77, 0x77A7, 0x777A},  // 31
    {0xA111, 0x1A1A, 0x11A1, 0x1A1A},  // 32
    {0xA000, 0x0A00, 0x00A0, 0x000A},  // 33
    {0x4446, 0x4464, 0x4616, 0x6461},  // 34
    {0x4400, 0x0040, 0x0040, 0x0004},  // 35
    {0x9D95, 0x9959, 0xD999, 0x9959},  // 36
    {0x4949, 0x9494, 0x4949, 0x9494},  // 37
    {0xC9C9, 0x9C9C, 0xC9C9, 0x9C9C},  // 38
    {0x4C4C, 0xC4C4, 0x4C4C, 0xC4C4},  // 39
    {0x4040, 0x0404, 0x4040, 0x0404},  // 40
    {0x2020, 0x0202, 0x2020, 0x0202},  // 41
    {0x2121, 0x1212, 0x2121, 0x1212},  // 42
    {0x3E33, 0xE333, 0x3E3E, 0x33E3},  // 43
    {0x6666, 0x6696, 0x6969, 0x9666},  // 44
    {0x1E11, 0xE2E1, 0x1E11, 0x1112},  // 45
    {0xEAAE, 0xAAEE, 0x1CC1, 0xCC11},  // 46
    {0xAAA2, 0xA662, 0xA662, 0xA222},  // 47
}};

// The row words sit in memory low byte first, which is the byte order define_pattern takes.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Pattern) == 8);

std::span<const std::byte, 8> pattern_bytes(ColourCode code) {
  // at(): a code outside 16..47 is a fault of the caller, not a read past the table.
  const Pattern& pattern =
      palette.pattern_table.at(static_cast<std::size_t>(code - FIRST_PATTERN_CODE));
  return std::as_bytes(std::span<const uint16_t, 4>(pattern));
}

}  // namespace colour
