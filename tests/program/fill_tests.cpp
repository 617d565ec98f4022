// Fill: one flood of the palette selection per press, inside the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <ostream>
#include <set>
#include <string>

#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/fill.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

using machine::graphics_functions::DEFINE_PATTERN;
using machine::graphics_functions::FLOOD_FILL;

// Canvas columns run from 0 to 287 and rows from 42 to 249, so the product is 59904.
constexpr int CANVAS_PIXELS = 288 * 208;

// Returns script text only; nothing is pressed until run_program() plays the joined string, so its
// place in the string is its place in time.
std::string fill_tool() {
  return press(core::PANEL_MAIN, MAIN_FILL);
}

class FillTest : public ProgramTest {
 protected:
  // Reads a running count of firmware calls, so a test that wants only its own calls has to clear
  // the counts first.
  uint64_t flood_fills() {
    return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS, FLOOD_FILL);
  }
  uint64_t pattern_loads() {
    return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS, DEFINE_PATTERN);
  }
};

struct PressCase {
  const char* name;
  std::string presses;
  uint64_t fills;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const PressCase& c, std::ostream* os) {
  *os << c.name;
}

class FillPresses : public FillTest, public ::testing::WithParamInterface<PressCase> {};

TEST_P(FillPresses, FillsOncePerPress) {
  run_program(fill_tool() + GetParam().presses);
  EXPECT_EQ(flood_fills(), GetParam().fills);
}

// In two_clicks the second click lands on a canvas the first has already flooded, and it still
// counts as a flood. In none_on_the_panel the one expected fill comes from the first click; y 5
// lies below the canvas's first row, 42.
INSTANTIATE_TEST_SUITE_P(
    Fill, FillPresses,
    ::testing::Values(
        PressCase{"click", "click 100 150\nwait 100\n", 1},
        // Held for half a second, moved while held: still one fill.
        PressCase{"held", "move 100 150\ndown left\nwait 500\nmove 200 200\nwait 200\nup left\n",
                  1},
        PressCase{"two_clicks", "click 100 150\nwait 60\nclick 200 200\nwait 100\n", 2},
        // A press on a blank panel button is no fill.
        PressCase{"none_on_the_panel", "click 100 150\nwait 60\nclick 90 5\nwait 100\n", 1}),
    CaseName());

TEST_F(FillTest, BaseColourFillsTheWholeEmptyCanvasAndStopsAtItsEdge) {
  run_program(colour_4() + fill_tool() + "click 100 150\nwait 100\n");
  EXPECT_EQ(count_canvas_pixels(4), CANVAS_PIXELS);
  EXPECT_EQ(count_pixels(0, 0, 319, 41, 4), 0);  // the panel rows
  // The strip between canvas and palette cells, and the gap above the selection pad.
  EXPECT_EQ(count_pixels(288, 42, 289, 249, 4), 0);
  EXPECT_EQ(count_pixels(290, 68, 319, 69, 4), 0);
}

TEST_F(FillTest, FillIsBoundedByADrawnShape) {
  // The shape is dragged out before colour_4() is played, so its outline has colour 1 and can be
  // told apart from the fill in colour 4.
  run_program(press(core::PANEL_MAIN, MAIN_POLYS) + "move 100 100\ndown left\nwait 60\n" +
              "move 160 160\nwait 120\nup left\nwait 120\n" + press(core::PANEL_POLYS, POLYS_QUIT) +
              colour_4() + fill_tool() + "click 130 130\nwait 100\n");
  // The outline runs through 100 and 160 on both axes, which leaves 101 to 159 inside: 59 pixels a
  // side, 3481 in all. The next count, over the whole canvas, gives the same number only if
  // nothing leaked out.
  EXPECT_EQ(count_pixels(101, 101, 159, 159, 4), 59 * 59);
  EXPECT_EQ(count_canvas_pixels(4), 59 * 59);
  // Four sides of 61 pixels share their corners: 4 * 61 - 4 = 240.
  EXPECT_EQ(count_canvas_pixels(1), 4 * 60);
  EXPECT_EQ(count_canvas_pixels(0), CANVAS_PIXELS - 59 * 59 - 4 * 60);
}

TEST_F(FillTest, FillOutsideAShapeLeavesItsInside) {
  run_program(press(core::PANEL_MAIN, MAIN_POLYS) + "move 100 100\ndown left\nwait 60\n" +
              "move 160 160\nwait 120\nup left\nwait 120\n" + press(core::PANEL_POLYS, POLYS_QUIT) +
              colour_4() + fill_tool() + "click 30 200\nwait 100\n");
  EXPECT_EQ(count_pixels(101, 101, 159, 159, 0), 59 * 59);
  // The unfilled square is 61 a side because it takes in the outline as well as the 59 by 59
  // inside.
  EXPECT_EQ(count_canvas_pixels(4), CANVAS_PIXELS - 61 * 61);
}

struct UndoCase {
  const char* name;
  std::string undo;
  // Canvas pixels still in colour 4 once the undo steps have run.
  int filled;
};
void PrintTo(const UndoCase& c, std::ostream* os) {
  *os << c.name;
}

class FillUndo : public FillTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(FillUndo, UndoExchangesTheFillWithThePictureBefore) {
  run_program(colour_4() + fill_tool() + "click 100 150\nwait 100\n" + GetParam().undo);
  EXPECT_EQ(count_canvas_pixels(4), GetParam().filled);
}

// Undo swaps two pictures, so a second press brings the fill back: "twice" expects the same full
// canvas as "none", while one undo, by button or by key, leaves 0.
INSTANTIATE_TEST_SUITE_P(Fill, FillUndo,
                         ::testing::Values(UndoCase{"none", "", CANVAS_PIXELS},
                                           UndoCase{"button", press(core::PANEL_MAIN, MAIN_UNDO),
                                                    0},
                                           UndoCase{"escape", "type \\e\nwait 60\n", 0},
                                           UndoCase{"twice",
                                                    press(core::PANEL_MAIN, MAIN_UNDO) +
                                                        press(core::PANEL_MAIN, MAIN_UNDO),
                                                    CANVAS_PIXELS}),
                         CaseName());

TEST_F(FillTest, PatternFillCoversTheCanvasWithThePattern) {
  // Pattern 16 (a checkerboard of 14 and 10) from the palette bar.
  run_program("click 297 197\nwait 60\n" + fill_tool() + "click 100 150\nwait 100\n");
  // The sum alone would also hold for a canvas of one flat colour, so the loops below check that
  // neighbours differ along one row and one column.
  EXPECT_EQ(count_canvas_pixels(14) + count_canvas_pixels(10), CANVAS_PIXELS);
  // Stops at 286 because each step also reads x + 1, and 287 is the last canvas column.
  for (int x = 0; x < 287; ++x) ASSERT_NE(pixel(x, 150), pixel(x + 1, 150)) << x;
  for (int y = 42; y < 249; ++y) ASSERT_NE(pixel(100, y), pixel(100, y + 1)) << y;
  EXPECT_EQ(count_pixels(0, 0, 319, 41, 10), 0);  // the panel rows
}

// The pattern goes into the slot only when it is not there already. Presses always come after
// the selection pad has loaded the selected pattern, so this starts the slot empty and calls
// the tool directly to see the loads.
struct LoadCase {
  const char* name;
  std::array<core::ColourCode, 3> selections;
  uint64_t loads;
};
void PrintTo(const LoadCase& c, std::ostream* os) {
  *os << c.name;
}

class FillPatternLoads : public FillTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(FillPatternLoads, LoadsOnlyWhenThePatternChanges) {
  run_program("wait 60\n");
  machine().set_halt_when_host_stops(false);
  // Cleared after the program has run, so that only the three direct presses below are counted.
  machine().counts().clear();
  platform::pen_state.loaded_pattern = 0;
  platform::clip_on();
  int16_t x = 10;
  for (const core::ColourCode c : GetParam().selections) {
    // fill_press() takes no arguments: the selection and the canvas point must be in these globals
    // before each call.
    core::palette.palette_selection = c;
    core::input.canvas_x = x;
    core::input.canvas_y = 100;
    paint::fill_press();
    // The presses fall at x 10, 110 and 210, all on the canvas.
    x = static_cast<int16_t>(x + 100);
  }
  platform::clip_off();
  EXPECT_EQ(flood_fills(), 3u);
  EXPECT_EQ(pattern_loads(), GetParam().loads);
  // The first word follows the last selection: 1 for a base colour (0 to 15), 2 for a pattern. So
  // {4, 1, 0} ends with 1 and {32, 4, 32} with 2.
  EXPECT_EQ(platform::firmware_state.blocks.seed_fill[0], GetParam().selections[2] <= 15 ? 1 : 2);
}

// There is one slot, so 32, 40, 32 loads three times: 40 has replaced 32 by the third press. A
// base colour leaves the slot alone, so 32, 4, 32 loads once.
INSTANTIATE_TEST_SUITE_P(Fill, FillPatternLoads,
                         ::testing::Values(LoadCase{"same_pattern_three_times", {32, 32, 32}, 1},
                                           LoadCase{"two_patterns", {32, 40, 40}, 2},
                                           LoadCase{"back_and_forth", {32, 40, 32}, 3},
                                           LoadCase{"base_colours_load_nothing", {4, 1, 0}, 0},
                                           LoadCase{"base_colour_between", {32, 4, 32}, 1}),
                         CaseName());

TEST_F(FillTest, SeedFillAttributesAreWrittenWhole) {
  run_program("wait 60\n");
  machine().set_halt_when_host_stops(false);
  platform::clip_on();
  core::palette.palette_selection = 33;
  core::input.canvas_x = 10;
  core::input.canvas_y = 100;
  paint::fill_press();
  using Words = platform::SeedFillAttributes;
  EXPECT_EQ(platform::firmware_state.blocks.seed_fill, (Words{2, 8, 0, 0, 0, 0, 0}));
  core::palette.palette_selection = 5;
  core::input.canvas_x = 200;
  paint::fill_press();
  // The pattern press left 8 in the second word. Comparing all seven words shows that the base
  // colour press sets it back to 0 rather than changing only the words it uses.
  EXPECT_EQ(platform::firmware_state.blocks.seed_fill, (Words{1, 0, 5, 0, 0, 0, 0}));
  platform::clip_off();
}

}  // namespace
