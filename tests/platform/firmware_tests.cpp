// The graphics binding through a real machine: images, copies, text, clipping state and the
// binding's fixed storage.
#include <vector>

#include "common/canvas_geometry.h"
#include "platform_fixture.h"

namespace {

using platform::firmware_state;

// Sixteen bytes of header, then 208 rows (y 42 to 249) of 288 pixels. At two pixels a byte a row
// takes 144 bytes, so the whole is 29,968.
constexpr std::size_t CANVAS_IMAGE_BYTES = 16 + 208 * 144;

using FirmwareTest = PlatformTest;

// restore_image exchanges the buffer with the screen instead of copying one way. One call brings
// back the saved picture and keeps the newer one, and a second call undoes the first.
TEST_F(FirmwareTest, RestoringTwiceLeavesScreenAndBufferAsTheyWere) {
  std::vector<std::byte> buffer(CANVAS_IMAGE_BYTES);
  platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP, 2);
  platform::fill_disc(100, 150, 40, 30);
  platform::save_image(buffer, common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                       common::CANVAS_TOP);
  platform::fill_box(50, 60, 200, 200, 11);
  // Taken after the second box, so it differs from what the buffer holds. The first restore must
  // move away from it and the second come back to it.
  reference_ = screen();
  const std::vector<std::byte> saved = buffer;

  platform::restore_image(buffer, 0, 42);
  EXPECT_NE(first_difference(screen(), reference_), "") << "one restore shows the saved image";
  EXPECT_NE(buffer, saved) << "and keeps what the screen showed";
  platform::restore_image(buffer, 0, 42);
  EXPECT_EQ(first_difference(screen(), reference_), "");
  EXPECT_EQ(buffer, saved);
}

TEST_F(FirmwareTest, RestoreTakesThePixelsInTheBlockLayout) {
  std::vector<std::byte> buffer(CANVAS_IMAGE_BYTES);
  platform::save_image(buffer, common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                       common::CANVAS_TOP);
  // The first word of the pixels, nibbles from the top down 1, 2, 3, 4, little-endian.
  buffer[16] = std::byte{0x34};
  buffer[17] = std::byte{0x12};
  platform::restore_image(buffer, 0, 42);
  // The word is 0x1234, and its highest nibble is the leftmost pixel. The image stands on y 42 and
  // is 208 rows high, so its first row is the top one, 42 + 207 = 249.
  EXPECT_EQ(pixel(0, 249), 1);
  EXPECT_EQ(pixel(1, 249), 2);
  EXPECT_EQ(pixel(2, 249), 3);
  EXPECT_EQ(pixel(3, 249), 4);
  EXPECT_EQ(pixel(4, 249), 0);
  EXPECT_EQ(pixel(0, 248), 0);
}

// Source pixels whose index equals the key are left out. The index-0 pixel at (12, 52) lands on
// (102, 102): with key 0 the 7 beneath stays, while key 99 matches no index here, so the 0 is
// written over it.
TEST_F(FirmwareTest, CopyAndOverlayHonourTheKey) {
  struct Case {
    const char* name;
    bool overlay;
    uint16_t key;
    uint8_t under_zero;  // what the destination shows under the source's index-0 pixel
  };
  const Case cases[] = {
      {"copy key 0", false, 0, 7},
      {"copy key 99", false, 99, 0},
      {"overlay key 0", true, 0, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::open_graphics();
    platform::fill_box(10, 50, 17, 57, 4);
    platform::plot_point(12, 52, 0);
    platform::fill_box(100, 100, 107, 107, 7);
    if (c.overlay) {
      std::vector<std::byte> image(16 + 8 * 2 * 8);
      platform::save_image(image, 10, 50, 17, 57);
      platform::overlay_image(image, 100, 100, c.key);
    } else {
      platform::copy_rectangle(10, 50, 17, 57, 100, 100, c.key);
    }
    EXPECT_EQ(pixel(102, 102), c.under_zero);
    EXPECT_EQ(pixel(100, 100), 4);
    // Both corners belong to the rectangle: 10 to 17 is eight pixels, so the copy covers 100 to
    // 107 and 108 is outside.
    EXPECT_EQ(pixel(107, 107), 4);
    EXPECT_EQ(pixel(108, 108), 0);
    EXPECT_EQ(pixel(12, 52), 0) << "the source stays";
  }
}

// A length of 2 keeps "AB" of "ABCD". With no length given the text ends at its zero byte, so "EF"
// is drawn and "GH" is not.
TEST_F(FirmwareTest, TextLengthCountsCharactersAndMinusOneStopsAtZero) {
  platform::set_text_attributes(0, 1, 1, 13, 1);
  platform::draw_text("ABCD", 50, 100, 2);
  platform::draw_text("EF\0GH", 50, 150);
  reference_.draw_text(machine::TextStyle{13, 1, 1, 1, {}}, std::vector<uint8_t>{'A', 'B'},
                       {50, 100});
  reference_.draw_text(machine::TextStyle{13, 1, 1, 1, {}}, std::vector<uint8_t>{'E', 'F'},
                       {50, 150});
  // Two blank screens would also compare equal, so the reference must first have drawn something.
  ASSERT_GT(count_not(reference_, 0), 0);
  EXPECT_EQ(first_difference(screen(), reference_), "");
}

TEST_F(FirmwareTest, ProgramFontSetBeforeTheAttributesDrawsItsGlyphs) {
  // Width 8, height 2; glyph 0 a bracket, glyph 1 a short bar.
  static const std::array<std::byte, 6> font{std::byte{8},    std::byte{2},    std::byte{0xFF},
                                             std::byte{0x81}, std::byte{0x18}, std::byte{0x18}};
  // The font's address goes into the same text block that the attributes are written to, so
  // setting the attributes second must leave that word alone.
  platform::set_text_font(font);
  platform::set_text_attributes(0, 2, 3, 4, 2);  // vertical 2, horizontal 3
  EXPECT_NE(firmware_state.blocks.text[6], 0) << "the font address survives the attributes";
  const char glyphs[] = {0, 1};
  platform::draw_text(glyphs, 100, 100, 2);  // glyph 0 is drawn: the zero byte is a character
  reference_.draw_text(machine::TextStyle{4, 3, 2, 2, font}, std::vector<uint8_t>{0, 1},
                       {100, 100});
  ASSERT_GT(count_not(reference_, 0), 0);
  EXPECT_EQ(first_difference(screen(), reference_), "");
  // Glyph 0 has rows 0xFF over 0x81. Magnified, its bottom row fills y 100 and 101, where the
  // first bit covers x 100 to 102 and the clear second bit starts at 103. The top row fills y 102
  // and 103, all of it set.
  EXPECT_EQ(pixel(100, 100), 4);  // bottom row of glyph 0, its left end
  EXPECT_EQ(pixel(103, 100), 0);
  EXPECT_EQ(pixel(103, 103), 4);  // top row, magnified 3 across and 2 up
}

TEST_F(FirmwareTest, ReadsGiveBackWhatWasSet) {
  platform::plot_point(20, 30, 9);
  EXPECT_EQ(platform::read_pixel(20, 30), 9);
  EXPECT_EQ(platform::read_pixel(21, 30), 0);
  platform::set_screen_colour(6);
  EXPECT_EQ(platform::get_screen_colour(), 6);
  platform::set_palette_colour(3, 12);
  EXPECT_EQ(screen().palette()[3], 12);
  platform::set_clipping(1);
  EXPECT_TRUE(screen().clipping());
  platform::set_clipping(0);
  EXPECT_FALSE(screen().clipping());
}

TEST_F(FirmwareTest, BlocksStayMappedWhenTheStateIsReset) {
  platform::set_line_pen(9);
  // Assigning to firmware_state clears the blocks where they stand, so the machine goes on reading
  // the same storage. The pen of 5 set afterwards must therefore reach the line.
  firmware_state = {};
  platform::set_line_pen(5);
  platform::draw_line(10, 60, 20, 60);
  EXPECT_EQ(pixel(15, 60), 5);
  // Binding again maps the same storage to the same places.
  platform::bind_machine(machine());
  platform::fill_box(30, 60, 40, 70, 8);
  EXPECT_EQ(pixel(35, 65), 8);
}

// Two hundred points go in, one for each x, and the line ends at x 63: the buffer takes the first
// 64 and the rest are dropped.
TEST_F(FirmwareTest, PointListLongerThanTheBufferDrawsItsFirstPoints) {
  std::vector<platform::Point> points;
  for (int16_t x = 0; x < 200; ++x) points.push_back({x, 60});
  platform::set_line_pen(3);
  platform::draw_polyline(points);
  EXPECT_EQ(pixel(0, 60), 3);
  EXPECT_EQ(pixel(63, 60), 3);
  EXPECT_EQ(pixel(64, 60), 0);
}

TEST_F(FirmwareTest, ScanPositionStaysWithinAFrame) {
  for (int i = 0; i < 5; ++i) EXPECT_LT(platform::read_scan_position(), machine::SCAN_LINES);
  // The position could stay within range without being asked for, so the count shows that each of
  // the five reads went to the machine.
  EXPECT_EQ(graphics_calls(machine::graphics_functions::READ_SCAN_POSITION), 5u);
}

}  // namespace
