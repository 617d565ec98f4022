// Flood fill, polygons and patterns.
#include "common/canvas_geometry.h"
#include "graphics_fixture.h"

namespace {

class FillTest : public GraphicsTest {
 protected:
  // The pattern index shown at a screen pixel by a pattern loaded as `rows`: row 0 (the top
  // row) on the screen's top line, every fourth line down from there.
  static uint8_t pattern_at(std::array<uint16_t, 4> rows, int x, int y) {
    const uint16_t row = rows[static_cast<std::size_t>((249 - y) % 4)];
    return static_cast<uint8_t>((row >> (12 - 4 * (x % 4))) & 0x0F);
  }
  void outline(uint16_t colour, int x0, int y0, int x1, int y1) {
    const std::vector<Point> points = {{static_cast<int16_t>(x0), static_cast<int16_t>(y0)},
                                       {static_cast<int16_t>(x0), static_cast<int16_t>(y1)},
                                       {static_cast<int16_t>(x1), static_cast<int16_t>(y1)},
                                       {static_cast<int16_t>(x1), static_cast<int16_t>(y0)},
                                       {static_cast<int16_t>(x0), static_cast<int16_t>(y0)}};
    gfx().draw_polyline(solid(colour), points);
  }
};

TEST_F(FillTest, PatternHoldingTheRegionsOwnColourFillsTheWholeRegionAndStops) {
  const std::array<uint16_t, 4> rows = {0x0505, 0x5050, 0x0505, 0x5050};  // 0 and 5
  define_pattern(8, rows);
  outline(3, 40, 60, 200, 180);
  gfx().flood_fill(pattern(8), Point{100, 100});
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 320; ++x) {
      const bool on_outline = (x == 40 || x == 200) && y >= 60 && y <= 180;
      const bool on_outline_row = (y == 60 || y == 180) && x >= 40 && x <= 200;
      const bool inside = x > 40 && x < 200 && y > 60 && y < 180;
      const uint8_t expected = on_outline || on_outline_row ? 3
                               : inside                     ? pattern_at(rows, x, y)
                                                            : 0;
      ASSERT_EQ(gfx().pixel(x, y), expected) << x << ", " << y;
    }
  }
}

TEST_F(FillTest, FillIsFourConnectedAndBoundedByTheOutline) {
  // A diagonal wall: 4-connected fill does not leak through its corners.
  const std::vector<Point> wall = {{0, 0}, {249, 249}};
  gfx().draw_polyline(solid(2), wall);
  gfx().flood_fill(solid(6), Point{200, 10});
  EXPECT_EQ(gfx().pixel(319, 0), 6);
  EXPECT_EQ(gfx().pixel(1, 0), 6);
  EXPECT_EQ(gfx().pixel(0, 1), 0);
  EXPECT_EQ(gfx().pixel(10, 200), 0);
  EXPECT_EQ(count(6) + count(2) + count(0), 320 * 250);
  EXPECT_EQ(count(0), 250 * 249 / 2);  // strictly above the diagonal
}

TEST_F(FillTest, FillWithTheRegionsOwnColourChangesNothing) {
  busy_picture();
  const auto before = screen();
  const uint8_t own = gfx().pixel(77, 88);
  gfx().flood_fill(solid(own), Point{77, 88});
  EXPECT_EQ(screen(), before);
}

TEST_F(FillTest, FillStopsAtTheClipRectangleAndIgnoresSeedsOutsideIt) {
  gfx().set_clip_rectangle(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                           common::CANVAS_TOP);
  gfx().set_clipping(true);
  gfx().flood_fill(solid(4), Point{300, 10});
  EXPECT_EQ(count(4), 0);
  gfx().flood_fill(solid(4), Point{10, 100});
  EXPECT_EQ(count(4), 288 * 208);
  EXPECT_EQ(gfx().pixel(288, 100), 0);
  EXPECT_EQ(gfx().pixel(10, 41), 0);
}

TEST_F(FillTest, PatternPixelsFollowTheScreenSoNeighbouringFillsJoin) {
  const std::array<uint16_t, 4> rows = {0x0123, 0x4567, 0x89AB, 0xCDEF};
  define_pattern(9, rows);
  const std::vector<Point> left = {{3, 5}, {50, 5}, {50, 77}, {3, 77}};
  const std::vector<Point> right = {{51, 5}, {101, 5}, {101, 77}, {51, 77}};
  gfx().fill_polygon(pattern(9), left);
  gfx().fill_polygon(pattern(9), right);
  for (int y = 5; y <= 77; ++y) {
    for (int x = 3; x <= 101; ++x) ASSERT_EQ(gfx().pixel(x, y), pattern_at(rows, x, y));
  }
  // The top line shows the top row, leftmost pixel first.
  gfx().fill_polygon(pattern(9), std::vector<Point>{{0, 246}, {3, 246}, {3, 249}, {0, 249}});
  EXPECT_EQ(gfx().pixel(0, 249), 0x0);
  EXPECT_EQ(gfx().pixel(3, 249), 0x3);
  EXPECT_EQ(gfx().pixel(0, 248), 0x4);
  EXPECT_EQ(gfx().pixel(3, 246), 0xF);
}

// Rectangles in every order of their corners fill exactly the rectangle, edges included.
TEST_F(FillTest, RectangleFillsExactlyItsPixelsInAnyCornerOrder) {
  struct Case {
    std::vector<Point> corners;
    int x0, y0, x1, y1;
  };
  const std::vector<Case> cases = {
      {{{10, 20}, {30, 20}, {30, 40}, {10, 40}}, 10, 20, 30, 40},
      {{{30, 40}, {10, 40}, {10, 20}, {30, 20}}, 10, 20, 30, 40},
      {{{10, 20}, {10, 40}, {30, 40}, {30, 20}}, 10, 20, 30, 40},
      {{{10, 20}, {30, 40}, {30, 20}, {10, 40}}, 10, 20, 30, 40},  // crossed corners
      {{{5, 5}, {6, 5}, {6, 6}, {5, 6}}, 5, 5, 6, 6},              // 2 x 2
      {{{7, 9}, {7, 9}, {7, 9}, {7, 9}}, 7, 9, 7, 9},              // one pixel
      {{{7, 9}, {12, 9}, {12, 9}, {7, 9}}, 7, 9, 12, 9},           // zero height
      {{{-5, -5}, {330, -5}, {330, 260}, {-5, 260}}, 0, 0, 319, 249},
  };
  for (const Case& c : cases) {
    gfx().open();
    gfx().fill_polygon(solid(7), c.corners);
    const int expected = (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1);
    ASSERT_EQ(count(7), expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    EXPECT_EQ(gfx().pixel(c.x0, c.y0), 7);
    EXPECT_EQ(gfx().pixel(c.x1, c.y1), 7);
  }
}

// Short solid runs are written by overlapping stores: every width up to past the longest such
// run fills its pixels and not one beyond either end.
TEST_F(FillTest, BoxesOfEveryShortWidthFillExactlyTheirPixels) {
  for (int16_t width = 1; width <= 10; ++width) {
    gfx().open();
    const int16_t x0 = 13, x1 = static_cast<int16_t>(x0 + width - 1);
    const std::vector<Point> corners = {{x0, 5}, {x1, 5}, {x1, 6}, {x0, 6}};
    gfx().fill_polygon(solid(9), corners);
    ASSERT_EQ(count(9), 2 * width) << "width " << width;
    EXPECT_EQ(gfx().pixel(x0 - 1, 5), 0) << "width " << width;
    EXPECT_EQ(gfx().pixel(x1 + 1, 6), 0) << "width " << width;
  }
}

TEST_F(FillTest, PolygonCoversItsOutlineAndLeavesAConcaveNotchOpen) {
  // A U shape: the notch between its arms stays clear.
  const std::vector<Point> u = {{10, 10}, {100, 10}, {100, 90}, {70, 90},
                                {70, 40}, {40, 40},  {40, 90},  {10, 90}};
  gfx().fill_polygon(solid(1), u);
  EXPECT_EQ(gfx().pixel(55, 60), 0);
  EXPECT_EQ(gfx().pixel(55, 40), 1);
  EXPECT_EQ(gfx().pixel(25, 60), 1);
  EXPECT_EQ(gfx().pixel(85, 89), 1);
  // The outline drawn as a polyline adds nothing to the filled shape.
  std::vector<Point> closed = u;
  closed.push_back(u.front());
  const int filled = count(1);
  gfx().draw_polyline(solid(1), closed);
  EXPECT_EQ(count(1), filled);
}

}  // namespace
