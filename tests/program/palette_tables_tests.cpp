// The palette's constant tables: layout, patterns as the pens read them, the warning glyph.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/palette.h"
#include "program_fixture.h"

namespace {

// Pins the constant tables behind the palette to literal copies and checks how patterns are handed
// out as bytes. The glyph and layout tests read constants directly, while the pattern tests run on
// the ProgramTest fixture because core::pattern_bytes reads a table that can change at run time.
// Glyph rows and pattern rows are both stored as 16-bit words, low byte first, so the tests
// rebuild each word before comparing it. One pattern test overwrites the last live entry, so the
// full listing holds only on a table that still has its starting values.
TEST(WarningGlyph, WordsAsListed) {
  const std::array<uint16_t, 39> rows{
      0x0FE0, 0x3FF8, 0x7FFC, 0x7FFC, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0x7FFC,
      0x7FFC, 0x7FFC, 0x7FFC, 0x3FF8, 0x3FF8, 0x3FF8, 0x3FF8, 0x1FF0, 0x1FF0, 0x1FF0,
      0x0FE0, 0x0FE0, 0x0FE0, 0x07C0, 0x07C0, 0x07C0, 0x0380, 0x0380, 0x0100, 0x0100,
      0x0000, 0x0000, 0x0380, 0x07C0, 0x0FE0, 0x0FE0, 0x0FE0, 0x07C0, 0x0380};
  const auto& font = core::WARNING_GLYPH;
  EXPECT_EQ(std::to_integer<int>(font[0]), 15);
  EXPECT_EQ(std::to_integer<int>(font[1]), 39);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Row words follow the two header bytes: row 0 is bytes E0 0F, giving 0x0FE0, and row 38 ends
    // at byte 79.
    const int word = std::to_integer<int>(font[2 + 2 * r]) | std::to_integer<int>(font[3 + 2 * r])
                                                                 << 8;
    EXPECT_EQ(word, rows[r]) << "row " << r;
  }
}

TEST(PaletteLayout, BaseColoursOnceInTheLowRowsOfPageZeroPatternsOnceElsewhere) {
  std::array<int, 48> seen{};
  for (int page = 0; page < 2; ++page)
    for (int column = 0; column < 2; ++column)
      for (int row = 0; row < 12; ++row) {
        // Page, then column, then row from the bottom: page 1, column 1, row 11 is 24 + 12 + 11 =
        // 47, the last entry.
        const core::ColourCode code = core::palette_layout[24 * page + 12 * column + row];
        // Fatal on purpose, as a code of 48 or more would index past the end of seen on the next
        // line.
        ASSERT_LT(code, 48);
        ++seen[code];
        // Checks both directions: two columns of eight rows give exactly sixteen cells for codes 0
        // to 15, and no pattern may sit among them.
        EXPECT_EQ(code < 16, page == 0 && row < 8)
            << "page " << page << " cell " << column << "," << row;
      }
  for (int code = 0; code < 48; ++code) EXPECT_EQ(seen[code], 1) << "code " << code;
}

TEST(PaletteLayout, CellsAsListed) {
  // Rows 0..11, bottom to top, of each page's two columns.
  struct Column {
    int page, column;
    std::array<core::ColourCode, 12> rows;
  };
  const std::array<Column, 4> listed{{
      {0, 0, {0, 10, 12, 9, 11, 13, 14, 7, 16, 17, 18, 19}},
      {0, 1, {15, 2, 4, 1, 3, 5, 6, 8, 20, 21, 22, 23}},
      {1, 0, {24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35}},
      {1, 1, {36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47}},
  }};
  for (const Column& c : listed)
    for (int row = 0; row < 12; ++row)
      EXPECT_EQ(core::palette_layout[24 * c.page + 12 * c.column + row], c.rows[row])
          << "page " << c.page << " cell " << c.column << "," << row;
}

// Entry p of the table is code 16 + p, and each hex digit of a row word is one pixel's colour,
// leftmost first. Code 19 is entry 3, whose top row 0xAEEE is colour 10 followed by three of
// colour 14.
TEST_F(ProgramTest, PatternTableStartsAsListed) {
  // Codes 16..47, row words top first, as the pens hand them to the firmware.
  const std::array<std::array<uint16_t, 4>, 32> listed{{
      {0xEAEA, 0xAEAE, 0xEAEA, 0xAEAE}, {0x8080, 0x0808, 0x8080, 0x0808},
      {0x0101, 0x1010, 0x0101, 0x1010}, {0xAEEE, 0xAAAA, 0xEEAE, 0xAAAA},
      {0xEBEB, 0xBEBE, 0xEBEB, 0xBEBE}, {0xA2A2, 0x2A2A, 0xA2A2, 0x2A2A},
      {0xCECE, 0xECEC, 0xCECE, 0xECEC}, {0x0100, 0x1010, 0x0100, 0x0009},
      {0xC1C1, 0x1C1C, 0xC1C1, 0x1C1C}, {0x4141, 0x1414, 0x4141, 0x1414},
      {0x9191, 0x1919, 0x9191, 0x1919}, {0x4646, 0x6464, 0x4646, 0x6464},
      {0xE6E6, 0x6E6E, 0xE6E6, 0x6E6E}, {0xA6A6, 0x6A6A, 0xA6A6, 0x6A6A},
      {0xA3A3, 0x3A3A, 0xA3A3, 0x3A3A}, {0xA777, 0x7A77, 0x77A7, 0x777A},
      {0xA111, 0x1A1A, 0x11A1, 0x1A1A}, {0xA000, 0x0A00, 0x00A0, 0x000A},
      {0x4446, 0x4464, 0x4616, 0x6461}, {0x4400, 0x0040, 0x0040, 0x0004},
      {0x9D95, 0x9959, 0xD999, 0x9959}, {0x4949, 0x9494, 0x4949, 0x9494},
      {0xC9C9, 0x9C9C, 0xC9C9, 0x9C9C}, {0x4C4C, 0xC4C4, 0x4C4C, 0xC4C4},
      {0x4040, 0x0404, 0x4040, 0x0404}, {0x2020, 0x0202, 0x2020, 0x0202},
      {0x2121, 0x1212, 0x2121, 0x1212}, {0x3E33, 0xE333, 0x3E3E, 0x33E3},
      {0x6666, 0x6696, 0x6969, 0x9666}, {0x1E11, 0xE2E1, 0x1E11, 0x1112},
      {0xEAAE, 0xAAEE, 0x1CC1, 0xCC11}, {0xAAA2, 0xA662, 0xA662, 0xA222},
  }};
  for (int p = 0; p < 32; ++p) {
    const auto bytes = core::pattern_bytes(static_cast<core::ColourCode>(16 + p));
    for (int row = 0; row < 4; ++row) {
      const int word =
          std::to_integer<int>(bytes[2 * row]) | std::to_integer<int>(bytes[2 * row + 1]) << 8;
      EXPECT_EQ(word, listed[p][row]) << "code " << 16 + p << " row " << row;
    }
  }
}

TEST_F(ProgramTest, PatternBytesAreTheLiveTableLowByteFirst) {
  // Pattern 23: rows 0100 1010 0100 0009.
  const std::array<int, 8> first{0x00, 0x01, 0x10, 0x10, 0x00, 0x01, 0x09, 0x00};
  const auto bytes = core::pattern_bytes(23);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(std::to_integer<int>(bytes[i]), first[i]) << i;

  // The pattern editor changes the table at run time; the pens must see the change.
  core::palette.pattern_table[31] = {0x1234, 0x5678, 0x9ABC, 0xDEF0};
  const std::array<int, 8> edited{0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE};
  // Fetched again after the edit, so the check holds whether or not the earlier result was a copy.
  // Code 47 is entry 31.
  const auto changed = core::pattern_bytes(47);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(std::to_integer<int>(changed[i]), edited[i]) << i;
  EXPECT_EQ(core::INITIAL_PATTERN_TABLE[31][0], 0xAAA2) << "the initial table stays as it was";
}

// The two codes just outside 16 to 47: 15 is the last base colour and 48 is one past the last
// pattern.
TEST_F(ProgramTest, PatternBytesRefuseCodesOutsideThePatterns) {
  EXPECT_THROW(core::pattern_bytes(15), std::out_of_range);
  EXPECT_THROW(core::pattern_bytes(48), std::out_of_range);
}

}  // namespace
