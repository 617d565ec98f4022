// Text: the built-in character set and fonts in program memory.
#include "common/text_art.h"
#include "graphics_fixture.h"
#include "machine/builtin_font.h"

namespace {

using machine::builtin_glyph;
using machine::BuiltinGlyph;
using machine::TextStyle;

static_assert(common::art_row<uint8_t>("..##....") == 0x30);
static_assert(common::art_row<uint8_t>("#.......") == 0x80);
static_assert(common::art_row<uint16_t>("#..............#") == 0x8001);
static_assert(common::art_row<uint16_t>("##") == 0xC000, "short rows are left-aligned");
static_assert(common::art_bytes({"#", ".#"})[1] == 0x40);

class TextTest : public GraphicsTest {
 protected:
  // Lowest and highest screen lines with a pixel of the index, -1 when none.
  std::pair<int, int> lines_of(uint8_t index) const {
    int low = -1, high = -1;
    for (int y = 0; y < 250; ++y) {
      for (int x = 0; x < 320; ++x) {
        if (gfx().pixel(x, y) != index) continue;
        if (low < 0) low = y;
        high = y;
      }
    }
    return {low, high};
  }
};

TEST_F(TextTest, BuiltInGlyphsAreTheDrawnRows) {
  const std::vector<std::pair<uint8_t, BuiltinGlyph>> pinned = {
      {'A', {0x38, 0x44, 0x44, 0x7C, 0x44, 0x44, 0x44, 0x00}},
      {'g', {0x00, 0x00, 0x3C, 0x44, 0x44, 0x3C, 0x04, 0x38}},
      {9, {0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00}},
      {13, {0x01, 0x07, 0x1F, 0x7F, 0x1F, 0x07, 0x01, 0x00}},
      {27, {0x00, 0x20, 0x60, 0xFE, 0x60, 0x20, 0x00, 0x00}},
      {' ', {}},
      {200, {}},
  };
  for (const auto& [code, rows] : pinned) EXPECT_EQ(builtin_glyph(code), rows) << int{code};
  for (int code = 33; code <= 126; ++code) {
    const BuiltinGlyph& g = builtin_glyph(static_cast<uint8_t>(code));
    EXPECT_NE(g, BuiltinGlyph{}) << "printable " << code << " is blank";
  }
}

TEST_F(TextTest, BuiltInCellStandsOnThePointWithOneClearRowBelow) {
  const std::vector<uint8_t> text = {'A', 'A'};
  gfx().draw_text(TextStyle{3, 1, 1, 1, {}}, text, Point{16, 30});
  // 'A' fills glyph rows 0..6; the cell is 10 high with the glyph on rows 1..8 from the bottom.
  EXPECT_EQ(lines_of(3), (std::pair{32, 38}));
  EXPECT_EQ(gfx().pixel(17, 38), 0);
  EXPECT_EQ(gfx().pixel(18, 38), 3);  // top row .###....
  EXPECT_EQ(gfx().pixel(26, 38), 3);  // the second character, 8 pixels on
  EXPECT_EQ(count(3), 2 * 18);        // 'A' has 18 set pixels
}

TEST_F(TextTest, ProgramFontGlyphLowerLeftCornerStandsOnThePoint) {
  // 3 wide, 2 high: glyph 0 "#.." over "..#", glyph 1 "###" over "...".
  const std::vector<std::byte> font = {std::byte{3},    std::byte{2},    std::byte{0x80},
                                       std::byte{0x20}, std::byte{0xE0}, std::byte{0x00}};
  const std::vector<uint8_t> text = {0, 1};
  gfx().draw_text(TextStyle{5, 1, 1, 2, font}, text, Point{40, 60});
  EXPECT_EQ(gfx().pixel(40, 61), 5);  // top row of glyph 0
  EXPECT_EQ(gfx().pixel(42, 60), 5);  // its bottom row, on the point's line
  for (int x = 43; x <= 45; ++x) EXPECT_EQ(gfx().pixel(x, 61), 5);  // glyph 1, 3 pixels on
  EXPECT_EQ(count(5), 5);
}

TEST_F(TextTest, MagnificationMakesBlocksFromTheCorner) {
  const std::vector<std::byte> font = {std::byte{3}, std::byte{2}, std::byte{0x80},
                                       std::byte{0x20}};
  const std::vector<uint8_t> text = {0};
  gfx().draw_text(TextStyle{5, 3, 2, 2, font}, text, Point{40, 60});  // 3 across, 2 up
  for (int x = 40; x < 43; ++x) {
    for (int y = 62; y < 64; ++y) EXPECT_EQ(gfx().pixel(x, y), 5) << x << ", " << y;
  }
  for (int x = 46; x < 49; ++x) {
    for (int y = 60; y < 62; ++y) EXPECT_EQ(gfx().pixel(x, y), 5) << x << ", " << y;
  }
  EXPECT_EQ(count(5), 12);
}

TEST_F(TextTest, WideFontRowsAreLittleEndianWords) {
  // 12 wide, 1 high: row word 0x8010 = pixels 0 and 11.
  const std::vector<std::byte> font = {std::byte{12}, std::byte{1}, std::byte{0x10},
                                       std::byte{0x80}};
  const std::vector<uint8_t> text = {0, 0};
  gfx().draw_text(TextStyle{2, 1, 1, 2, font}, text, Point{0, 0});
  EXPECT_EQ(gfx().pixel(0, 0), 2);
  EXPECT_EQ(gfx().pixel(11, 0), 2);
  EXPECT_EQ(gfx().pixel(12, 0), 2);
  EXPECT_EQ(gfx().pixel(23, 0), 2);
  EXPECT_EQ(count(2), 4);
}

TEST_F(TextTest, GlyphBeyondTheFontsBytesIsSkipped) {
  const std::vector<std::byte> font = {std::byte{8}, std::byte{2}, std::byte{0xFF}, std::byte{0xFF},
                                       std::byte{0xFF}};  // glyph 1 half there
  const std::vector<uint8_t> text = {1, 0, 255};
  gfx().draw_text(TextStyle{2, 1, 1, 2, font}, text, Point{0, 0});
  EXPECT_EQ(count(2), 16);
  EXPECT_EQ(gfx().pixel(8, 0), 2) << "glyph 0 still advanced past the skipped one";
}

}  // namespace
