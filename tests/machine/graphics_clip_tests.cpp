// Clipping: no primitive writes outside the clip rectangle while clipping is on, nor outside
// video memory whatever its arguments (the sanitizer build catches the latter).
#include <limits>

#include "common/canvas_geometry.h"
#include "graphics_fixture.h"

namespace {

using machine::Graphics;

constexpr int16_t MIN = std::numeric_limits<int16_t>::min();
constexpr int16_t MAX = std::numeric_limits<int16_t>::max();

// Draws random shapes from one generator, with arguments that lean towards the screen's edges and
// the int16 ends. The tests differ in whether clipping is on while the shapes are drawn.
class ClippingTest : public GraphicsTest {
 protected:
  // A coordinate near the screen, at its edges or far off it (the int16 extremes).
  int16_t coordinate(int limit) {
    // One call in six gives each int16 end, one in six a value from -1000 to 999, and half fall
    // near the screen: for a limit of 320, from -40 to 359.
    switch (random_() % 6) {
      case 0:
        return MIN;
      case 1:
        return MAX;
      case 2:
        return static_cast<int16_t>(static_cast<int>(random_() % 2000) - 1000);
      default:
        return static_cast<int16_t>(static_cast<int>(random_() % (limit + 80)) - 40);
    }
  }
  Point point() { return Point{coordinate(320), coordinate(250)}; }
  // Lengths are not negative here: one in five is 32767, the rest 0 to 199.
  int16_t length() { return random_() % 5 == 0 ? MAX : static_cast<int16_t>(random_() % 200); }
  Paint paint() {
    switch (random_() % 3) {
      case 0:
        // Needs pattern 8, so a test must define it before drawing shapes.
        return pattern(8);
      case 1:
        return solid(static_cast<uint16_t>(256 + random_() % 16));
      default:
        return solid(static_cast<uint16_t>(random_() % 16));
    }
  }

  // One primitive chosen at random, with random arguments.
  void draw_random_shape(std::vector<std::byte>& image) {
    const std::vector<uint8_t> text = {'A', 'b', 9, 27, 0, 1};
    // The cells are 8 x 2, two bytes each, and three bytes follow the size: one whole glyph and
    // half of another. Codes such as 'A' are well past that.
    static const std::vector<std::byte> font = {std::byte{8}, std::byte{2}, std::byte{0xFF},
                                                std::byte{0x81}, std::byte{0x18}};
    switch (random_() % 12) {
      case 0: {
        std::vector<Point> points = {point(), point(), point(), point(), point()};
        gfx().draw_polyline(paint(), points);
        break;
      }
      case 1: {
        std::vector<Point> points = {point(), point(), point(), point()};
        gfx().fill_polygon(paint(), points);
        break;
      }
      case 2:
        gfx().flood_fill(paint(), point());
        break;
      case 3:
        gfx().draw_circle(paint(), random_() % 2 == 0, point(), length());
        break;
      case 4:
        gfx().draw_ellipse(paint(), point(), length(), length());
        break;
      case 5: {
        const auto scale = static_cast<uint16_t>(random_() % 7 == 0 ? 0xFFFF : 1 + random_() % 3);
        gfx().draw_text(
            {paint().colour, scale, scale, static_cast<uint16_t>(1 + random_() % 2), font}, text,
            point());
        break;
      }
      case 6:
        gfx().draw_marker(paint().colour, point());
        break;
      case 7:
        gfx().copy_rectangle(coordinate(320), coordinate(250), coordinate(320), coordinate(250),
                             coordinate(320), coordinate(250), random_() % 2 ? 99 : 0);
        break;
      case 8:
        // The image is shared by all the calls, so a save here changes what later restores and
        // overlays draw from.
        gfx().save_image(image, coordinate(320), coordinate(250), coordinate(320), coordinate(250));
        break;
      case 9:
        gfx().restore_image(image, coordinate(320), coordinate(250));
        break;
      case 10:
        gfx().overlay_image(image, coordinate(320), coordinate(250), 0);
        break;
      default:
        gfx().read_pixel(coordinate(320), coordinate(250));
        break;
    }
  }

  // The seed fixes the numbers, but C++ leaves the order in which a call's arguments are evaluated
  // open, so another compiler may build other shapes from them.
  std::mt19937 random_{20240611};
};

TEST_F(ClippingTest, WithClippingOnNothingOutsideTheCanvasChanges) {
  busy_picture();
  define_pattern(8, {0x1234, 0x5678, 0x9ABC, 0xDEF0});
  std::vector<std::byte> image(Graphics::image_bytes(288, 208));
  // Gives restore and overlay a full canvas to draw from before the first random save replaces it.
  gfx().save_image(image, common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                   common::CANVAS_TOP);
  gfx().set_clip_rectangle(287, 249, 0, 42);  // corners in either order
  gfx().set_clipping(true);
  const auto before = screen();
  for (int i = 0; i < 3000; ++i) draw_random_shape(image);
  const auto after = screen();
  int changed_inside = 0;
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 320; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 320 + x;
      // Two comparisons are enough because the canvas touches the left and top edges of the
      // screen.
      const bool inside = x <= 287 && y >= 42;
      if (inside) {
        changed_inside += after[i] != before[i];
      } else {
        ASSERT_EQ(after[i], before[i]) << "pixel " << x << ", " << y << " outside the clip";
      }
    }
  }
  // Without this a device that drew nothing at all would pass.
  EXPECT_GT(changed_inside, 1000);
}

TEST_F(ClippingTest, WithClippingOffAnyArgumentsStayInsideTheScreen) {
  busy_picture();
  define_pattern(8, {0x1234, 0x5678, 0x9ABC, 0xDEF0});
  std::vector<std::byte> image(Graphics::image_bytes(320, 250));
  gfx().save_image(image, 0, 0, 319, 249);
  const auto before = screen();
  // Every pixel may change here, so there is no area to compare; the buffer is sized for the full
  // 320 x 250 screen.
  for (int i = 0; i < 3000; ++i) draw_random_shape(image);
  EXPECT_NE(screen(), before);
}

TEST_F(ClippingTest, ReadPixelOutsideTheScreenIsZero) {
  gfx().video()[0] = 9;
  EXPECT_EQ(gfx().read_pixel(0, 0), 9);
  // Without a check on x, 320, 0 would land on byte 320, which is pixel 0, 1, and -1, 0 on the
  // byte before the picture.
  for (auto [x, y] : {std::pair<int16_t, int16_t>{-1, 0}, {320, 0}, {0, 250}, {MIN, MAX}}) {
    EXPECT_EQ(gfx().read_pixel(x, y), 0) << x << ", " << y;
  }
}

TEST_F(ClippingTest, ClipRectangleWaitsForClippingAndOpenSwitchesItOff) {
  gfx().set_clip_rectangle(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                           common::CANVAS_TOP);
  // 300, 10 is right of the canvas and below it, so this marker disappears as soon as the
  // rectangle takes effect.
  gfx().draw_marker(3, Point{300, 10});
  EXPECT_EQ(gfx().pixel(300, 10), 3) << "setting the rectangle alone must not clip";
  gfx().set_clipping(true);
  gfx().draw_marker(5, Point{300, 11});
  EXPECT_EQ(gfx().pixel(300, 11), 0);
  gfx().open();
  EXPECT_FALSE(gfx().clipping());
  // Opening also clears the picture: the marker drawn before clipping was on is gone.
  EXPECT_EQ(gfx().pixel(300, 10), 0);
}

}  // namespace
