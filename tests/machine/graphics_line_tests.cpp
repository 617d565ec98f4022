// Lines, circles, the palette and patterns of the graphics device.
#include <cstdlib>

#include "graphics_fixture.h"

namespace {

// Draws lines, circles, ellipses and a marker on the fixture's graphics device, then reads the
// screen back to check where the pixels landed. Shapes that share a screen are drawn in different
// colour indices, so count() of one index measures one shape, while pixel() pins single places.
// Expected counts assume a screen that starts at index 0, which open() restores between shapes and
// the last test checks.
class LineTest : public GraphicsTest {};

TEST_F(LineTest, EqualEndPointsDrawExactlyOnePixel) {
  gfx().draw_polyline(solid(5), std::vector<Point>{{17, 23}, {17, 23}});
  EXPECT_EQ(count(5), 1);
  EXPECT_EQ(gfx().pixel(17, 23), 5);
}

TEST_F(LineTest, BresenhamLinesIncludeBothEndsAndOnePixelPerStep) {
  const std::vector<std::pair<Point, Point>> lines = {
      {{10, 10}, {90, 30}}, {{90, 30}, {10, 10}}, {{10, 10}, {30, 90}}, {{30, 90}, {10, 10}},
      {{50, 50}, {0, 60}},  {{50, 50}, {60, 0}},  {{5, 5}, {105, 5}},   {{5, 5}, {5, 105}},
      {{0, 0}, {100, 100}}, {{100, 0}, {0, 100}},
  };
  for (const auto& [a, b] : lines) {
    // Clears the previous line, since count(3) below covers the whole screen.
    gfx().open();
    gfx().draw_polyline(solid(3), std::vector<Point>{a, b});
    SCOPED_TRACE(testing::Message() << a.x << "," << a.y << " to " << b.x << "," << b.y);
    EXPECT_EQ(gfx().pixel(a.x, a.y), 3);
    EXPECT_EQ(gfx().pixel(b.x, b.y), 3);
    // The longer axis sets the number of steps, and the start pixel adds one: (10,10) to (90,30)
    // gives max(80, 20) + 1 = 81.
    EXPECT_EQ(count(3), std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) + 1);
  }
}

TEST_F(LineTest, ShallowLineStepsAtTheBresenhamPixels) {
  gfx().draw_polyline(solid(1), std::vector<Point>{{0, 0}, {5, 2}});
  // The pixel nearest the true line in every column: y = 0, 0.4, 0.8, 1.2, 1.6, 2.
  for (auto [x, y] : {std::pair{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}}) {
    EXPECT_EQ(gfx().pixel(x, y), 1) << x << ", " << y;
  }
}

TEST_F(LineTest, CircleTouchesItsRadiusOnBothAxesAndDiscCoversTheOutline) {
  gfx().draw_circle(solid(2), false, Point{100, 100}, 20);
  for (auto [x, y] : {std::pair{120, 100}, {80, 100}, {100, 120}, {100, 80}}) {
    EXPECT_EQ(gfx().pixel(x, y), 2) << x << ", " << y;
  }
  EXPECT_EQ(gfx().pixel(100, 100), 0);
  EXPECT_EQ(gfx().pixel(121, 100), 0);
  // Taken before the disc is drawn, because the disc overwrites these pixels and leaves count(2)
  // at 0.
  const int outline = count(2);
  gfx().draw_circle(solid(4), true, Point{100, 100}, 20);
  EXPECT_EQ(count(2), 0) << "the disc covers every outline pixel";
  EXPECT_GT(count(4), outline);
  EXPECT_EQ(gfx().pixel(121, 100), 0);
  EXPECT_EQ(gfx().pixel(100, 100), 4);
}

TEST_F(LineTest, RadiusZeroOrNegativeDrawsNothing) {
  gfx().draw_circle(solid(2), false, Point{100, 100}, 0);
  gfx().draw_circle(solid(2), true, Point{100, 100}, -5);
  gfx().draw_ellipse(solid(2), Point{100, 100}, 0, 0);
  EXPECT_EQ(count(2), 0);
}

TEST_F(LineTest, EllipseOutlineCanShowAPattern) {
  // The same digit throughout makes the pattern colour 7 at every position, so the checks don't
  // depend on how the pattern is aligned to the screen.
  define_pattern(8, {0x7777, 0x7777, 0x7777, 0x7777});
  gfx().draw_ellipse(pattern(8), Point{150, 120}, 30, 10);
  EXPECT_EQ(gfx().pixel(180, 120), 7);
  EXPECT_EQ(gfx().pixel(120, 120), 7);
  EXPECT_EQ(gfx().pixel(150, 130), 7);
  EXPECT_EQ(gfx().pixel(150, 110), 7);
  EXPECT_EQ(gfx().pixel(150, 120), 0);
}

TEST_F(LineTest, OpenResetsScreenAndPaletteAndPaletteEntriesMapToHardwareColours) {
  gfx().set_palette_entry(3, 12);
  gfx().set_palette_entry(16, 1);  // no such entry: ignored
  EXPECT_EQ(gfx().palette()[3], 12);
  gfx().draw_marker(9, Point{1, 1});
  gfx().open();
  for (uint16_t i = 0; i < 16; ++i) EXPECT_EQ(gfx().palette()[i], i);
  EXPECT_EQ(count(0), 320 * 250);
}

}  // namespace
