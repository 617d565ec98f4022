// The palette's constant tables: layout, patterns as the pens read them, the warning glyph.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "colour/palette.h"
#include "program_fixture.h"

namespace {

TEST(WarningGlyph, WordsAsListed) {
  const std::array<uint16_t, 39> rows{
      0x0FE0, 0x3FF8, 0x7FFC, 0x7FFC, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0xFFFE, 0x7FFC,
      0x7FFC, 0x7FFC, 0x7FFC, 0x3FF8, 0x3FF8, 0x3FF8, 0x3FF8, 0x1FF0, 0x1FF0, 0x1FF0,
      0x0FE0, 0x0FE0, 0x0FE0, 0x07C0, 0x07C0, 0x07C0, 0x0380, 0x0380, 0x0100, 0x0100,
      0x0000, 0x0000, 0x0380, 0x07C0, 0x0FE0, 0x0FE0, 0x0FE0, 0x07C0, 0x0380};
  const auto& font = colour::WARNING_GLYPH;
  EXPECT_EQ(std::to_integer<int>(font[0]), 15);
  EXPECT_EQ(std::to_integer<int>(font[1]), 39);
  for (std::size_t r = 0; r < rows.size(); ++r) {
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
        const colour::ColourCode code = colour::palette_layout[24 * page + 12 * column + row];
        ASSERT_LT(code, 48);
        ++seen[code];
        EXPECT_EQ(code < 16, page == 0 && row < 8)
            << "page " << page << " cell " << column << "," << row;
      }
  for (int code = 0; code < 48; ++code) EXPECT_EQ(seen[code], 1) << "code " << code;
}

TEST_F(ProgramTest, PatternBytesAreTheLiveTableLowByteFirst) {
  // Pattern 23: rows 0100 1010 0100 0009.
  const std::array<int, 8> first{0x00, 0x01, 0x10, 0x10, 0x00, 0x01, 0x09, 0x00};
  const auto bytes = colour::pattern_bytes(23);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(std::to_integer<int>(bytes[i]), first[i]) << i;

  // The pattern editor changes the table at run time; the pens must see the change.
  colour::palette.pattern_table[31] = {0x1234, 0x5678, 0x9ABC, 0xDEF0};
  const std::array<int, 8> edited{0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A, 0xF0, 0xDE};
  const auto changed = colour::pattern_bytes(47);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(std::to_integer<int>(changed[i]), edited[i]) << i;
  EXPECT_EQ(colour::INITIAL_PATTERN_TABLE[31][0], 0xAAA2) << "the initial table stays as it was";
}

TEST_F(ProgramTest, PatternBytesRefuseCodesOutsideThePatterns) {
  EXPECT_THROW(colour::pattern_bytes(15), std::out_of_range);
  EXPECT_THROW(colour::pattern_bytes(48), std::out_of_range);
}

}  // namespace
