// Pens and the shapes on them, through a real machine: the words each pen writes, when a
// pattern is loaded, and what each helper leaves on the screen.
#include <functional>
#include <set>
#include <vector>

#include "common/canvas_geometry.h"
#include "platform_fixture.h"

namespace {

using machine::Paint;
using machine::graphics_functions::DEFINE_PATTERN;
using machine::graphics_functions::DRAW_POLYLINE;
using platform::AttributeBlocks;
using platform::firmware_state;
using Words = std::array<uint16_t, 5>;

// The colour goes through unchanged, so an exclusive-or colour such as 270 is a solid paint too.
Paint solid(uint16_t colour) {
  return Paint{Paint::Kind::Solid, colour, 0};
}
// Pattern paints name slot 8 and not the colour code. Which pattern shows depends on what was last
// loaded into that slot, so it has to be defined before this paint is used.
Paint slot8() {
  return Paint{Paint::Kind::Pattern, 0, 8};
}

using PenTest = PlatformTest;

// Colours 0 to 15 and 256 to 271 are written as they are, while 16 to 47 become slot 8 with a
// colour word of 0. A pattern fill or circle has 2 as its first word whatever style was asked for,
// but a line has 0. For solid circles the first word is the style itself, 0 for an outline and 1
// for a disc.
TEST_F(PenTest, PensWriteTheWordsOfTheTranslationTable) {
  enum class Kind { Line, Fill, Circle };
  struct Case {
    Kind kind;
    uint16_t colour;
    uint16_t style;
    Words words;
  };
  const Case cases[] = {
      {Kind::Line, 0, 0, {1, 0, 0, 0, 0}},     {Kind::Line, 15, 0, {1, 0, 15, 0, 0}},
      {Kind::Line, 16, 0, {0, 8, 0, 0, 0}},    {Kind::Line, 47, 0, {0, 8, 0, 0, 0}},
      {Kind::Line, 256, 0, {1, 0, 256, 0, 0}}, {Kind::Line, 270, 0, {1, 0, 270, 0, 0}},
      {Kind::Fill, 5, 1, {1, 0, 5, 0, 0}},     {Kind::Fill, 20, 1, {2, 8, 0, 0, 0}},
      {Kind::Fill, 33, 0, {2, 8, 0, 0, 0}},    {Kind::Fill, 271, 1, {1, 0, 271, 0, 0}},
      {Kind::Circle, 4, 0, {0, 0, 4, 0, 0}},   {Kind::Circle, 4, 1, {1, 0, 4, 0, 0}},
      {Kind::Circle, 30, 0, {2, 8, 0, 0, 0}},  {Kind::Circle, 263, 1, {1, 0, 263, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " colour " << c.colour
                                    << " style " << c.style);
    // The remembered pattern outlives a case. Without this reset the code 47 of one line case
    // would still be there in the next, colour 256, which expects 0.
    platform::pen_state = {};
    machine().counts().clear();
    // Stale words everywhere, so a pen that writes only part of its block shows.
    AttributeBlocks& blocks = firmware_state.blocks;
    blocks.line.fill(0xAAAA);
    blocks.fill.fill(0xAAAA);
    blocks.circle.fill(0xAAAA);
    Words written{};
    switch (c.kind) {
      case Kind::Line:
        platform::set_line_pen(c.colour);
        written = blocks.line;
        break;
      case Kind::Fill:
        platform::set_fill_pen(c.colour, c.style);
        written = blocks.fill;
        break;
      case Kind::Circle:
        platform::set_circle_pen(c.colour, c.style);
        written = blocks.circle;
        break;
    }
    EXPECT_EQ(written, c.words);
    // Both ends of the range are patterns, and the cases with colours 16 and 47 stand exactly on
    // them. Solid colours must neither load a pattern nor change the remembered code.
    const bool pattern = c.colour >= 16 && c.colour <= 47;
    EXPECT_EQ(graphics_calls(DEFINE_PATTERN), pattern ? 1u : 0u);
    EXPECT_EQ(platform::pen_state.loaded_pattern, pattern ? c.colour : 0);
  }
}

// There is one slot and one remembered code, not a cache of several. 20, 21, 20 therefore loads
// three times, as 21 has pushed 20 out by the time it comes back.
TEST_F(PenTest, PatternIsLoadedOnlyWhenTheCodeChanges) {
  struct Case {
    std::vector<uint16_t> colours;
    uint64_t loads;
  };
  const Case cases[] = {
      {{20, 20}, 1},
      {{20, 21}, 2},
      {{20, 21, 20}, 3},
      {{20, 5, 270, 20}, 1},  // base and exclusive-or colours leave the slot as it is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "first code " << c.colours.front() << ", " << c.colours.size() << " boxes");
    platform::pen_state = {};
    // The counts belong to the machine, which is the same one for all the cases, so they are
    // cleared to count this case's loads alone.
    machine().counts().clear();
    for (uint16_t colour : c.colours) platform::fill_box(0, 42, 40, 80, colour);
    EXPECT_EQ(graphics_calls(DEFINE_PATTERN), c.loads);
  }
}

// The remembered code is common to all the pens. The first use of 40 loads it and the other three,
// of different kinds, find it in place.
TEST_F(PenTest, LinesFillsAndCirclesShareTheLoadedPattern) {
  platform::set_line_pen(40);
  platform::set_fill_pen(40, 1);
  platform::set_circle_pen(40, 1);
  platform::outline_circle(100, 100, 5, 40);
  EXPECT_EQ(graphics_calls(DEFINE_PATTERN), 1u);
}

TEST_F(PenTest, WithoutAnInstalledLookupPatternsAreBlank) {
  platform::set_pattern_lookup(nullptr);
  platform::fill_box(0, 42, 100, 100, 5);
  platform::fill_box(10, 50, 20, 60, 20);
  // With no lookup the pattern box is still painted, but with index 0: it clears (15, 55) to 0,
  // while (25, 55), outside it, keeps the 5 from the box below.
  EXPECT_EQ(pixel(15, 55), 0);
  EXPECT_EQ(pixel(25, 55), 5);
}

// Each helper against the typed graphics calls it stands for, drawn on a blank reference.
TEST_F(PenTest, HelpersDrawWhatTheirGraphicsCallsDraw) {
  // The draw function goes through the platform binding to the machine's screen, and expected
  // makes the typed calls on reference_. The two pictures must then agree pixel for pixel.
  struct Case {
    const char* name;
    std::function<void()> draw;
    std::function<void(machine::Graphics&)> expected;
    uint16_t pattern;  // 0: solid
  };
  using G = machine::Graphics;
  using P = machine::Point;
  const std::vector<Case> cases = {
      {"draw_line solid",
       [] {
         platform::set_line_pen(4);
         platform::draw_line(10, 50, 60, 80);
       },
       [](G& g) {
         g.draw_polyline(solid(4), std::vector<P>{{10, 50}, {60, 80}});
       },
       0},
      {"draw_line pattern",
       [] {
         platform::set_line_pen(22);
         platform::draw_line(10, 50, 90, 52);
       },
       [](G& g) {
         g.draw_polyline(slot8(), std::vector<P>{{10, 50}, {90, 52}});
       },
       22},
      {"move_to and line_to",
       [] {
         platform::set_line_pen(11);
         platform::move_to(10, 50);
         platform::line_to(40, 50);
         platform::line_to(40, 90);
       },
       [](G& g) {
         // Each line_to draws its own polyline from where the last one ended, so (40, 50) is the
         // end of one and the start of the next.
         g.draw_polyline(solid(11), std::vector<P>{{10, 50}, {40, 50}});
         g.draw_polyline(solid(11), std::vector<P>{{40, 50}, {40, 90}});
       },
       0},
      {"fill_box solid", [] { platform::fill_box(20, 50, 60, 90, 3); },
       [](G& g) {
         // The polygon closes itself, so four corners are enough. The polyline of frame_box does
         // not, and has to name its first corner again as a fifth point.
         g.fill_polygon(solid(3), std::vector<P>{{20, 50}, {60, 50}, {60, 90}, {20, 90}});
       },
       0},
      {"fill_box pattern", [] { platform::fill_box(20, 50, 60, 90, 25); },
       [](G& g) {
         g.fill_polygon(slot8(), std::vector<P>{{20, 50}, {60, 50}, {60, 90}, {20, 90}});
       },
       25},
      {"frame_box", [] { platform::frame_box(20, 50, 60, 90, 270); },
       [](G& g) {
         g.draw_polyline(solid(270),
                         std::vector<P>{{20, 50}, {20, 90}, {60, 90}, {60, 50}, {20, 50}});
       },
       0},
      {"outline_circle solid", [] { platform::outline_circle(100, 120, 15, 12); },
       [](G& g) {
         g.draw_circle(solid(12), false, {100, 120}, 15);
       },
       0},
      {"outline_circle pattern", [] { platform::outline_circle(100, 120, 15, 30); },
       [](G& g) {
         // A pattern outline goes through the ellipse call with both radii equal, where a solid
         // one uses the circle call.
         g.draw_ellipse(slot8(), {100, 120}, 15, 15);
       },
       30},
      {"draw_ellipse, x radius before y radius",
       [] {
         platform::set_line_pen(5);
         platform::draw_ellipse(100, 120, 30, 10);
       },
       [](G& g) {
         g.draw_ellipse(solid(5), {100, 120}, 30, 10);
       },
       0},
      {"fill_disc solid", [] { platform::fill_disc(100, 120, 15, 2); },
       [](G& g) {
         g.draw_circle(solid(2), true, {100, 120}, 15);
       },
       0},
      {"fill_disc pattern", [] { platform::fill_disc(100, 120, 15, 40); },
       [](G& g) {
         // Unlike the outline, a pattern disc stays with the circle call, filled, for both kinds
         // of paint.
         g.draw_circle(slot8(), true, {100, 120}, 15);
       },
       40},
      {"fill_polygon list",
       [] {
         platform::set_fill_pen(7, 1);
         const platform::Point l[] = {{10, 50}, {50, 50}, {50, 60}, {20, 60}, {20, 90}, {10, 90}};
         platform::fill_polygon(l);
       },
       [](G& g) {
         g.fill_polygon(solid(7),
                        std::vector<P>{{10, 50}, {50, 50}, {50, 60}, {20, 60}, {20, 90}, {10, 90}});
       },
       0},
      {"flood_fill",
       [] {
         platform::frame_box(20, 50, 60, 90, 6);
         // The seed (40, 70) lies inside the frame just drawn, whose edges at x 20 and 60 and y 50
         // and 90 hold the colour 5 in.
         platform::set_seed_fill_attributes(1, 0, 5, 0, 0, 0, 0);
         platform::flood_fill(40, 70);
       },
       [](G& g) {
         g.draw_polyline(solid(6),
                         std::vector<P>{{20, 50}, {20, 90}, {60, 90}, {60, 50}, {20, 50}});
         g.flood_fill(solid(5), {40, 70});
       },
       0},
      {"draw_markers",
       [] {
         platform::set_marker_attributes(1, 1, 1, 9, 0, 0);
         platform::draw_markers(70, 70);
       },
       [](G& g) {
         g.draw_marker(9, {70, 70});
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both screens are opened again and the pen state is cleared for each case, so nothing drawn
    // or loaded by the case before can make the two agree or differ.
    platform::open_graphics();
    platform::pen_state = {};
    reference_.open();
    // The reference has no pens to load a pattern for it, so slot 8 is defined by hand from the
    // same lookup before expected paints with it.
    if (c.pattern != 0) reference_.define_pattern(8, test_pattern_lookup(c.pattern));
    c.draw();
    c.expected(reference_);
    ASSERT_GT(count_not(reference_, 0), 0) << "the reference drew nothing";
    EXPECT_EQ(first_difference(screen(), reference_), "");
    if (c.pattern != 0) {
      const std::set<uint8_t> shown(screen().video().begin(), screen().video().end());
      // A shape in one solid colour would show two indices, its own and the background 0. A third
      // can come only from the pattern.
      EXPECT_GE(shown.size(), 3u) << "a pattern shows several indices";
    }
  }
}

TEST_F(PenTest, PlotPointInExclusiveOrTwiceLeavesThePixel) {
  platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP, 3);
  // 270 is 256 + 14, exclusive-or with index 14. Over the 3 it gives 3 ^ 14 = 13, and the second
  // time 13 ^ 14 = 3 again.
  platform::plot_point(100, 100, 270);
  EXPECT_EQ(pixel(100, 100), 3 ^ 14);
  EXPECT_EQ(pixel(101, 100), 3);
  platform::plot_point(100, 100, 270);
  EXPECT_EQ(pixel(100, 100), 3);
}

TEST_F(PenTest, ExclusiveOrShapesDrawnTwiceLeaveTheScreen) {
  platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP, 3);
  platform::fill_box(50, 60, 120, 130, 25);
  // The frame will cross both the plain 3 and the pattern box, so it has to restore mixed pixels
  // and not just one flat colour.
  reference_ = screen();
  platform::frame_box(40, 50, 100, 110, 270);
  EXPECT_NE(first_difference(screen(), reference_), "");
  platform::frame_box(40, 50, 100, 110, 270);
  EXPECT_EQ(first_difference(screen(), reference_), "");
  // 256 is exclusive-or with index 0: nothing changes at all.
  platform::fill_box(30, 45, 200, 200, 256);
  platform::outline_circle(100, 100, 30, 256);
  EXPECT_EQ(first_difference(screen(), reference_), "");
}

TEST_F(PenTest, LineWithEqualEndsIsOnePixel) {
  platform::set_line_pen(9);
  platform::draw_line(50, 60, 50, 60);
  EXPECT_EQ(pixel(50, 60), 9);
  // The count covers the whole screen: the line must not vanish because its length is zero, nor
  // spill onto a neighbour.
  EXPECT_EQ(count_not(screen(), 0), 1);
}

TEST_F(PenTest, CirclesOfRadiusZeroOrLessCallNothing) {
  // Zero and a negative radius are each tried with a solid colour and a pattern, because the two
  // kinds of paint take different paths in outline_circle.
  for (const int16_t radius : {int16_t{0}, int16_t{-3}}) {
    platform::outline_circle(100, 100, radius, 5);
    platform::outline_circle(100, 100, radius, 20);
    platform::fill_disc(100, 100, radius, 5);
    platform::fill_disc(100, 100, radius, 20);
  }
  EXPECT_EQ(all_firmware_calls(), 0u);
  EXPECT_EQ(count_not(screen(), 0), 0);
  // The radius is checked before the pen is set. Otherwise colour 20 would have loaded its pattern
  // and been remembered, though nothing was drawn.
  EXPECT_EQ(platform::pen_state.loaded_pattern, 0);
}

TEST_F(PenTest, PointInBoxCountsEdgesInside) {
  struct Case {
    int16_t x, y, x0, y0, x1, y1;
    int inside;
  };
  // All four edges count as inside: (30, 40) is in the box that ends there, and 31 or 41 is out.
  // The box may lie across zero, and -32768, the lowest value the type holds, must still come out
  // as left of the box.
  const Case cases[] = {
      {10, 20, 10, 20, 30, 40, 1},    {30, 40, 10, 20, 30, 40, 1}, {31, 20, 10, 20, 30, 40, 0},
      {9, 20, 10, 20, 30, 40, 0},     {10, 19, 10, 20, 30, 40, 0}, {30, 41, 10, 20, 30, 40, 0},
      {20, 30, 10, 20, 30, 40, 1},    {-5, 0, -5, -5, 5, 5, 1},    {-6, 0, -5, -5, 5, 5, 0},
      {-32768, 0, 0, 0, 319, 249, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::point_in_box(c.x, c.y, c.x0, c.y0, c.x1, c.y1), c.inside)
        << "(" << c.x << ", " << c.y << ") in (" << c.x0 << ", " << c.y0 << ")-(" << c.x1 << ", "
        << c.y1 << ")";
  }
}

// Cells are 8 wide and 10 high, counted from the bottom left, so column 1 and row 3 start at (8,
// 30). Two characters then take x 8 to 23 and y 30 to 39.
TEST_F(PenTest, CellTextStartsAtItsCellCorner) {
  platform::draw_cell_text(1, 3, "Hi", 14);
  reference_.draw_text(machine::TextStyle{14, 1, 1, 1, {}}, std::vector<uint8_t>{'H', 'i'},
                       {8, 30});
  // The bounds checked at the end would hold for an empty screen too, as the minima start at 1000
  // and the maxima at -1. This line and the comparison after it rule that out.
  ASSERT_GT(count_not(reference_, 0), 0);
  EXPECT_EQ(first_difference(screen(), reference_), "");
  // Every glyph pixel stands inside the two cells that rise from (8, 30).
  int min_x = 1000, min_y = 1000, max_x = -1, max_y = -1;
  for (int y = 0; y < machine::SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < machine::SCREEN_WIDTH; ++x) {
      if (pixel(x, y) == 0) continue;
      EXPECT_EQ(pixel(x, y), 14);
      min_x = std::min(min_x, x), max_x = std::max(max_x, x);
      min_y = std::min(min_y, y), max_y = std::max(max_y, y);
    }
  }
  EXPECT_GE(min_x, 8);
  EXPECT_LE(max_x, 23);
  EXPECT_GE(min_y, 30);
  EXPECT_LE(max_y, 39);
  EXPECT_EQ(firmware_state.blocks.text[4], 1);  // the built-in characters
}

// The wait function takes no arguments and returns nothing, so it finds the machine and leaves
// what it saw through these three.
machine::Machine* waiting_machine = nullptr;
int scan_waits = 0;
uint64_t polylines_at_wait = 0;

// The number of polylines is noted at the moment of the wait. Looking at it after frame_box has
// returned could not tell whether the wait came before the outline or after it.
void record_scan_wait() {
  ++scan_waits;
  polylines_at_wait =
      waiting_machine->counts().firmware(machine::SUBSYSTEM_GRAPHICS, DRAW_POLYLINE);
}

TEST_F(PenTest, FrameBoxWaitsForTheScanBeforeItsOneOutline) {
  waiting_machine = &machine();
  scan_waits = 0;
  // 99 is a count this test never reaches, so the 0 expected later can only have been written by
  // the wait itself.
  polylines_at_wait = 99;
  platform::frame_box(20, 50, 60, 90, 270);  // no wait installed yet
  EXPECT_EQ(scan_waits, 0);

  platform::set_scan_wait(record_scan_wait);
  // The frame drawn without a wait has already counted one polyline. Left in place, it would make
  // the count at the wait 1 instead of 0.
  machine().counts().clear();
  platform::frame_box(20, 50, 60, 90, 270);
  EXPECT_EQ(scan_waits, 1);
  EXPECT_EQ(polylines_at_wait, 0u);
  EXPECT_EQ(graphics_calls(DRAW_POLYLINE), 1u);
  // The wait is taken out again because it reads waiting_machine, which points to the machine of
  // this test alone.
  platform::set_scan_wait(nullptr);
}

TEST_F(PenTest, ClipBoxKeepsCanvasPaintingOffPanelsAndPaletteBar) {
  // Setting the box only stores it. Clipping stays off until clip_on, which is what lets the
  // panels below be painted outside the canvas.
  platform::set_clip_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                         common::CANVAS_TOP);
  EXPECT_FALSE(screen().clipping());
  // Panels are drawn after the clip box is set and before clipping is first switched on.
  platform::fill_box(0, 0, 319, 41, 6);
  EXPECT_EQ(pixel(300, 10), 6);
  // The panel is painted back to 0, so that the scan below can take any other index there as paint
  // that got past the clipping.
  platform::fill_box(0, 0, 319, 41, 0);

  platform::clip_on();
  // The box runs over the canvas at two edges, below y 42 and to the right of x 287. The disc
  // after it does the same with a curved edge, reaching from x 275 to 295 and y 34 to 54.
  platform::fill_box(270, 30, 300, 60, 9);
  platform::fill_disc(285, 44, 10, 12);
  for (int y = 0; y < machine::SCREEN_HEIGHT; ++y) {
    for (int x = 0; x < machine::SCREEN_WIDTH; ++x) {
      if (y < 42 || x > 287) {
        ASSERT_EQ(pixel(x, y), 0) << x << ", " << y;
      }
    }
  }
  // The limits themselves belong to the canvas: row 42 and column 287 are painted, and the first
  // pixels beyond them are not. Both points lie outside the disc, so they show the box's 9.
  EXPECT_EQ(pixel(270, 42), 9);
  EXPECT_EQ(pixel(287, 60), 9);
  EXPECT_EQ(pixel(285, 44), 12);

  platform::clip_off();
  // This box is outside the canvas both ways, to the right of it and below it, so it shows only if
  // clipping is really off.
  platform::fill_box(290, 10, 300, 20, 5);
  EXPECT_EQ(pixel(295, 15), 5);
}

}  // namespace
