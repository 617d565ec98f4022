// The typing fonts and the text renderer: the glyph data, and text drawn and measured on the
// canvas, compared with an independent rendering.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "core/palette.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"
#include "program/typing_reference.h"
#include "typing/fonts.h"

namespace {

using typing::renderer;

// Rows top first, as the listed glyphs are given.
struct ListedGlyph {
  // Character code of the glyph, in the range 32 to 122 that glyph_rows can look up.
  int code;
  // One byte per row, so 9 entries here and 12 in size_12. The top bit is the leftmost pixel, and
  // blank rows are written out because the comparison covers the row count as well.
  std::vector<uint8_t> size_9;
  std::vector<uint8_t> size_12;
};

const ListedGlyph LISTED[] = {
    {33,
     {0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x80, 0x00, 0x00},
     {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x80, 0x00, 0x00, 0x00}},
    {35,
     {0x30, 0x48, 0x40, 0x70, 0x40, 0x40, 0xB8, 0x00, 0x00},
     {0x30, 0x48, 0x40, 0x40, 0xE0, 0x40, 0x40, 0x44, 0xF8, 0x00, 0x00, 0x00}},
    {94,
     {0x20, 0x70, 0xA8, 0x20, 0x20, 0x20, 0x20, 0x00, 0x00},
     {0x10, 0x38, 0x54, 0x92, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x00, 0x00}},
    {95,
     {0x50, 0xF8, 0x50, 0x50, 0x50, 0xF8, 0x50, 0x00, 0x00},
     {0x48, 0x48, 0xFC, 0x48, 0x48, 0x48, 0xFC, 0x48, 0x48, 0x00, 0x00, 0x00}},
    {96,
     {0x00, 0x20, 0x00, 0xF8, 0x00, 0x20, 0x00, 0x00, 0x00},
     {0x00, 0x00, 0x00, 0x20, 0x00, 0xF8, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00}},
    {103,
     {0x00, 0x00, 0x70, 0x90, 0x90, 0x90, 0x70, 0x10, 0x60},
     {0x00, 0x00, 0x78, 0x88, 0x88, 0x88, 0x88, 0x88, 0x78, 0x08, 0x88, 0x70}},
};

// Glyph data is two header bytes, then height bytes for each code from 32 up. In size 9, code 33
// starts at 2 + 1 * 9 = 11 and ends at 19. There is no range check: a code below 32 would index
// before its glyphs, so callers keep to 32 to 122.
std::vector<uint8_t> glyph_rows(const typing::TypingFont& f, int code) {
  std::vector<uint8_t> rows;
  for (int r = 0; r < f.height; ++r)
    rows.push_back(std::to_integer<uint8_t>(f.glyph_data[2 + (code - 32) * f.height + r]));
  return rows;
}

TEST(TypingFontData, RecordsSizesAndHeadersAreAsDesigned) {
  const auto& small = typing::TYPING_FONTS[0];
  const auto& large = typing::TYPING_FONTS[1];
  EXPECT_STREQ(small.family_name, "Brindleton");
  EXPECT_STREQ(large.family_name, "Brindleton");
  EXPECT_EQ(small.height, 9);
  EXPECT_EQ(small.mono_width, 7);
  EXPECT_EQ(small.glyph_count, 91);
  EXPECT_EQ(large.height, 12);
  EXPECT_EQ(large.mono_width, 8);
  EXPECT_EQ(large.glyph_count, 91);
  // Two header bytes plus 91 glyphs: 2 + 91 * 9 = 821 and 2 + 91 * 12 = 1094. These are ASSERTs
  // because the header reads below need the bytes to exist.
  ASSERT_EQ(small.glyph_data.size(), 821U);
  ASSERT_EQ(large.glyph_data.size(), 1094U);
  // The header repeats the record: mono width first, then height. The two must agree, since
  // glyph_rows takes its step from the record and skips the header.
  EXPECT_EQ(std::to_integer<int>(small.glyph_data[0]), 7);
  EXPECT_EQ(std::to_integer<int>(small.glyph_data[1]), 9);
  EXPECT_EQ(std::to_integer<int>(large.glyph_data[0]), 8);
  EXPECT_EQ(std::to_integer<int>(large.glyph_data[1]), 12);
  // A few entries of each width table, from the start, middle and end.
  EXPECT_EQ(small.width_table[0], 4);   // space
  // The index is the code less 32, so the full stop, 46, is entry 14 and z, 122, is entry 90, the
  // last.
  EXPECT_EQ(small.width_table[14], 5);  // full stop
  EXPECT_EQ(small.width_table[20], 6);  // 4
  EXPECT_EQ(small.width_table[90], 4);  // z
  EXPECT_EQ(large.width_table[6], 8);   // &
  EXPECT_EQ(large.width_table[52], 7);  // T
  EXPECT_EQ(large.width_table[84], 4);  // t
  EXPECT_EQ(large.width_table[90], 5);  // z
}

TEST(TypingFontData, ListedGlyphsAreExact) {
  for (const ListedGlyph& g : LISTED) {
    EXPECT_EQ(glyph_rows(typing::TYPING_FONTS[0], g.code), g.size_9) << "size 9, code " << g.code;
    EXPECT_EQ(glyph_rows(typing::TYPING_FONTS[1], g.code), g.size_12) << "size 12, code " << g.code;
  }
}

TEST(TypingFontData, EveryGlyphKeepsItsInkInsideItsWidth) {
  for (const auto& f : typing::TYPING_FONTS) {
    // Starts at 33 because the loop ends by demanding some ink, which a space is not expected to
    // have.
    for (int code = 33; code <= 122; ++code) {
      const int w = f.width_table[code - 32];
      int ink = 0;
      for (uint8_t row : glyph_rows(f, code)) {
        // The mask covers the bits to the right of the glyph's width. For width 5 it is 0xFF >> 5
        // = 0x07, so the low three bits must be clear; for width 8 it is 0 and the whole byte may
        // be used.
        EXPECT_EQ(row & (0xFF >> w), 0) << "size " << int{f.height} << ", code " << code;
        ink += std::popcount(row);
      }
      EXPECT_GT(ink, 0) << "size " << int{f.height} << ", code " << code << " has no ink";
    }
  }
}

TEST(TypingFontData, GlyphsKeepToTheirRows) {
  // Capitals and digits fill the capital rows and stop at the baseline; the descenders of g
  // and y reach below it; the size 9 full stop is one pixel.
  struct Font {
    // Rows from the top down to the baseline: 7 of 9 in size 9, 9 of 12 in size 12. Used as an
    // index it names the first row below the baseline.
    int index, capital_rows;
  };
  for (const Font font : {Font{0, 7}, Font{1, 9}}) {
    const auto& f = typing::TYPING_FONTS[static_cast<std::size_t>(font.index)];
    // The tall small letters b, d, h, k and l are held to the same rows as the capitals: ink in
    // the first and last capital row, none beneath.
    for (int code : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZbdhkl")) {
      const auto rows = glyph_rows(f, code);
      EXPECT_NE(rows[0], 0) << "code " << code << " starts below the top";
      EXPECT_NE(rows[static_cast<std::size_t>(font.capital_rows - 1)], 0) << "code " << code;
      for (int r = font.capital_rows; r < f.height; ++r)
        EXPECT_EQ(rows[static_cast<std::size_t>(r)], 0) << "code " << code << " row " << r;
    }
    for (int code : std::string("gjpqy"))
      EXPECT_NE(glyph_rows(f, code)[static_cast<std::size_t>(font.capital_rows)], 0)
          << "code " << code;
  }
  int full_stop = 0;
  for (uint8_t row : glyph_rows(typing::TYPING_FONTS[0], '.')) full_stop += std::popcount(row);
  EXPECT_EQ(full_stop, 1);
}

TEST(TypingFontData, SpecialFontZeroIsThePaletteWarningGlyph) {
  // Compares addresses, not contents: the special font must refer to the palette's own bytes, so
  // an equal copy would fail here.
  EXPECT_EQ(typing::SPECIAL_FONTS[0].data(), core::WARNING_GLYPH.data());
  EXPECT_EQ(typing::SPECIAL_FONTS[0].size(), core::WARNING_GLYPH.size());
}

class TypingRendererTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    start_program();
  }

  // ReferenceStyle lists the size first, but typing_style has no size member, so the size goes to
  // select_typing_font instead. The initializer depends on member order: bold, the two scales,
  // padding, leading, mono. Each value is narrowed to a byte and so must lie in 0 to 255.
  static void use_style(const ReferenceStyle& s) {
    typing::typing_style = {static_cast<uint8_t>(s.bold_passes), static_cast<uint8_t>(s.scale_x),
                            static_cast<uint8_t>(s.scale_y),     static_cast<uint8_t>(s.padding),
                            static_cast<uint8_t>(s.leading),     static_cast<uint8_t>(s.mono)};
    typing::select_typing_font(static_cast<uint8_t>(s.size_index));
  }

  // Text is passed as a C string, so a zero byte would end it early. That is why code 0 is tested
  // through draw_typing_char and not through here.
  void draw(int x, int y, const std::string& text, uint16_t colour) {
    call([&] {
      typing::draw_typing_text(static_cast<int16_t>(x), static_cast<int16_t>(y), text.c_str(),
                               colour);
    });
  }

  // Returns a copy of the whole video memory, palette bar included, so a snapshot taken before a
  // draw stays unchanged for the comparison afterwards.
  std::vector<uint8_t> screen() const {
    return {machine_->graphics().video().begin(), machine_->graphics().video().end()};
  }
};

struct RenderCase {
  const char* name;
  ReferenceStyle style;
  std::string text;
};
// GoogleTest finds this overload by argument type and prints the case's name in failures, where it
// would otherwise dump the struct's bytes.
void PrintTo(const RenderCase& c, std::ostream* os) {
  *os << c.name;
}

// The parameter comes in through WithParamInterface because the fixture already has its test base;
// TestWithParam would add a second one.
class TypingRenderTable : public TypingRendererTest,
                          public ::testing::WithParamInterface<RenderCase> {};

TEST_P(TypingRenderTable, DrawsWhatTheTablesAndGlyphsGive) {
  const RenderCase& c = GetParam();
  use_style(c.style);
  draw(20, 200, c.text, 4);
  // Compares the position of every inked pixel, so one that is missing, extra or shifted fails.
  // Colour is left to the loop below.
  EXPECT_EQ(painted(), reference_ink(20, 200, c.text, c.style));
  // Each painted pixel has the colour asked for.
  for (const auto& [x, y] : painted()) ASSERT_EQ(pixel(x, y), 4) << x << "," << y;
}

// Mixes a descender, narrow and wide letters, spaces, a doubled return that leaves an empty line,
// and a tilde. The tilde is 126, past the last glyph at 122, so z must stand at the line start as
// if it were not there.
const std::string SAMPLE = "Ag!q\r#i j,W.\r\r~z";

INSTANTIATE_TEST_SUITE_P(
    Styles, TypingRenderTable,
    ::testing::Values(RenderCase{"plain12", {1, 1, 1, 1, 1, 4, false}, SAMPLE},
                      RenderCase{"plain9", {0, 1, 1, 1, 1, 2, false}, SAMPLE},
                      RenderCase{"bold9", {0, 2, 1, 1, 0, 0, false}, SAMPLE},
                      RenderCase{"wide12padding3", {1, 1, 2, 1, 3, 6, false}, SAMPLE},
                      RenderCase{"tall9", {0, 1, 1, 2, 1, 4, false}, SAMPLE},
                      RenderCase{"mono9", {0, 1, 1, 1, 0, 4, true}, SAMPLE},
                      RenderCase{"monoBoldWide12", {1, 2, 2, 1, 0, 4, true}, SAMPLE},
                      RenderCase{"everyGlyph9",
                                 {0, 1, 1, 1, 1, 0, false},
                                 "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJ\r"
                                 "KLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz"},
                      RenderCase{"everyGlyph12",
                                 {1, 1, 1, 1, 1, 0, false},
                                 "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEF\rGHIJ"
                                 "KLMNOPQRSTUVWXYZ[\\]^_`abcdefghi\rjklmnopqrstuvwxyz"}),
    CaseName{});

TEST_F(TypingRendererTest, CodesWithoutGlyphsDrawNothingAndDoNotMoveTheCaret) {
  for (int size = 0; size < 2; ++size) {
    use_style({size, 2, 2, 2, 1, 4, false});
    for (int code = 0; code < 256; ++code) {
      // Code 13 is left out because it starts a new line and so does move the caret; 32 to 122 are
      // the codes with glyphs.
      if (code == 13 || (code >= 32 && code <= 122)) continue;
      call([&] {
        // The caret is put back for each code, so a failure names the code that moved it and does
        // not carry over to the next.
        renderer.caret_x = 50;
        renderer.caret_y = 100;
        typing::draw_typing_char(static_cast<uint8_t>(code), 4);
      });
      EXPECT_EQ(renderer.caret_x, 50) << "code " << code;
      EXPECT_EQ(renderer.caret_y, 100) << "code " << code;
      EXPECT_EQ(typing::typing_advance(static_cast<uint8_t>(code)), 0) << "code " << code;
    }
    // Inside a text too: the letters either side stand where they would without them.
    draw(20, 200, std::string("a\x01\x7b\x7e\x7f\xff") + "b", 4);
    EXPECT_EQ(painted(), reference_ink(20, 200, "ab", {size, 2, 2, 2, 1, 4, false}));
    // Clears the canvas so that the second size is compared with its own ink alone.
    call([&] {
      platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                         common::CANVAS_TOP, 0);
    });
  }
}

struct AdvanceCase {
  const char* name;
  ReferenceStyle style;
  std::string text;
  // Without mono, each character adds (width + bold passes - 1 + padding) * scale_x. Bold "W" in
  // size 12 with padding 2 gives 7 + 1 + 2 = 10. In the mono cases the mono width replaces the
  // glyph's: bold and double width in size 9 gives (7 + 1) * 2 = 16.
  int advance;  // caret_x after the text, from x
};
void PrintTo(const AdvanceCase& c, std::ostream* os) {
  *os << c.name;
}

class TypingAdvanceTable : public TypingRendererTest,
                           public ::testing::WithParamInterface<AdvanceCase> {};

TEST_P(TypingAdvanceTable, CaretMovesByTheAdvance) {
  const AdvanceCase& c = GetParam();
  use_style(c.style);
  const auto before = screen();
  // Exclusive-or with 0 gives back the same pixel, so the text goes through the full drawing call
  // and only the renderer's measurements change.
  draw(30, 150, c.text, platform::XOR_COLOUR(0));
  EXPECT_EQ(renderer.caret_x, 30 + c.advance);
  EXPECT_EQ(renderer.text_right, 30 + c.advance);
  EXPECT_EQ(renderer.caret_y, 150);
  EXPECT_EQ(screen(), before) << "XOR_COLOUR 0 only measures";
}

INSTANTIATE_TEST_SUITE_P(
    Styles, TypingAdvanceTable,
    ::testing::Values(AdvanceCase{"space9", {0, 1, 1, 1, 1, 4, false}, " ", 5},
                      AdvanceCase{"space12", {1, 1, 1, 1, 1, 4, false}, " ", 5},
                      AdvanceCase{"spaceWidePadding3", {1, 1, 2, 1, 3, 4, false}, " ", 14},
                      AdvanceCase{"spaceBold", {0, 2, 1, 1, 1, 4, false}, " ", 6},
                      AdvanceCase{"letters9", {0, 1, 1, 1, 1, 4, false}, "Wi.", 8 + 3 + 6},
                      AdvanceCase{"letters12Bold", {1, 2, 1, 1, 2, 4, false}, "Wi.", 10 + 5 + 5},
                      AdvanceCase{"mono9", {0, 1, 1, 1, 0, 4, true}, "Wi.m", 4 * 7},
                      AdvanceCase{"mono9Bold", {0, 2, 1, 1, 0, 4, true}, "Wi.m", 4 * 8},
                      AdvanceCase{"mono9BoldWide", {0, 2, 2, 1, 0, 4, true}, "Wi", 2 * 16},
                      AdvanceCase{"mono12", {1, 1, 1, 1, 0, 4, true}, "Wi.m", 4 * 8},
                      AdvanceCase{"empty", {1, 1, 1, 1, 1, 4, false}, "", 0}),
    CaseName{});

TEST_F(TypingRendererTest, MonoSpacingCentresTheLetterInItsCell) {
  struct Case {
    int scale_x, bold;
    // The spare room is halved after magnifying. At scale 1, (7 - 2) / 2 rounds down to 2; at
    // scale 2, (14 - 4) / 2 is 5, not twice 2.
    int first_column;  // of "i" in size 9 (width 2, mono width 7)
  };
  for (const Case c : {Case{1, 1, 2}, Case{2, 1, 5}, Case{2, 2, 5}}) {
    use_style({0, c.bold, c.scale_x, 1, 0, 4, true});
    draw(100, 150, "i", 4);
    const PixelBounds b = bounds_of(painted());
    EXPECT_EQ(b.x0, 100 + c.first_column) << "scale " << c.scale_x;
    // Bold adds one magnified pixel to the right of the one-pixel stem.
    EXPECT_EQ(b.x1 - b.x0 + 1, c.scale_x * c.bold) << "scale " << c.scale_x;
    // Without this wipe the next case's bounds would take in the letter just drawn.
    call([&] {
      platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                         common::CANVAS_TOP, 0);
    });
  }
}

TEST_F(TypingRendererTest, MeasuresLinesAndAnEmptyLastLine) {
  use_style({1, 1, 1, 2, 1, 6, false});
  // Empty text still sets the measurements: the right edge is the starting x and the last line is
  // the starting y.
  draw(40, 200, "", 4);
  EXPECT_EQ(renderer.text_right, 40);
  EXPECT_EQ(renderer.last_line_y, 200);
  EXPECT_TRUE(painted().empty());

  // A line pitch of (12 + 6) × 2; the longest line sets text_right.
  draw(40, 200, "Hi\rWide\r", platform::XOR_COLOUR(0));
  // The closing return opens a third, empty line, so the caret is back at x 40 and two pitches
  // down, at 200 - 72 = 128.
  EXPECT_EQ(renderer.caret_x, 40);
  EXPECT_EQ(renderer.caret_y, 200 - 2 * 36);
  EXPECT_EQ(renderer.last_line_y, 200 - 2 * 36);
  // "Wide" measures 8 + 3 + 6 + 6 = 23, giving 63. The shorter "Hi" and the empty last line must
  // not lower it, and the doubled height leaves widths alone.
  EXPECT_EQ(renderer.text_right, 40 + (7 + 1) + (2 + 1) + (5 + 1) + (5 + 1));
}

TEST_F(TypingRendererTest, LettersBeyondTheCanvasAreCutOffAtItsEdge) {
  use_style({1, 1, 2, 2, 1, 4, false});
  const auto before = screen();
  // Each W advances (7 + 1) * 2 = 16, so the second starts at 276 and is cut at 287, while the
  // third starts at 292, wholly outside.
  draw(260, 230, "WWWW\rgg", 4);
  // Beyond the right edge (the palette bar) and above the top nothing changed.
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 320; ++x)
      if (x > 287 || y < 42) {
        const std::size_t i = static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x);
        ASSERT_EQ(screen()[i], before[i]) << x << "," << y;
      }
  EXPECT_EQ(painted(), reference_ink(260, 230, "WWWW\rgg", {1, 1, 2, 2, 1, 4, false}));
  EXPECT_FALSE(painted().empty());
  // 260 + 64 = 324: clipping limits what is painted, not what is measured.
  EXPECT_EQ(renderer.text_right, 260 + 4 * 16) << "measured whole, past the edge";
}

TEST_F(TypingRendererTest, ExclusiveOrTextDrawnTwiceLeavesTheScreen) {
  use_style({0, 2, 2, 1, 0, 0, false});
  // The box puts colour 3 under part of the text, so the restore is checked on a painted ground as
  // well as on an empty one: 3 ^ 9 = 10, and 10 ^ 9 = 3.
  call([&] { platform::fill_box(10, 100, 200, 220, 3); });
  const auto before = screen();
  draw(15, 190, SAMPLE, platform::XOR_COLOUR(9));
  // Guards against a false pass: if nothing were drawn, the screen would also match at the end.
  EXPECT_NE(screen(), before);
  draw(15, 190, SAMPLE, platform::XOR_COLOUR(9));
  EXPECT_EQ(screen(), before);
}

TEST_F(TypingRendererTest, FontGlyphZeroIsTheWarningSign) {
  int bits = 0;
  // Starts at 2 to skip the header bytes, so that only the bits of the picture are counted.
  for (std::size_t i = 2; i < core::WARNING_GLYPH.size(); ++i)
    bits += std::popcount(std::to_integer<unsigned>(core::WARNING_GLYPH[i]));
  call([] { typing::draw_font_glyph(100, 100, 0, 5); });
  // One pixel for each set bit: the glyph is drawn unmagnified, whatever the typing style.
  EXPECT_EQ(count_canvas_pixels(5), bits);
  const PixelBounds b = bounds_of(painted());
  EXPECT_EQ(b.x0, 100);
  EXPECT_EQ(b.y0, 100);
  // The given point is the glyph's lower left corner, and its ink rises 39 rows, from 100 to 138.
  EXPECT_EQ(b.y1, 138);
}

}  // namespace
