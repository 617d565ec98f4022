// Polys: the panel, boxes and circles dragged on the canvas, outlined or filled.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <string>
#include <utility>

#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "paint/polys.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

// Steps that open Polys from the main panel and then press one shape button. The main panel must
// be showing when they start, and they leave the Polys panel showing, so a press on Filled or Quit
// can follow directly.
std::string polys_with(int shape) {
  return press(core::PANEL_MAIN, MAIN_POLYS) + press(core::PANEL_POLYS, shape);
}

// The corners may come in either order, since each loop sorts its own axis. Corner pixels are
// inserted twice and the set merges them, so a box whose two corners coincide is one pixel, and
// (100, 150)-(112, 138) is 13 + 13 + 11 + 11 = 48.
std::set<Pixel> box_outline(int x0, int y0, int x1, int y1) {
  std::set<Pixel> out;
  for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x) {
    out.insert({x, y0});
    out.insert({x, y1});
  }
  for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) {
    out.insert({x0, y});
    out.insert({x1, y});
  }
  return out;
}

// Both end rows and columns are included: (40, 60)-(70, 100) is 31 x 41 = 1271 pixels.
std::set<Pixel> box_area(int x0, int y0, int x1, int y1) {
  std::set<Pixel> out;
  for (int x = std::min(x0, x1); x <= std::max(x0, x1); ++x)
    for (int y = std::min(y0, y1); y <= std::max(y0, y1); ++y) out.insert({x, y});
  return out;
}

// The four pixels of a pattern row, left to right.
std::array<uint8_t, 4> pattern_row(core::ColourCode code, int row) {
  // The code must be at least FIRST_PATTERN_CODE and the row 0 to 3; neither is checked. The
  // leftmost pixel is in the top four bits, so 0x1234 gives {1, 2, 3, 4}.
  const uint16_t word = core::palette.pattern_table[code - core::FIRST_PATTERN_CODE][row];
  return {static_cast<uint8_t>(word >> 12), static_cast<uint8_t>((word >> 8) & 15),
          static_cast<uint8_t>((word >> 4) & 15), static_cast<uint8_t>(word & 15)};
}

class PolysTest : public ProgramTest {
 protected:
  // For a run to match a whole pattern row, x must be a multiple of 4, because the pattern repeats
  // every four columns counted from column 0. Any other x gives the row rotated.
  std::array<uint8_t, 4> run_at(int x, int y) const {
    return {pixel(x, y), pixel(x + 1, y), pixel(x + 2, y), pixel(x + 3, y)};
  }
  // The four rows starting at x (a multiple of 4), y .. y + 3 are the pattern's four rows.
  void expect_pattern_block(core::ColourCode code, int x, int y) const {
    // Rows are compared without their order, so the block may start at any row of the pattern.
    // Multisets rather than sets make a repeated row count as often as the pattern holds it.
    std::multiset<std::array<uint8_t, 4>> want, seen;
    for (int r = 0; r < 4; ++r) {
      want.insert(pattern_row(code, r));
      seen.insert(run_at(x, y + r));
    }
    EXPECT_EQ(seen, want) << "block at " << x << "," << y;
  }
};

// One drag and the exact pixels it should leave, so a case states its whole expected picture and
// not just samples of it.
struct BoxCase {
  const char* name;
  std::string script;
  std::set<Pixel> expected;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BoxCase.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BoxCase& c, std::ostream* os) {
  *os << c.name;
}

class BoxDrag : public PolysTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxDrag, PaintsTheShapeLastShownAndNothingElse) {
  run_program(GetParam().script);
  // Comparing whole sets catches stray pixels as well as missing ones. The set holds positions
  // only, so the loop below checks the colour separately, stopping at the first wrong pixel.
  EXPECT_EQ(painted(), GetParam().expected);
  for (const Pixel& p : GetParam().expected) ASSERT_EQ(pixel(p.first, p.second), 1);
}

// A square's side is the shorter of the two distances dragged, and each axis keeps its own
// direction. From (100, 150) to (88, 180) is 12 left and 30 up, so the side is 12 and the far
// corner (88, 162). A plain click has distance 0 and leaves one pixel.
INSTANTIATE_TEST_SUITE_P(
    Polys, BoxDrag,
    ::testing::Values(
        // 30 right and 12 down: the far corner is (ax + 12, ay - 12).
        BoxCase{"square_30_right_12_down", polys_with(POLYS_SQUARE) + drag(100, 150, 130, 138),
                box_outline(100, 150, 112, 138)},
        BoxCase{"square_12_left_30_up", polys_with(POLYS_SQUARE) + drag(100, 150, 88, 180),
                box_outline(100, 150, 88, 162)},
        BoxCase{"oblong_follows_the_pointer", polys_with(POLYS_OBLONG) + drag(100, 150, 130, 138),
                box_outline(100, 150, 130, 138)},
        // The outline wanders; only the last one shown is drawn.
        BoxCase{"outlines_leave_no_trace",
                polys_with(POLYS_OBLONG) + press_at(60, 80) + hold_at(200, 220) + hold_at(20, 50) +
                    hold_at(150, 130) + release(),
                box_outline(60, 80, 150, 130)},
        BoxCase{"square_click_is_one_pixel",
                polys_with(POLYS_SQUARE) + "click 70 90\nwait 120\n",
                {{70, 90}}},
        BoxCase{"oblong_click_is_one_pixel",
                polys_with(POLYS_OBLONG) + "click 70 90\nwait 120\n",
                {{70, 90}}},
        BoxCase{"filled_oblong",
                polys_with(POLYS_OBLONG) + press(core::PANEL_POLYS, POLYS_FILLED) +
                    drag(40, 60, 70, 100),
                box_area(40, 60, 70, 100)},
        BoxCase{"filled_square",
                polys_with(POLYS_SQUARE) + press(core::PANEL_POLYS, POLYS_FILLED) +
                    drag(40, 100, 80, 90),
                box_area(40, 100, 50, 90)},
        // The shape stays after Quit while Polys is the tool.
        BoxCase{"after_quit",
                polys_with(POLYS_SQUARE) + press(core::PANEL_POLYS, POLYS_QUIT) +
                    drag(100, 150, 130, 138),
                box_outline(100, 150, 112, 138)}),
    CaseName());

// The first hold, 10 right and 40 up, must leave nothing behind. The last is 20 right of the
// centre, so the ring spans 100 ± 20 across and 150 ± 20 up.
TEST_F(PolysTest, CircleRadiusIsTheHorizontalDistanceOnly) {
  run_program(polys_with(POLYS_CIRCLE) + press_at(100, 150) + hold_at(110, 190) +
              hold_at(120, 150) + release());
  const std::set<Pixel> ring = painted();
  ASSERT_FALSE(ring.empty());
  const auto [x0, y0, x1, y1] = bounds_of(ring);
  EXPECT_EQ(x0, 80);
  EXPECT_EQ(x1, 120);
  EXPECT_EQ(y0, 130);
  EXPECT_EQ(y1, 170);
  EXPECT_EQ(pixel(100, 150), 0);  // an outline, not a disc
  EXPECT_EQ(pixel(120, 150), 1);
  EXPECT_EQ(pixel(100, 170), 1);
}

TEST_F(PolysTest, CircleDraggedStraightUpOrClickedDrawsNothing) {
  // Both holds keep x at 100, so the radius stays 0 however far the pointer moves in y. Unlike the
  // square and oblong, a circle of no size does not leave even one pixel.
  run_program(polys_with(POLYS_CIRCLE) + press_at(100, 150) + hold_at(100, 200) + hold_at(100, 60) +
              release() + "click 200 100\nwait 120\n");
  EXPECT_TRUE(painted().empty());
}

// Dragged to the left, so the radius must be the distance without its sign: 10. The last two
// checks look one pixel beyond the rim.
TEST_F(PolysTest, FilledCircleIsADisc) {
  run_program(polys_with(POLYS_CIRCLE) + press(core::PANEL_POLYS, POLYS_FILLED) +
              drag(100, 150, 90, 150));
  EXPECT_EQ(pixel(100, 150), 1);
  EXPECT_EQ(pixel(90, 150), 1);
  EXPECT_EQ(pixel(110, 150), 1);
  EXPECT_EQ(pixel(100, 160), 1);
  EXPECT_EQ(pixel(100, 161), 0);
  EXPECT_EQ(pixel(111, 150), 0);
}

// Centre (20, 60) with radius 40 would reach x -20 and y 20, past the left edge and below the
// canvas's bottom row, 42. The painted edge pixels show that the disc is clipped and not dropped.
TEST_F(PolysTest, CircleReachingPastTheEdgeIsCutOffThere) {
  run_program(polys_with(POLYS_CIRCLE) + press(core::PANEL_POLYS, POLYS_FILLED) +
              drag(20, 60, 60, 60));
  EXPECT_EQ(pixel(0, 60), 1);
  EXPECT_EQ(pixel(20, 42), 1);
  // The panel rows below the canvas keep their colours.
  EXPECT_EQ(count_pixels(0, 0, 319, 41, 1), 0);
}

TEST_F(PolysTest, GridPutsCornersCentreAndRadiusOnMultiplesOfEight) {
  // Snapped from the canvas's lower-left corner: 53 -> 48, 101 -> 98, 133 -> 128, 157 -> 154.
  core::input.grid_option = 1;
  // In y the steps count from row 42: 101 is 59 above it, which rounds down to 56 and gives 98;
  // 157 is 115 above, which becomes 112 and gives 154.
  run_program(polys_with(POLYS_OBLONG) + drag(53, 101, 133, 157));
  EXPECT_EQ(painted(), box_outline(48, 98, 128, 154));

  // Centre (48, 98); the pointer at x 77 snaps to 72, so the radius is 24.
  restart();
  core::input.grid_option = 1;
  run_program(polys_with(POLYS_CIRCLE) + drag(53, 101, 77, 130));
  const std::set<Pixel> ring = painted();
  ASSERT_FALSE(ring.empty());
  const auto [x0, y0, x1, y1] = bounds_of(ring);
  // The raw distance 77 - 53 is 24 as well, so it is the position of these bounds that shows the
  // centre was snapped. A snapped centre with an unsnapped pointer would give a radius of 29.
  EXPECT_EQ(x0, 24);
  EXPECT_EQ(x1, 72);
  EXPECT_EQ(y0, 74);
  EXPECT_EQ(y1, 122);
}

// Oblong with Filled off is the starting choice, which the Filled cases below rely on. Polys
// becomes the tool as soon as its panel opens, before any shape is pressed.
TEST_F(PolysTest, OpeningShowsTheShapeAndMakesPolysTheTool) {
  run_program(press(core::PANEL_MAIN, MAIN_POLYS) + "wait 60\n");
  EXPECT_EQ(core::panels.current_panel, core::PANEL_POLYS);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_POLYS);
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_OBLONG));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_SQUARE));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_CIRCLE));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_FILLED));
}

// Pressing the current shape again must not clear its mark, as a second press on Filled does. The
// keys then go to Circle and back, so the mark has to follow keys as well as clicks.
TEST_F(PolysTest, ShapeChoiceMovesTheMarkAndTheSameShapeKeepsIt) {
  run_program(polys_with(POLYS_CIRCLE) + press(core::PANEL_POLYS, POLYS_SQUARE) +
              press(core::PANEL_POLYS, POLYS_SQUARE) + "type c\nwait 60\ntype s\nwait 60\n");
  EXPECT_EQ(paint::polys.poly_shape, paint::POLY_SQUARE);
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_SQUARE));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_OBLONG));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_CIRCLE));
}

struct FilledToggle {
  const char* name;
  std::string presses;
  uint8_t filled;
};
void PrintTo(const FilledToggle& c, std::ostream* os) {
  *os << c.name;
}

class FilledToggles : public PolysTest, public ::testing::WithParamInterface<FilledToggle> {};

// The flag and the mark on the panel are checked separately, since either could change without the
// other.
TEST_P(FilledToggles, MarkMatchesTheFlag) {
  run_program(press(core::PANEL_MAIN, MAIN_POLYS) + GetParam().presses);
  EXPECT_EQ(paint::polys.poly_filled, GetParam().filled);
  if (GetParam().filled) {
    EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_FILLED));
  } else {
    EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_FILLED));
  }
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_OBLONG));  // the shape is not touched
}

// Filled starts off and each press flips it, so an odd number of presses leaves it on. The key
// works in both cases, f and F.
INSTANTIATE_TEST_SUITE_P(
    Polys, FilledToggles,
    ::testing::Values(
        FilledToggle{"once", press(core::PANEL_POLYS, POLYS_FILLED), 1},
        FilledToggle{
            "twice",
            press(core::PANEL_POLYS, POLYS_FILLED) + press(core::PANEL_POLYS, POLYS_FILLED), 0},
        FilledToggle{"by_key_twice", "type f\nwait 60\ntype F\nwait 60\n", 0},
        FilledToggle{"by_key_three_times", "type f\nwait 60\ntype f\nwait 60\ntype f\n", 1}),
    CaseName());

// Quit must keep both shape and fill, and the reopened panel must draw its marks from them and not
// from the starting choice.
TEST_F(PolysTest, ReopenedPanelShowsTheKeptChoice) {
  run_program(polys_with(POLYS_CIRCLE) + press(core::PANEL_POLYS, POLYS_FILLED) +
              "type q\nwait 60\n" + press(core::PANEL_MAIN, MAIN_POLYS));
  EXPECT_EQ(core::panels.current_panel, core::PANEL_POLYS);
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_CIRCLE));
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_FILLED));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_OBLONG));
}

TEST_F(PolysTest, QuitBringsBackTheMainPanelWithPolysMarked) {
  run_program(press(core::PANEL_MAIN, MAIN_POLYS) + press(core::PANEL_POLYS, POLYS_QUIT));
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_POLYS);
  EXPECT_TRUE(marked(core::PANEL_MAIN, MAIN_POLYS));
  EXPECT_TRUE(unmarked(core::PANEL_MAIN, MAIN_DRAW));
}

// The canvas was blank before the drag, so undoing it leaves nothing painted. Escape must not
// close the panel too.
TEST_F(PolysTest, EscapeOnThePanelUndoesTheLastShape) {
  run_program(polys_with(POLYS_OBLONG) + drag(40, 60, 70, 100) + "type \\e\nwait 60\n");
  EXPECT_TRUE(painted().empty());
  EXPECT_EQ(core::panels.current_panel, core::PANEL_POLYS);
}

// Pattern 34 from page 1 of the palette bar: four different rows, none of colour 0.
constexpr core::ColourCode PATTERN = 34;
// The first click turns the bar to page 1, so it must be on page 0 beforehand. The second hits the
// leftmost column in row (227 - 77) / 15 = 10; that column starts at code 24, which makes 34.
std::string choose_pattern_34() {
  return "click 300 60\nwait 60\nclick 297 227\nwait 60\n";
}

TEST_F(PolysTest, FilledShapeInAPatternIsFilledWithThePattern) {
  run_program(choose_pattern_34() + polys_with(POLYS_OBLONG) +
              press(core::PANEL_POLYS, POLYS_FILLED) + drag(40, 60, 79, 99));
  // Stops here if the pick missed its cell, as the comparisons below would then be against the
  // wrong pattern.
  ASSERT_EQ(core::palette.palette_selection, PATTERN);
  EXPECT_EQ(painted(), box_area(40, 60, 79, 99));
  // The box is 40 x 40 and starts on a multiple of 4, so it divides exactly into 100 blocks with
  // no partial ones at the edges.
  for (int x = 40; x <= 76; x += 4)
    for (int y = 60; y <= 96; y += 4) expect_pattern_block(PATTERN, x, y);
}

TEST_F(PolysTest, OutlinedShapeInAPatternIsDrawnWithThePatternPen) {
  run_program(choose_pattern_34() + polys_with(POLYS_OBLONG) + drag(40, 60, 79, 99));
  EXPECT_EQ(painted(), box_outline(40, 60, 79, 99));
  // Along the top and bottom edges each group of four is a row of the pattern.
  std::set<std::array<uint8_t, 4>> rows;
  // A set of all four rows is enough, because the test does not fix which pattern row falls on y
  // 60 or y 99.
  for (int r = 0; r < 4; ++r) rows.insert(pattern_row(PATTERN, r));
  for (int x = 40; x <= 76; x += 4) {
    EXPECT_TRUE(rows.count(run_at(x, 60))) << x;
    EXPECT_TRUE(rows.count(run_at(x, 99))) << x;
  }
  // The sides repeat every four pixels, as the pattern does.
  for (int y = 60; y + 4 <= 99; ++y) EXPECT_EQ(pixel(40, y), pixel(40, y + 4)) << y;
}

}  // namespace
