// The palette's tables: which colour code each cell of the bar holds, and the pattern of every
// pattern code, as text art.
#include <array>
#include <bit>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

#include "core/palette.h"

namespace core {

namespace {

constexpr std::size_t BAR_ROWS = 12;
constexpr std::size_t BAR_COLUMNS = 4;  // page 0 columns 0 and 1, then page 1 columns 0 and 1

// The bar as it stands on screen, top row first, both pages side by side. Rows 0..7 of
// page 0 hold each base colour once; everything else is a pattern.
// clang-format off
constexpr ColourCode BAR[BAR_ROWS][BAR_COLUMNS] = {
    // page 0    page 1
    {19, 23,     35, 47},  // row 11
    {18, 22,     34, 46},
    {17, 21,     33, 45},
    {16, 20,     32, 44},
    { 7,  8,     31, 43},
    {14,  6,     30, 42},
    {13,  5,     29, 41},
    {11,  3,     28, 40},
    { 9,  1,     27, 39},
    {12,  4,     26, 38},
    {10,  2,     25, 37},
    { 0, 15,     24, 36},  // row 0
};
// clang-format on

// Entry 24 * page + 12 * column + row, that is 12 * (bar column) + row.
constexpr std::array<ColourCode, 48> build_palette_layout() {
  std::array<ColourCode, 48> layout{};
  for (std::size_t c = 0; c < BAR_COLUMNS; ++c)
    for (std::size_t r = 0; r < BAR_ROWS; ++r) layout[BAR_ROWS * c + r] = BAR[BAR_ROWS - 1 - r][c];
  return layout;
}

constexpr std::size_t PATTERNS_PER_BAND = 8;
constexpr std::size_t PATTERN_SIZE = 4;
constexpr std::size_t BAND_WIDTH = PATTERNS_PER_BAND * (PATTERN_SIZE + 1) - 1;

// Codes 16..47 as 4 x 4 pixels, one hexadecimal digit per pixel giving its palette index:
// each band of four lines holds eight patterns side by side, one space between patterns.
// clang-format off
constexpr std::string_view PATTERN_SHEET[] = {
    // 16   17   18   19   20   21   22   23
    "EAEA 8080 0101 AEEE EBEB A2A2 CECE 0100",
    "AEAE 0808 1010 AAAA BEBE 2A2A ECEC 1010",
    "EAEA 8080 0101 EEAE EBEB A2A2 CECE 0100",
    "AEAE 0808 1010 AAAA BEBE 2A2A ECEC 0009",
    // 24   25   26   27   28   29   30   31
    "C1C1 4141 9191 4646 E6E6 A6A6 A3A3 A777",
    "1C1C 1414 1919 6464 6E6E 6A6A 3A3A 7A77",
    "C1C1 4141 9191 4646 E6E6 A6A6 A3A3 77A7",
    "1C1C 1414 1919 6464 6E6E 6A6A 3A3A 777A",
    // 32   33   34   35   36   37   38   39
    "A111 A000 4446 4400 9D95 4949 C9C9 4C4C",
    "1A1A 0A00 4464 0040 9959 9494 9C9C C4C4",
    "11A1 00A0 4616 0040 D999 4949 C9C9 4C4C",
    "1A1A 000A 6461 0004 9959 9494 9C9C C4C4",
    // 40   41   42   43   44   45   46   47
    "4040 2020 2121 3E33 6666 1E11 EAAE AAA2",
    "0404 0202 1212 E333 6696 E2E1 AAEE A662",
    "4040 2020 2121 3E3E 6969 1E11 1CC1 A662",
    "0404 0202 1212 33E3 9666 1112 CC11 A222",
};
// clang-format on
static_assert(std::size(PATTERN_SHEET) * PATTERNS_PER_BAND == 32 * PATTERN_SIZE);

constexpr uint16_t pixel_index(char digit) {
  if (digit >= '0' && digit <= '9') return static_cast<uint16_t>(digit - '0');
  if (digit >= 'A' && digit <= 'F') return static_cast<uint16_t>(digit - 'A' + 10);
  throw std::logic_error("a pattern pixel is one of 0-9, A-F");
}

// Row words top first, the leftmost pixel in bits 15..12.
constexpr std::array<Pattern, PATTERN_CODES> build_pattern_table() {
  std::array<Pattern, PATTERN_CODES> table{};
  for (std::size_t line = 0; line < std::size(PATTERN_SHEET); ++line) {
    const std::string_view text = PATTERN_SHEET[line];
    if (text.size() != BAND_WIDTH) throw std::logic_error("pattern band line of the wrong width");
    const std::size_t band = line / PATTERN_SIZE;
    const std::size_t row = line % PATTERN_SIZE;
    for (std::size_t p = 0; p < PATTERNS_PER_BAND; ++p) {
      const std::size_t at = p * (PATTERN_SIZE + 1);
      if (p + 1 < PATTERNS_PER_BAND && text[at + PATTERN_SIZE] != ' ')
        throw std::logic_error("patterns in a band are one space apart");
      uint16_t word = 0;
      for (std::size_t x = 0; x < PATTERN_SIZE; ++x)
        word = static_cast<uint16_t>(word << 4 | pixel_index(text[at + x]));
      table[band * PATTERNS_PER_BAND + p][row] = word;
    }
  }
  return table;
}

}  // namespace

constinit const std::array<ColourCode, 48> palette_layout = build_palette_layout();

constinit const std::array<Pattern, PATTERN_CODES> INITIAL_PATTERN_TABLE = build_pattern_table();

// The row words sit in memory low byte first, which is the byte order define_pattern takes.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(Pattern) == 8);

std::span<const std::byte, 8> pattern_bytes(ColourCode code) {
  // at(): a code outside 16..47 is a fault of the caller, not a read past the table.
  const Pattern& pattern =
      palette.pattern_table.at(static_cast<std::size_t>(code - FIRST_PATTERN_CODE));
  return std::as_bytes(std::span<const uint16_t, 4>(pattern));
}

}  // namespace core
