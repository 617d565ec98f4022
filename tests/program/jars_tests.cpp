// The Jars: picking up a ready-made painting method, and filling a Jar with the current one.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/brush.h"
#include "paint/jars.h"
#include "paint/polys.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

// Polys panel buttons.

std::string main_button(int n) {
  return press(core::PANEL_MAIN, n);
}
// Jars are counted from zero here, so pick_up(3) presses the fourth Jar; MAIN_JARS turns the index
// into the button number that press() takes.
std::string pick_up(int j) {
  return main_button(MAIN_JARS[j]);
}

// The op key held with the pointer over a Jar fills it; the jar keys, if given, around it.
std::string fill_jar(int j, const std::string& jar_key = "") {
  // The pointer has to be on the Jar before the op key goes down, because an op press elsewhere on
  // the panel fills nothing.
  std::string s = "move " + button_middle(core::PANEL_MAIN, MAIN_JARS[j]) + "\n";
  // The jar key goes down before the op key and comes up after it, so it is held for the whole of
  // the fill.
  if (!jar_key.empty()) s += "keydown " + jar_key + "\n";
  s += "keydown op\nwait 300\nkeyup op\nwait 60\n";
  if (!jar_key.empty()) s += "keyup " + jar_key + "\nwait 60\n";
  return s;
}

class JarsTest : public ProgramTest {
 protected:
  // Only this main-panel button carries the markers.
  void expect_only_marked(int n) const {
    // Checking all twenty buttons also catches a Jar left marked after its flash, as well as a
    // second tool marked beside the expected one.
    for (int b = 1; b <= 20; ++b) {
      if (b == n) {
        EXPECT_TRUE(marked(core::PANEL_MAIN, b)) << "button " << b;
      } else {
        EXPECT_TRUE(unmarked(core::PANEL_MAIN, b)) << "button " << b;
      }
    }
  }
};

TEST_F(JarsTest, JarFourRightAfterStartMakesFillWithPattern32) {
  run_program(pick_up(3));
  EXPECT_EQ(core::tools.current_tool, core::TOOL_FILL);
  EXPECT_EQ(core::palette.palette_selection, 32);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);  // no panel opens
  expect_only_marked(MAIN_FILL);
  // The selection pad shows the pattern: its colours are those of pattern 32 (10 and 1).
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 10) + count_pixels(290, 43, 318, 67, 1), 29 * 25);
  // The sum above covers the whole pad, 29 columns by 25 rows with both ends included, or 725
  // pixels. A pad of plain colour 1 would reach that sum too, so some of colour 10 must be there.
  EXPECT_GT(count_pixels(290, 43, 318, 67, 10), 0);
}

// The painting method expected after picking up one Jar right after start. The Jar index counts
// from zero, and the last four fields are compared with the brush, even for the Jar whose tool is
// not Brush.
struct StartJar {
  const char* name;
  int jar;
  uint8_t tool;
  uint16_t selection;
  uint8_t shape, size, half;
  uint16_t divisor;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const StartJar& c, std::ostream* os) {
  *os << c.name;
}

class JarsAtStart : public JarsTest, public ::testing::WithParamInterface<StartJar> {};

TEST_P(JarsAtStart, PickUpGivesTheStartingMethod) {
  // Colour 4 first, so every Jar's own colour shows in the selection.
  const StartJar& c = GetParam();
  run_program(colour_4() + pick_up(c.jar));
  EXPECT_EQ(core::tools.current_tool, c.tool);
  EXPECT_EQ(core::palette.palette_selection, c.selection);
  EXPECT_EQ(paint::brush.brush_shape, c.shape);
  EXPECT_EQ(paint::brush.brush_size, c.size);
  EXPECT_EQ(paint::brush.brush_half_x, c.half);
  EXPECT_EQ(paint::brush.spray_divisor, c.divisor);
  // None of the starting Jars holds Polys, so picking any of them up must leave the Polys settings
  // as they were at start.
  EXPECT_EQ(paint::polys.poly_shape, paint::POLY_OBLONG);
  EXPECT_EQ(paint::polys.poly_filled, 0);
  // A tool code is passed where a button number is expected. This works only while the two
  // numberings agree for Brush and Fill, the tools in the cases below.
  expect_only_marked(c.tool);
}

// The Fill Jar leaves the brush at its start, Round and Medium.
INSTANTIATE_TEST_SUITE_P(
    Jars, JarsAtStart,
    ::testing::Values(StartJar{"jar_1_stipple_large_colour_1", 0, core::TOOL_BRUSH, 1,
                               paint::SHAPE_STIPPLE, paint::SIZE_LARGE, 5, 40},
                      StartJar{"jar_2_block_tiny_colour_13", 1, core::TOOL_BRUSH, 13,
                               paint::SHAPE_BLOCK, paint::SIZE_TINY, 1, 95},
                      StartJar{"jar_3_airbrush_vast_pattern_16", 2, core::TOOL_BRUSH, 16,
                               paint::SHAPE_AIRBRUSH, paint::SIZE_VAST, 10, 20},
                      StartJar{"jar_4_fill_pattern_32", 3, core::TOOL_FILL, 32, paint::SHAPE_ROUND,
                               paint::SIZE_MEDIUM, 2, 70}),
    CaseName());

class JarThreeWays : public JarsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(JarThreeWays, PicksUpAirbrushVastPattern16) {
  run_program(GetParam());
  EXPECT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  EXPECT_EQ(paint::brush.brush_shape, paint::SHAPE_AIRBRUSH);
  EXPECT_EQ(paint::brush.brush_size, paint::SIZE_VAST);
  EXPECT_EQ(paint::brush.brush_half_x, 10);
  EXPECT_EQ(paint::brush.spray_divisor, 20);
  EXPECT_EQ(core::palette.palette_selection, 16);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  expect_only_marked(MAIN_BRUSH);
}

// The typed digit counts Jars from one, so 3 reaches the Jar that pick_up(2) presses; the click
// lands on that same Jar's place on the main panel.
INSTANTIATE_TEST_SUITE_P(Jars, JarThreeWays,
                         ::testing::Values("type 3\nwait 100\n", "click 290 15\nwait 100\n"));

// The steps run between the line and the Undo, and how many pixels of colour 1 must be left on the
// canvas afterwards.
struct UndoCase {
  const char* name;
  std::string between;
  int line_pixels;
};
void PrintTo(const UndoCase& c, std::ostream* os) {
  *os << c.name;
}

class UndoAfterPickUp : public JarsTest, public ::testing::WithParamInterface<UndoCase> {};

// Undo goes back to the last snapshot. With no Jar that is the canvas before the line, so 0 pixels
// stay; a pick-up takes a new one with the line already in it, so the line survives. It runs from
// x 50 to 150, ends included, which makes 101 pixels.
TEST_P(UndoAfterPickUp, PickUpTakesTheSnapshot) {
  // A Draw line, then (maybe) a Jar picked up, then Undo.
  run_program("move 50 100\ndown left\nwait 60\nmove 150 100\nwait 120\nup left\nwait 60\n" +
              GetParam().between + main_button(MAIN_UNDO));
  EXPECT_EQ(count_canvas_pixels(1), GetParam().line_pixels);
  // Equal counts for the canvas and for the line's own row mean that no pixel of colour 1 lies
  // anywhere else.
  EXPECT_EQ(count_pixels(50, 100, 150, 100, 1), GetParam().line_pixels);
}

INSTANTIATE_TEST_SUITE_P(Jars, UndoAfterPickUp,
                         ::testing::Values(UndoCase{"no_jar", "", 0},
                                           UndoCase{"jar_button", pick_up(1), 101},
                                           UndoCase{"jar_key", "type 1\nwait 60\n", 101}),
                         CaseName());

class JarKeyHeld : public JarsTest, public ::testing::WithParamInterface<const char*> {};

// The Jar is filled while colour 4 is selected, then colour 2 and Line are chosen. Picking it up
// must bring back Draw but leave colour 2, since no colour was stored.
TEST_P(JarKeyHeld, JarKeepsNoColourAndPickUpLeavesTheSelection) {
  run_program(colour_4() + fill_jar(1, GetParam()) + colour_2() + main_button(MAIN_LINE) +
              pick_up(1));
  EXPECT_EQ(paint::jar_state.jars[1].colour, paint::NO_COLOUR);
  EXPECT_EQ(paint::jar_state.jars[1].tool, core::TOOL_DRAW);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
  EXPECT_EQ(core::palette.palette_selection, 2);
  expect_only_marked(MAIN_DRAW);
}

// Both cases fill the Jar at index 1, so the held jar key need not be the one with that Jar's
// number.
INSTANTIATE_TEST_SUITE_P(Jars, JarKeyHeld, ::testing::Values("jar0", "jar1"));

// The counterpart of the held-key cases: colour 4 is stored with the method, and the pick-up puts
// it back over colour 2.
TEST_F(JarsTest, JarFilledWithoutJarKeyKeepsTheColour) {
  run_program(colour_4() + fill_jar(1) + colour_2() + pick_up(1));
  EXPECT_EQ(paint::jar_state.jars[1].colour, 4);
  EXPECT_EQ(core::palette.palette_selection, 4);
}

TEST_F(JarsTest, JarFilledWithLineKeepsItsSettings) {
  // Draw is chosen between filling and picking up, so Line can be the current tool at the end only
  // if the Jar brought it back.
  run_program(main_button(MAIN_LINE) + fill_jar(0) + main_button(MAIN_DRAW) + pick_up(0));
  const paint::Jar& jar = paint::jar_state.jars[0];
  EXPECT_EQ(jar.tool, core::TOOL_LINE);
  EXPECT_EQ(jar.colour, 1);
  EXPECT_EQ(jar.setting_a, 8);
  EXPECT_EQ(jar.setting_b, 5);
  // Picking it up sets only the tool and the colour: the brush is still Round, Medium.
  EXPECT_EQ(core::tools.current_tool, core::TOOL_LINE);
  EXPECT_EQ(paint::brush.brush_shape, paint::SHAPE_ROUND);
  EXPECT_EQ(paint::brush.brush_size, paint::SIZE_MEDIUM);
  expect_only_marked(MAIN_LINE);
}

TEST_F(JarsTest, JarFilledWithBrushStoresShapeAndSize) {
  // The Brush panel's Block (1) and Tiny (9), then back to the main panel.
  run_program(main_button(MAIN_BRUSH) + press(core::PANEL_BRUSH, BRUSH_BLOCK) +
              press(core::PANEL_BRUSH, BRUSH_TINY) + press(core::PANEL_BRUSH, BRUSH_QUIT) +
              fill_jar(2));
  const paint::Jar& jar = paint::jar_state.jars[2];
  EXPECT_EQ(jar.tool, core::TOOL_BRUSH);
  EXPECT_EQ(jar.colour, 1);
  // What the two settings mean depends on the Jar's tool: for Brush they are the shape and the
  // size, while a Polys Jar keeps its filled flag in setting_a and its shape in setting_b.
  EXPECT_EQ(jar.setting_a, paint::SHAPE_BLOCK);
  EXPECT_EQ(jar.setting_b, paint::SIZE_TINY);
}

TEST_F(JarsTest, OpPressFlashEndsUnmarkedWithTheToolStillMarked) {
  run_program(main_button(MAIN_FILL) + fill_jar(3));
  EXPECT_EQ(paint::jar_state.jars[3].tool, core::TOOL_FILL);
  // This Jar holds Fill from the start, so the tool alone proves nothing. Its starting selection
  // is pattern 32, and finding colour 1 here shows that it was really filled anew.
  EXPECT_EQ(paint::jar_state.jars[3].colour, 1);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_FILL);
  expect_only_marked(MAIN_FILL);
}

TEST_F(JarsTest, FillingFlashesTheJarThreeTimes) {
  // Each marking or unmarking draws the two marker cells: three flashes are twelve texts.
  start_program();
  uint64_t texts = 0;
  call([&] {
    auto drawn = [&] {
      return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS,
                                         machine::graphics_functions::DRAW_TEXT);
    };
    // fill_jar() is called directly, without a press from a script, so the hit button is set by
    // hand and must belong to the same Jar as the index passed below.
    core::panels.button_hit = static_cast<uint8_t>(MAIN_JARS[2]);
    // The counter runs for the life of the machine, so only the difference across the call counts.
    const uint64_t start = drawn();
    paint::fill_jar(2);
    texts = drawn() - start;
  });
  EXPECT_EQ(texts, 12u);
  EXPECT_EQ(paint::jar_state.jars[2].tool, core::TOOL_DRAW);
  expect_only_marked(MAIN_DRAW);
}

TEST_F(JarsTest, OpPressBesideTheJarsFillsNone) {
  // Line is in none of the starting Jars, so a fill by mistake would change a tool code below. The
  // pointer is at the height of the Jars' row, y 15 as in the click on the third Jar, but to the
  // left of that Jar.
  run_program(main_button(MAIN_LINE) + "move 150 15\nkeydown op\nwait 300\nkeyup op\nwait 60\n");
  EXPECT_EQ(paint::jar_state.jars[0].tool, 2);
  EXPECT_EQ(paint::jar_state.jars[1].tool, 2);
  EXPECT_EQ(paint::jar_state.jars[2].tool, 2);
  EXPECT_EQ(paint::jar_state.jars[3].tool, 12);
}

// A round trip: fill a Jar with Polys' filled circles in colour 4, change the method, pick the
// Jar up again and paint with it.
TEST_F(JarsTest, RoundTripBringsBackTheWholeMethod) {
  // After the fill, the tool, the colour and the shape are all changed, so what is found at the
  // end must have come from the Jar. The last drag goes from the centre at 150 to 165, which gives
  // the radius of 15.
  run_program(main_button(MAIN_POLYS) + press(core::PANEL_POLYS, POLYS_CIRCLE) +
              press(core::PANEL_POLYS, POLYS_FILLED) + press(core::PANEL_POLYS, POLYS_QUIT) +
              colour_4() + fill_jar(1) + main_button(MAIN_DRAW) + colour_2() + "type p\nwait 60\n" +
              press(core::PANEL_POLYS, POLYS_OBLONG) + press(core::PANEL_POLYS, POLYS_FILLED) +
              press(core::PANEL_POLYS, POLYS_QUIT) + main_button(MAIN_DRAW) + pick_up(1) +
              "move 150 150\ndown left\nwait 60\nmove 165 150\nwait 120\nup left\nwait 120\n");
  const paint::Jar& jar = paint::jar_state.jars[1];
  EXPECT_EQ(jar.tool, core::TOOL_POLYS);
  EXPECT_EQ(jar.colour, 4);
  EXPECT_EQ(jar.setting_a, 1);
  EXPECT_EQ(jar.setting_b, paint::POLY_CIRCLE);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_POLYS);
  EXPECT_EQ(paint::polys.poly_filled, 1);
  EXPECT_EQ(paint::polys.poly_shape, paint::POLY_CIRCLE);
  expect_only_marked(MAIN_POLYS);
  // A filled disc of radius 15 in colour 4, and nothing in colour 2.
  EXPECT_EQ(pixel(150, 150), 4);
  EXPECT_EQ(pixel(135, 150), 4);
  EXPECT_EQ(pixel(150, 165), 4);
  EXPECT_EQ(pixel(150, 166), 0);
  EXPECT_EQ(pixel(166, 150), 0);
  EXPECT_EQ(count_canvas_pixels(2), 0);
  // The box spans the centre plus and minus 15 both ways, so equal counts mean that no colour 4
  // was painted outside it.
  EXPECT_EQ(count_canvas_pixels(4), count_pixels(135, 135, 165, 165, 4));
}

// Square is chosen after the fill, so a panel that ignored the pick-up would open with Square
// marked instead of the Jar's Circle.
TEST_F(JarsTest, PickedUpPolysJarShowsOnTheNextPolysPanel) {
  run_program(main_button(MAIN_POLYS) + press(core::PANEL_POLYS, POLYS_CIRCLE) +
              press(core::PANEL_POLYS, POLYS_FILLED) + press(core::PANEL_POLYS, POLYS_QUIT) +
              fill_jar(0) + "type p\nwait 60\n" + press(core::PANEL_POLYS, POLYS_SQUARE) +
              press(core::PANEL_POLYS, POLYS_FILLED) + press(core::PANEL_POLYS, POLYS_QUIT) +
              pick_up(0) + main_button(MAIN_POLYS));
  EXPECT_EQ(core::panels.current_panel, core::PANEL_POLYS);
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_CIRCLE));
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_FILLED));
  EXPECT_FALSE(marked(core::PANEL_POLYS, POLYS_SQUARE));
}

}  // namespace
