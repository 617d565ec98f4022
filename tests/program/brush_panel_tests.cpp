// The Brush panel: choosing the brush's shape and size, and leaving with Brush the tool.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/panels.h"
#include "core/tools.h"
#include "paint/brush.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

// Only builds script text; nothing is pressed until run_program plays the whole string. It has to
// come before any brush_button text, whose numbers belong to the panel this press opens.
std::string open_panel() {
  return press(core::PANEL_MAIN, MAIN_BRUSH);
}
// Shapes, sizes and Quit share one numbering on this panel, so one helper presses any of them.
std::string brush_button(int n) {
  return press(core::PANEL_BRUSH, n);
}

// Adds the marker check to the program fixture; the parameterised classes below derive from it to
// share that check.
class BrushPanelTest : public ProgramTest {
 protected:
  // Exactly the given shape and size carry markers; nothing else on the panel does.
  void expect_marks(int shape, int size) const {
    // Numbers 1 to 9 take in the four shapes, the four sizes and Quit. The comparison works both
    // ways, so a missing marker fails as well as a stray one, and EXPECT rather than ASSERT lets
    // one run report every wrong button.
    for (int n = 1; n <= 9; ++n)
      EXPECT_EQ(marked_whole(core::PANEL_BRUSH, n), n == shape || n == size) << "button " << n;
  }
};

// No shape or size is pressed, so the marks must come from the brush as start-up leaves it.
TEST_F(BrushPanelTest, OpeningAfterStartShowsRoundAndMediumAndMakesBrushTheTool) {
  run_program(open_panel());
  EXPECT_EQ(core::panels.current_panel, core::PANEL_BRUSH);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  expect_marks(BRUSH_ROUND, BRUSH_MEDIUM);
}

TEST_F(BrushPanelTest, FirstStrokeAfterOpeningPaintsARadiusTwoDisc) {
  run_program(open_panel() + "click 100 150\nwait 60\n");
  EXPECT_EQ(pixel(100, 150), 1);
  // The four points two pixels from the centre fix the reach of the disc: 100 - 2 = 98 and 100 + 2
  // = 102 across, 148 and 152 in height.
  EXPECT_EQ(pixel(98, 150), 1);
  EXPECT_EQ(pixel(102, 150), 1);
  EXPECT_EQ(pixel(100, 152), 1);
  EXPECT_EQ(pixel(100, 148), 1);
  // Equal counts for the whole canvas and for the 5 by 5 box mean that no painted pixel lies
  // outside the box.
  EXPECT_EQ(count_canvas_pixels(1), count_pixels(98, 148, 102, 152, 1));
}

// One row of the table below: the script played once the panel is open, then the brush state it
// must leave.
struct Choice {
  const char* name;
  std::string presses;
  int shape;
  int size;
  // Expected in both brush_half_x and brush_half_y. It follows the size alone: 10 for Vast, 5 for
  // Large, 2 for Medium, 1 for Tiny.
  int half;
  // Also follows the size, but falls as the size grows: 95 for Tiny, 70 for Medium, 40 for Large,
  // 20 for Vast.
  int divisor;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Choice.
// It makes a failure show the row's name instead of the struct's raw bytes.
void PrintTo(const Choice& c, std::ostream* os) {
  *os << c.name;
}

class BrushChoices : public BrushPanelTest, public ::testing::WithParamInterface<Choice> {};

// Checks the stored brush as well as the markers, because the markers show only shape and size and
// would not reveal a stale half size or divisor.
TEST_P(BrushChoices, OneShapeAndOneSizeMarkedAndTheBrushFollows) {
  run_program(open_panel() + GetParam().presses);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_BRUSH);
  EXPECT_EQ(paint::brush.brush_shape, GetParam().shape);
  EXPECT_EQ(paint::brush.brush_size, GetParam().size);
  EXPECT_EQ(paint::brush.brush_half_x, GetParam().half);
  EXPECT_EQ(paint::brush.brush_half_y, GetParam().half);
  EXPECT_EQ(paint::brush.spray_divisor, GetParam().divisor);
  expect_marks(GetParam().shape, GetParam().size);
}

// Shape and size are chosen independently and the last press of each wins. The long sequence ends
// its shapes with Stipple and its sizes with Large, hence 5 and 40; Tiny by key alone leaves the
// shape Round.
INSTANTIATE_TEST_SUITE_P(
    BrushPanel, BrushChoices,
    ::testing::Values(Choice{"block_vast", brush_button(BRUSH_BLOCK) + brush_button(BRUSH_VAST),
                             BRUSH_BLOCK, BRUSH_VAST, 10, 20},
                      Choice{"a_long_sequence",
                             brush_button(BRUSH_AIRBRUSH) + brush_button(BRUSH_LARGE) +
                                 brush_button(BRUSH_STIPPLE) + brush_button(BRUSH_TINY) +
                                 brush_button(BRUSH_BLOCK) + brush_button(BRUSH_VAST) +
                                 brush_button(BRUSH_STIPPLE) + brush_button(BRUSH_LARGE),
                             BRUSH_STIPPLE, BRUSH_LARGE, 5, 40},
                      Choice{"the_chosen_ones_again",
                             brush_button(BRUSH_ROUND) + brush_button(BRUSH_MEDIUM) +
                                 brush_button(BRUSH_ROUND) + brush_button(BRUSH_MEDIUM),
                             BRUSH_ROUND, BRUSH_MEDIUM, 2, 70},
                      Choice{"same_size_twice_after_a_change",
                             brush_button(BRUSH_TINY) + brush_button(BRUSH_TINY) +
                                 brush_button(BRUSH_AIRBRUSH) + brush_button(BRUSH_AIRBRUSH),
                             BRUSH_AIRBRUSH, BRUSH_TINY, 1, 95},
                      Choice{"t_chooses_tiny", "type t\nwait 60\n", BRUSH_ROUND, BRUSH_TINY, 1, 95},
                      Choice{"keys_in_either_case",
                             "type a\nwait 60\ntype V\nwait 60\ntype s\nwait 60\n", BRUSH_STIPPLE,
                             BRUSH_VAST, 10, 20},
                      Choice{"keys_for_every_size",
                             "type l\nwait 60\ntype m\nwait 60\ntype v\nwait 60\ntype b\nwait 60\n",
                             BRUSH_BLOCK, BRUSH_VAST, 10, 20},
                      // Beside every button, and a key that starts no label: nothing changes.
                      Choice{"misses_change_nothing", "click 200 25\nwait 60\ntype x\nwait 60\n",
                             BRUSH_ROUND, BRUSH_MEDIUM, 2, 70}),
    CaseName());

// The parameter is the script text that leaves the panel, by key or by button, so both ways out
// must meet the same expectations.
class BrushQuit : public BrushPanelTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(BrushQuit, QuitKeepsBrushTheToolWithTheChosenBrush) {
  // Block, Large; quit; a click on the canvas paints a Large Block dab.
  run_program(open_panel() + brush_button(BRUSH_BLOCK) + brush_button(BRUSH_LARGE) + GetParam() +
              "click 100 150\nwait 60\n");
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  EXPECT_TRUE(marked_whole(core::PANEL_MAIN, MAIN_BRUSH));
  EXPECT_FALSE(marked_whole(core::PANEL_MAIN, MAIN_DRAW));
  // Large has half size 5, and a Block reaches one pixel further right and up than left and down:
  // x 96 to 105 and y 146 to 155, so 10 * 10 = 100 pixels. The canvas count that follows rules out
  // paint elsewhere.
  EXPECT_EQ(count_pixels(96, 146, 105, 155, 1), 100);
  EXPECT_EQ(count_canvas_pixels(1), 100);
}

// The parameters are plain strings and no naming function is given, so GoogleTest numbers the two
// runs 0 and 1.
INSTANTIATE_TEST_SUITE_P(BrushPanel, BrushQuit,
                         ::testing::Values(std::string("type q\nwait 60\n"),
                                           brush_button(BRUSH_QUIT)));

struct EscapeCase {
  const char* name;
  int escapes;
  // Escape toggles the last stroke over the counts tried: shown after 0, gone after 1, back after
  // 2.
  bool stroke_shows;
};
void PrintTo(const EscapeCase& c, std::ostream* os) {
  *os << c.name;
}

class BrushEscape : public BrushPanelTest, public ::testing::WithParamInterface<EscapeCase> {};

TEST_P(BrushEscape, EscapeUndoesAndThePanelStays) {
  std::string script = open_panel() + "click 100 150\nwait 60\n";
  // The doubled backslash puts a backslash and an e into the script. Each Escape has its own wait
  // before the next one.
  for (int i = 0; i < GetParam().escapes; ++i) script += "type \\e\nwait 60\n";
  run_program(script);
  EXPECT_EQ(pixel(100, 150) == 1, GetParam().stroke_shows);
  // Looks at the whole canvas, so an undo that cleared the centre but left other pixels of the
  // disc would still fail.
  EXPECT_EQ(count_canvas_pixels(1) > 0, GetParam().stroke_shows);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_BRUSH);
  expect_marks(BRUSH_ROUND, BRUSH_MEDIUM);
}

INSTANTIATE_TEST_SUITE_P(BrushPanel, BrushEscape,
                         ::testing::Values(EscapeCase{"none", 0, true},
                                           EscapeCase{"once", 1, false},
                                           EscapeCase{"twice_brings_it_back", 2, true}),
                         CaseName());

// The jar is pressed on the main panel before the Brush panel opens. Its brush differs from the
// start-up Round and Medium in both parts, so a panel that showed fixed defaults would fail.
TEST_F(BrushPanelTest, JarBrushShowsOnTheNextOpening) {
  // Jar-1 holds Stipple, Large.
  run_program(press(core::PANEL_MAIN, MAIN_JAR_1) + open_panel());
  EXPECT_EQ(core::panels.current_panel, core::PANEL_BRUSH);
  expect_marks(BRUSH_STIPPLE, BRUSH_LARGE);
}

// Draw is pressed in between because quitting leaves Brush as the tool; without that step the tool
// check would not show that reopening selects it again.
TEST_F(BrushPanelTest, ReopeningShowsTheLastChoice) {
  run_program(open_panel() + brush_button(BRUSH_AIRBRUSH) + brush_button(BRUSH_TINY) +
              brush_button(BRUSH_QUIT) + press(core::PANEL_MAIN, MAIN_DRAW) + open_panel());
  EXPECT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  expect_marks(BRUSH_AIRBRUSH, BRUSH_TINY);
}

// The move comes before the button goes down, so every dab is scattered around the one point (140,
// 150).
TEST_F(BrushPanelTest, VastAirbrushHeldStillSpraysWithinTwentyPixels) {
  run_program(open_panel() + brush_button(BRUSH_AIRBRUSH) + brush_button(BRUSH_VAST) +
              "move 140 150\ndown left\nwait 400\nup left\nwait 60\n");
  // Counts painted pixels, not dabs: dots that land on the same pixel count once.
  const int sprayed = count_canvas_pixels(1);
  EXPECT_GT(sprayed, 20);  // many polls of four dots each
  // An offset is (a - 20) * b / divisor, with a up to 40 and b up to 20. Vast divides by 20, so
  // the extremes are 20 * 20 / 20 = 20 either way: x 120 to 160, y 130 to 170.
  EXPECT_EQ(count_pixels(120, 130, 160, 170, 1), sprayed);
}

}  // namespace
