// Saved images, the exchange of restore_image, overlays and rectangle copies.
#include "common/canvas_geometry.h"
#include "graphics_fixture.h"

namespace {

using machine::Graphics;
using machine::IMAGE_HEADER_BYTES;

// Checks the packed image format and the calls that move blocks of pixels. save_image packs a
// screen rectangle into a caller's buffer behind a header; restore_image swaps that buffer with
// the screen, while overlay_image draws it except where a pixel equals the key. copy_rectangle
// works from screen to screen with a key of its own. The buffer has to be sized with image_bytes
// before a save, and the header written there is what the later calls go by.
class ImageTest : public GraphicsTest {};

TEST_F(ImageTest, CanvasImageHasTheDocumentedSizeAndHeader) {
  // Four bits a pixel make 288 * 208 / 2 = 29952 bytes, and the header adds 16.
  EXPECT_EQ(Graphics::image_bytes(288, 208), 29968u);
  std::vector<std::byte> image(29968);
  ASSERT_TRUE(gfx().save_image(image, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                               common::CANVAS_RIGHT, common::CANVAS_TOP));
  // Bytes 2 and 3 hold the width, low byte first: 288 is 0x0120, so 0x20 and then 0x01. The height
  // starts at byte 4.
  EXPECT_EQ(image[2], std::byte{288 & 0xFF});
  EXPECT_EQ(image[3], std::byte{288 >> 8});
  EXPECT_EQ(image[4], std::byte{208});
  std::vector<std::byte> small(29967, std::byte{0xAB});
  EXPECT_FALSE(gfx().save_image(small, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                                common::CANVAS_RIGHT, common::CANVAS_TOP));
  EXPECT_EQ(small[0], std::byte{0xAB}) << "a refused save writes nothing";
}

TEST_F(ImageTest, PixelsAreFourBitBlocksTopRowFirst) {
  busy_picture();
  std::vector<std::byte> image(Graphics::image_bytes(288, 208));
  ASSERT_TRUE(gfx().save_image(image, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                               common::CANVAS_RIGHT, common::CANVAS_TOP));
  // Pixel (x, y) of the image lies in word (H - 1 - y) * W / 4 + x / 4, bits (3 - x % 4) * 4.
  for (int y = 0; y < 208; y += 13) {
    // A step of 7 shares no factor with 4, so the samples fall on all four nibble positions of a
    // word.
    for (int x = 0; x < 288; x += 7) {
      const std::size_t word = IMAGE_HEADER_BYTES + 2 * ((207 - y) * 72 + x / 4);
      const unsigned value =
          std::to_integer<unsigned>(image[word]) | std::to_integer<unsigned>(image[word + 1]) << 8;
      ASSERT_EQ((value >> ((3 - x % 4) * 4)) & 0x0F, gfx().pixel(x, y + 42)) << x << ", " << y;
    }
  }
}

// Every pixel, whatever the rectangle: rows packed eight pixels at a time, an odd number of
// words a row, columns off the screen (read as 0).
TEST_F(ImageTest, EveryPixelOfASavedImageIsInItsNibble) {
  busy_picture(3);
  struct Area {
    int16_t x0, y0, x1, y1;
  };
  for (const Area a :
       {Area{common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP},
        Area{3, 10, 14, 20}, Area{1, 0, 318, 0}, Area{317, 3, 330, 5}, Area{-5, 100, 10, 104}}) {
    SCOPED_TRACE(testing::Message() << a.x0 << ", " << a.y0 << " to " << a.x1 << ", " << a.y1);
    // Rows are whole words, so the width is rounded up to a multiple of 4. Columns 1 to 318 are
    // 318 pixels and become 320; the two extra columns hold what lies to the right, x = 319 and
    // then x = 320, which is off the screen and reads 0. Columns 3 to 14 give 12 pixels, an odd
    // three words.
    const int width = (a.x1 - a.x0 + 1 + 3) / 4 * 4;
    const int height = a.y1 - a.y0 + 1;
    std::vector<std::byte> image(Graphics::image_bytes(width, height));
    ASSERT_TRUE(gfx().save_image(image, a.x0, a.y0, a.x1, a.y1));
    for (int row = 0; row < height; ++row) {
      for (int column = 0; column < width; ++column) {
        const std::size_t word = IMAGE_HEADER_BYTES + 2 * (row * width / 4 + column / 4);
        const unsigned value = std::to_integer<unsigned>(image[word]) |
                               std::to_integer<unsigned>(image[word + 1]) << 8;
        const int x = a.x0 + column;
        const int y = a.y1 - row;
        // Only x needs a bounds check, as the areas above all lie within the screen's lines.
        const unsigned expected = x >= 0 && x < 320 ? gfx().pixel(x, y) : 0;
        ASSERT_EQ((value >> ((3 - column % 4) * 4)) & 0x0F, expected) << x << ", " << y;
      }
    }
  }
}

TEST_F(ImageTest, NibblesWrittenIntoTheBufferShowAfterRestore) {
  std::vector<std::byte> image(Graphics::image_bytes(288, 208));
  ASSERT_TRUE(gfx().save_image(image, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                               common::CANVAS_RIGHT, common::CANVAS_TOP));
  image[IMAGE_HEADER_BYTES] = std::byte{0x34};      // low byte: nibbles 3 and 4
  image[IMAGE_HEADER_BYTES + 1] = std::byte{0x12};  // high byte: nibbles 1 and 2
  gfx().restore_image(image, 0, 42);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(gfx().pixel(x, 249), x + 1);
  EXPECT_EQ(gfx().pixel(4, 249), 0);
}

TEST_F(ImageTest, RestoreExchangesSoTwiceLeavesScreenAndBufferAsTheyWere) {
  busy_picture(7);
  std::vector<std::byte> image(Graphics::image_bytes(288, 208));
  ASSERT_TRUE(gfx().save_image(image, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                               common::CANVAS_RIGHT, common::CANVAS_TOP));
  const auto saved_screen = screen();
  // A second seed makes the screen differ from the saved image, so that the exchange is visible in
  // both directions.
  busy_picture(8);
  const auto changed_screen = screen();
  const auto saved_image = image;
  gfx().restore_image(image, 0, 42);
  for (int y = 42; y < 250; ++y) {
    for (int x = 0; x < 288; ++x) ASSERT_EQ(gfx().pixel(x, y), saved_screen[y * 320 + x]);
  }
  EXPECT_EQ(gfx().pixel(300, 100), changed_screen[100 * 320 + 300]) << "outside the image";
  EXPECT_NE(image, saved_image) << "the buffer took what the screen showed";
  gfx().restore_image(image, 0, 42);
  EXPECT_EQ(screen(), changed_screen);
  EXPECT_EQ(image, saved_image);
}

TEST_F(ImageTest, HeaderThatDoesNotFitTheBufferDoesNothing) {
  busy_picture();
  std::vector<std::byte> image(Graphics::image_bytes(8, 8));
  ASSERT_TRUE(gfx().save_image(image, 0, 0, 7, 7));
  // Nine rows of 8 pixels need 16 + 36 = 52 bytes, but the buffer has 48.
  image[4] = std::byte{9};  // nine rows claimed, eight held
  const auto before = screen();
  gfx().restore_image(image, 100, 100);
  // Key 99 matches no 4-bit pixel, so an overlay that went ahead would not be hidden by skipped
  // pixels.
  gfx().overlay_image(image, 100, 100, 99);
  EXPECT_EQ(screen(), before);
}

TEST_F(ImageTest, OverlayLeavesTheScreenUnderKeyPixels) {
  // A polygon of zero height still fills its one line, here pixels 0 to 3.
  gfx().fill_polygon(solid(5), std::vector<Point>{{0, 0}, {3, 0}, {3, 0}, {0, 0}});
  gfx().draw_marker(0, Point{1, 0});
  std::vector<std::byte> image(Graphics::image_bytes(4, 1));
  ASSERT_TRUE(gfx().save_image(image, 0, 0, 3, 0));  // 5 0 5 5
  gfx().fill_polygon(solid(9), std::vector<Point>{{10, 10}, {13, 10}, {13, 10}, {10, 10}});
  gfx().overlay_image(image, 10, 10, 0);
  EXPECT_EQ(gfx().pixel(10, 10), 5);
  EXPECT_EQ(gfx().pixel(11, 10), 9);
  EXPECT_EQ(gfx().pixel(12, 10), 5);
}

TEST_F(ImageTest, CopyRectangleKeyZeroSkipsZeroAndNinetyNineCopiesAll) {
  for (uint16_t key : {uint16_t{0}, uint16_t{99}}) {
    // Each key starts from a cleared screen, so source pixel (1, 0), which is not drawn, is 0 and
    // tells the two keys apart.
    gfx().open();
    gfx().draw_marker(4, Point{0, 0});  // source row: 4 0 6
    gfx().draw_marker(6, Point{2, 0});
    gfx().fill_polygon(solid(9), std::vector<Point>{{50, 50}, {52, 50}, {52, 50}, {50, 50}});
    gfx().copy_rectangle(0, 0, 2, 0, 50, 50, key);
    EXPECT_EQ(gfx().pixel(50, 50), 4);
    EXPECT_EQ(gfx().pixel(51, 50), key == 0 ? 9 : 0) << "key " << key;
    EXPECT_EQ(gfx().pixel(52, 50), 6);
  }
}

TEST_F(ImageTest, OverlappingCopyReadsTheWholeSourceFirst) {
  // The colours run from 1 to 15 and neighbours differ, so a pixel copied from the wrong column
  // shows up.
  for (int x = 0; x < 20; ++x)
    gfx().draw_marker(static_cast<uint16_t>(x % 15 + 1), Point{static_cast<int16_t>(x), 3});
  const auto before = screen();
  // Copying in place from left to right would spread pixel 0 along the whole row. The copy back to
  // the left catches the opposite order in the same way.
  gfx().copy_rectangle(0, 3, 19, 3, 1, 3, 99);  // one to the right, over itself
  for (int x = 1; x <= 20; ++x) EXPECT_EQ(gfx().pixel(x, 3), before[3 * 320 + x - 1]) << x;
  gfx().copy_rectangle(1, 3, 20, 3, 0, 3, 99);  // and back
  for (int x = 0; x < 20; ++x) EXPECT_EQ(gfx().pixel(x, 3), before[3 * 320 + x]) << x;
}

TEST_F(ImageTest, CopyFromOffTheScreenLeavesTheDestinationAlone) {
  busy_picture();
  const auto before = screen();
  // Unlike save_image, which reads columns off the screen as 0, a copy must not bring such zeros
  // along. Key 99 would let them through, and they would show against the busy picture.
  gfx().copy_rectangle(-10, -10, -1, -1, 100, 100, 99);
  EXPECT_EQ(screen(), before);
}

}  // namespace
