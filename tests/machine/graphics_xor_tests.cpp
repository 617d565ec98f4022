// Exclusive-or colours: every pixel of one shape is inverted exactly once, so the pixels a
// shape drawn in 270 changes are exactly those it paints in a solid colour (a pixel inverted
// twice would be missing), and 256 changes nothing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "graphics_fixture.h"

namespace {

using machine::Graphics;
using machine::Paint;
using machine::Point;

// Each entry pairs a name for failure messages with a callback that draws one figure in whatever
// colour it is handed. shapes() builds the list, and the first test runs every callback three
// times: in a plain colour on a cleared screen to learn which pixels the figure covers, in the
// matching exclusive-or colour over a busy picture, and in 256. Because the geometry is fixed
// inside the callback, the runs differ only in colour and in what was on the screen before.
struct Shape {
  std::string name;
  std::function<void(Graphics&, uint16_t colour)> draw;
};

// The colour passes through whole, so one Solid paint serves both modes: 14 paints, 270 (256 + 14)
// inverts with 14.
Paint colour_paint(uint16_t colour) {
  return Paint{Paint::Kind::Solid, colour, 0};
}

Shape polyline(std::string name, std::vector<Point> points) {
  // The points are captured by copy because the callback runs long after this function's parameter
  // is gone.
  return {std::move(name),
          [points](Graphics& g, uint16_t c) { g.draw_polyline(colour_paint(c), points); }};
}

Shape polygon(std::string name, std::vector<Point> points) {
  return {std::move(name),
          [points](Graphics& g, uint16_t c) { g.fill_polygon(colour_paint(c), points); }};
}

Point at(int x, int y) {
  return Point{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// A small program font: 10 wide (word rows), 3 high, glyph 0 a frame, glyph 1 a bar.
const std::vector<std::byte> WIDE_FONT = [] {
  // Pixels sit at the high end of each word: 0xFFC0 sets bits 15 to 6, all ten columns, and 0x8040
  // only the first and last. Three rows make a glyph.
  std::vector<uint16_t> rows = {0xFFC0, 0x8040, 0xFFC0, 0x0000, 0x3F00, 0x0000};
  std::vector<std::byte> bytes = {std::byte{10}, std::byte{3}};
  for (uint16_t r : rows) {
    // Low byte first, so 0xFFC0 is stored as C0 FF.
    bytes.push_back(std::byte(static_cast<uint8_t>(r & 0xFF)));
    bytes.push_back(std::byte(static_cast<uint8_t>(r >> 8)));
  }
  return bytes;
}();

std::vector<Shape> shapes() {
  std::vector<Shape> all;
  // Lines in every octant and along the axes, from the middle of the screen.
  for (int angle = 0; angle < 360; angle += 15) {
    const double r = angle * 3.14159265358979 / 180.0;
    // Rounded, not truncated, so opposite angles mirror each other: 45 degrees ends at (209, 164).
    const int x = 160 + static_cast<int>(std::lround(70 * std::cos(r)));
    const int y = 125 + static_cast<int>(std::lround(55 * std::sin(r)));
    all.push_back(polyline("line to " + std::to_string(angle), {at(160, 125), at(x, y)}));
  }
  all.push_back(polyline("point", {at(5, 5), at(5, 5)}));
  all.push_back(
      polyline("rectangle outline", {at(20, 50), at(20, 90), at(80, 90), at(80, 50), at(20, 50)}));
  all.push_back(
      polyline("zero-width outline", {at(30, 50), at(30, 90), at(30, 90), at(30, 50), at(30, 50)}));
  all.push_back(polyline("zero-height outline",
                         {at(30, 60), at(30, 60), at(90, 60), at(90, 60), at(30, 60)}));
  all.push_back(polyline("one-pixel outline", {at(9, 9), at(9, 9), at(9, 9), at(9, 9), at(9, 9)}));
  // The same segment is travelled three times, so a later pass must leave alone what an earlier
  // one inverted.
  all.push_back(polyline("back over itself", {at(10, 10), at(200, 70), at(10, 10), at(200, 70)}));
  // The two diagonals meet at (150, 130), a pixel that would cancel out if each stroke inverted
  // it.
  all.push_back(polyline("crossing star",
                         {at(100, 100), at(200, 160), at(100, 160), at(200, 100), at(100, 100)}));
  for (int16_t radius = 1; radius <= 40; ++radius) {
    all.push_back({"circle " + std::to_string(radius), [radius](Graphics& g, uint16_t c) {
                     g.draw_circle(colour_paint(c), false, Point{150, 120}, radius);
                   }});
    all.push_back({"disc " + std::to_string(radius), [radius](Graphics& g, uint16_t c) {
                     g.draw_circle(colour_paint(c), true, Point{150, 120}, radius);
                   }});
  }
  for (auto [rx, ry] :
       {std::pair<int16_t, int16_t>{1, 1}, {5, 5}, {30, 30}, {40, 7}, {3, 50}, {100, 60}}) {
    // The init captures copy the pair's values; C++17 does not let a lambda capture structured
    // bindings by name.
    all.push_back({"ellipse " + std::to_string(rx) + "x" + std::to_string(ry),
                   [rx = rx, ry = ry](Graphics& g, uint16_t c) {
                     g.draw_ellipse(colour_paint(c), Point{160, 125}, rx, ry);
                   }});
  }
  all.push_back(polygon("filled rectangle", {at(10, 10), at(60, 10), at(60, 40), at(10, 40)}));
  all.push_back(
      polygon("rectangle, corners crossed", {at(10, 10), at(60, 40), at(60, 10), at(10, 40)}));
  // It encloses no area but must still paint something, or the painted check in the test fails.
  all.push_back(polygon("zero-width rectangle", {at(70, 10), at(70, 10), at(70, 40), at(70, 40)}));
  all.push_back(polygon("triangle", {at(100, 20), at(180, 60), at(120, 110)}));
  all.push_back(
      polygon("concave", {at(100, 20), at(200, 20), at(150, 50), at(200, 100), at(100, 100)}));
  all.push_back(polygon("bow tie", {at(20, 120), at(90, 180), at(90, 120), at(20, 180)}));
  for (uint16_t scale : {uint16_t{1}, uint16_t{2}}) {
    all.push_back({"built-in text x" + std::to_string(scale), [scale](Graphics& g, uint16_t c) {
                     const std::vector<uint8_t> text = {'H', 'i', '!', 9, 13, 27, '@'};
                     g.draw_text({c, scale, scale, 1, {}}, text, Point{12, 200});
                   }});
    all.push_back({"program font x" + std::to_string(scale), [scale](Graphics& g, uint16_t c) {
                     // These are glyph indices into WIDE_FONT, not character codes.
                     const std::vector<uint8_t> text = {0, 1, 0};
                     g.draw_text({c, scale, scale, 2, WIDE_FONT}, text, Point{150, 30});
                   }});
  }
  all.push_back({"marker", [](Graphics& g, uint16_t c) { g.draw_marker(c, Point{44, 44}); }});
  return all;
}

class ExclusiveOrTest : public GraphicsTest {};

TEST_F(ExclusiveOrTest, EveryShapeInvertsExactlyThePixelsItPaintsSolid) {
  constexpr uint8_t INK = 14;
  for (const Shape& shape : shapes()) {
    SCOPED_TRACE(shape.name);
    // Starting from all zeros, any pixel equal to INK afterwards was painted by this shape.
    std::fill(gfx().video().begin(), gfx().video().end(), uint8_t{0});
    shape.draw(gfx(), INK);
    const auto solid = screen();

    busy_picture();
    // Taken after the busy picture is drawn, since the expected result depends on each old pixel.
    const auto before = screen();
    shape.draw(gfx(), 256 + INK);
    const auto inverted = screen();
    std::size_t painted = 0, wrong = 0;
    for (std::size_t i = 0; i < solid.size(); ++i) {
      const bool paints = solid[i] == INK;
      painted += paints;
      // An old pixel of 5 must become 5 ^ 14 = 11; a second inversion would bring back 5 and count
      // as wrong.
      const uint8_t want = paints ? static_cast<uint8_t>(before[i] ^ INK) : before[i];
      if (inverted[i] != want) ++wrong;
    }
    // Without this, a shape that drew nothing in either mode would pass.
    EXPECT_GT(painted, 0u) << "the shape paints nothing";
    ASSERT_EQ(wrong, 0u) << "pixels not inverted once where painted, or changed elsewhere";

    // Drawn over the inverted picture without a reset: the index is 0, and exclusive-or with 0
    // keeps every pixel.
    shape.draw(gfx(), 256);
    ASSERT_EQ(screen(), inverted) << "colour 256 changed the picture";
  }
}

TEST_F(ExclusiveOrTest, InvertsWithTheColourIndex) {
  busy_picture();
  const uint8_t old = gfx().pixel(44, 44);
  // 263 is 256 + 7, hence the 7 expected below.
  gfx().draw_marker(263, Point{44, 44});
  EXPECT_EQ(gfx().pixel(44, 44), old ^ 7);
}

}  // namespace
