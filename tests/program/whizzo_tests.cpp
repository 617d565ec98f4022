// The Whizzo panel, opened from the main panel and used as a child would: the three options,
// the palette page, the ways out, and what it must not do (paint, select, turn the page).
#include <gtest/gtest.h>

#include <string>

#include "colour/whizzo.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "program/buttons.h"
#include "program_fixture.h"
#include "script_steps.h"

namespace {

using core::PANEL_MAIN;
using core::PANEL_WHIZZO;

const std::string OPEN_WHIZZO = press(PANEL_MAIN, MAIN_WHIZZO);

// The middle of palette cell (column, row) on the page shown.
std::string cell(int column, int row) {
  return xy(297 + 15 * column, 77 + 15 * row);
}

class WhizzoTest : public ProgramTest {
 protected:
  uint64_t ratio_calls() {
    return machine().counts().firmware(machine::SUBSYSTEM_POINTER,
                                       machine::pointer_functions::SET_RATIO);
  }
  // Cell (0, 1) is solid colour 10 on page 0 and pattern 25 on page 1.
  bool page_0_on_bar() const { return count_pixels(290, 85, 304, 99, 10) == 225; }
  bool main_panel_on_show() const {
    return core::panels.current_panel == PANEL_MAIN && cell_has(1, 3, core::LABEL_COLOUR) &&
           marked(PANEL_MAIN, core::tools.current_tool);
  }
};

// Amplify starts on: the first press halves the movement, the second restores it. The host
// pointer goes to (200, 100) first at whatever ratio, then on by (40, 60).
TEST_F(WhizzoTest, AmplifyTwiceHalvesThenRestoresTheMovement) {
  const std::string before = OPEN_WHIZZO + "move 200 100\n";
  run_program(before + "type a\nmove 240 160\n");
  EXPECT_EQ(colour::whizzo.amplify_option, 0);
  EXPECT_EQ(ratio_calls(), 1u);
  EXPECT_EQ(machine().pointer_x(), 220) << "at 2, 2 the pointer moves half as far";
  EXPECT_EQ(machine().pointer_y(), 130);
  EXPECT_TRUE(unmarked(PANEL_WHIZZO, WHIZZO_AMPLIFY));

  restart();
  run_program(before + "type a\nmove 240 160\ntype a\nmove 10 10\n");
  EXPECT_EQ(colour::whizzo.amplify_option, 1);
  EXPECT_EQ(ratio_calls(), 2u);
  EXPECT_EQ(machine().pointer_x(), 10) << "at 1, 1 the pointer tracks the host's directly";
  EXPECT_EQ(machine().pointer_y(), 10);
  EXPECT_TRUE(marked(PANEL_WHIZZO, WHIZZO_AMPLIFY));
}

TEST_F(WhizzoTest, OptionsAreMarkedExactlyWhileOnAndKeepTheirValuesAfterClosing) {
  run_program(OPEN_WHIZZO + "wait 60\n");
  EXPECT_EQ(core::panels.current_panel, PANEL_WHIZZO);
  EXPECT_TRUE(marked(PANEL_WHIZZO, WHIZZO_AMPLIFY)) << "Amplify starts on";
  EXPECT_TRUE(unmarked(PANEL_WHIZZO, WHIZZO_OP_BUTTON));
  EXPECT_TRUE(unmarked(PANEL_WHIZZO, WHIZZO_GRID));
  EXPECT_TRUE(unmarked(PANEL_WHIZZO, WHIZZO_PATTERNS));
  EXPECT_EQ(ratio_calls(), 0u) << "start-up keeps the firmware's own ratio";

  restart();
  run_program(OPEN_WHIZZO + press(PANEL_WHIZZO, WHIZZO_OP_BUTTON) +
              press(PANEL_WHIZZO, WHIZZO_GRID));
  EXPECT_TRUE(marked_whole(PANEL_WHIZZO, WHIZZO_OP_BUTTON));
  EXPECT_TRUE(marked_whole(PANEL_WHIZZO, WHIZZO_GRID));
  EXPECT_EQ(core::input.grid_mask, -8) << "the grid takes effect at once";

  // Off again by their keys, then both on again and out: the values outlive the panel.
  restart();
  run_program(OPEN_WHIZZO + "type o\ntype g\ntype O\ntype G\ntype q\nwait 60\n");
  EXPECT_TRUE(main_panel_on_show());
  EXPECT_EQ(core::input.op_button_option, 0);
  EXPECT_EQ(core::input.grid_option, 0);
  restart();
  run_program(OPEN_WHIZZO + "type o\ntype g\ntype q\nwait 60\n");
  EXPECT_EQ(core::input.op_button_option, 1);
  EXPECT_EQ(core::input.grid_option, 1);
}

TEST_F(WhizzoTest, PatternsShowsPageOneMarkedThenPageZeroAgain) {
  run_program(OPEN_WHIZZO + press(PANEL_WHIZZO, WHIZZO_PATTERNS) + "wait 60\n");
  EXPECT_EQ(core::palette.palette_page, 1);
  EXPECT_TRUE(marked_whole(PANEL_WHIZZO, WHIZZO_PATTERNS));
  EXPECT_FALSE(page_0_on_bar());
  EXPECT_EQ(count_pixels(290, 85, 304, 99, 10), 0) << "pattern 25 holds no colour 10";

  restart();
  run_program(OPEN_WHIZZO + press(PANEL_WHIZZO, WHIZZO_PATTERNS) +
              press(PANEL_WHIZZO, WHIZZO_PATTERNS) + "wait 60\n");
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_FALSE(marked_whole(PANEL_WHIZZO, WHIZZO_PATTERNS));
  EXPECT_TRUE(page_0_on_bar());
  EXPECT_EQ(core::panels.current_panel, PANEL_WHIZZO) << "Patterns leaves the panel open";

  // The page turns only once the press is let go.
  restart();
  run_program(OPEN_WHIZZO + press_at(20, 25) + "wait 200\n");
  EXPECT_EQ(core::palette.palette_page, 1);
  EXPECT_TRUE(page_0_on_bar()) << "the bar was redrawn before the release";
}

struct WayOut {
  const char* name;
  std::string steps;
};

class WhizzoClosesTest : public WhizzoTest, public ::testing::WithParamInterface<WayOut> {};

// Draw is current and colour 1 selected: a press reaching the canvas would paint, one reaching
// the bar would select or turn the page.
TEST_P(WhizzoClosesTest, MainPanelReturnsAndNothingIsPaintedOrSelected) {
  run_program(OPEN_WHIZZO + GetParam().steps + "wait 200\n");
  EXPECT_TRUE(main_panel_on_show());
  EXPECT_TRUE(painted().empty()) << painted().size() << " pixels painted";
  EXPECT_EQ(core::palette.palette_selection, 1);
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_TRUE(page_0_on_bar());
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WhizzoClosesTest,
    ::testing::Values(WayOut{"QuitButton", press(PANEL_WHIZZO, WHIZZO_QUIT)},
                      WayOut{"QuitKey", "type q\n"}, WayOut{"PressOnCanvas", "click 150 150\n"},
                      WayOut{"DragOnCanvas", "drag 100 100 200 200\n"},
                      WayOut{"PressOnBaseColour", "click " + cell(0, 2) + "\n"},
                      WayOut{"PressOnPattern", "click " + cell(1, 10) + "\n"},
                      WayOut{"PressBelowTheCells", "click 300 50\n"}),
    CaseName());

class WhizzoStaysTest : public WhizzoTest, public ::testing::WithParamInterface<WayOut> {};

TEST_P(WhizzoStaysTest, PanelStaysOpenAndUnchanged) {
  run_program(OPEN_WHIZZO + "wait 60\n");
  const std::vector<uint8_t> shown = panel_pixels();
  restart();
  run_program(OPEN_WHIZZO + "wait 60\n" + GetParam().steps + "move 150 150\nwait 100\n");
  EXPECT_EQ(core::panels.current_panel, PANEL_WHIZZO);
  EXPECT_EQ(panel_pixels(), shown);
  EXPECT_EQ(core::input.op_button_option, 0);
  EXPECT_EQ(colour::whizzo.amplify_option, 1);
  EXPECT_EQ(core::input.grid_option, 0);
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_EQ(ratio_calls(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, WhizzoStaysTest,
    ::testing::Values(WayOut{"KeyX", "type x\n"}, WayOut{"Escape", "type \\e\n"},
                      WayOut{"EmptyTopRow", "click 150 35\n"},
                      WayOut{"RightOfQuit", "click 300 25\n"},
                      WayOut{"OpPressOnAmplify", "move " +
                                                     button_middle(PANEL_WHIZZO, WHIZZO_AMPLIFY) +
                                                     "\nkeydown op\nwait 60\nkeyup op\n"}),
    CaseName());

// The grid is kept for the tools that use it: Draw ignores it, Line snaps to it.
TEST_F(WhizzoTest, GridHoldsOnlyForLineAndItsKin) {
  run_program(OPEN_WHIZZO + "type g\ntype q\nwait 60\n" + drag(23, 65, 101, 131));
  EXPECT_EQ(core::input.grid_option, 1);
  EXPECT_EQ(core::input.grid_mask, -1) << "Draw does not use the grid";
  const PixelBounds free_stroke = bounds_of(painted());
  EXPECT_EQ(free_stroke.x0, 23);
  EXPECT_EQ(free_stroke.y1, 131);

  // Line chosen afterwards takes the grid up; its ends snap to multiples of 8 from the canvas's
  // bottom-left corner (0, 42).
  restart();
  run_program(OPEN_WHIZZO + "type g\ntype q\nwait 60\n" + press(PANEL_MAIN, core::TOOL_LINE) +
              drag(23, 65, 101, 131));
  EXPECT_EQ(core::input.grid_mask, -8);
  const PixelBounds line = bounds_of(painted());
  EXPECT_EQ(line.x0, 16);
  EXPECT_EQ(line.y0, 58);
  EXPECT_EQ(line.x1, 96);
  EXPECT_EQ(line.y1, 130);

  // Line current when the grid goes on: in force as soon as the panel closes.
  restart();
  run_program(press(PANEL_MAIN, core::TOOL_LINE) + OPEN_WHIZZO + "type g\ntype q\nwait 60\n");
  EXPECT_EQ(core::input.grid_mask, -8);
  EXPECT_TRUE(marked(PANEL_MAIN, core::TOOL_LINE));
}

// With the Op button option on, the right button is the op button: on a base colour it steps
// the colour instead of selecting it. Off, either button selects.
TEST_F(WhizzoTest, OpButtonOptionMakesTheRightButtonTheOpButton) {
  const std::string right_click_12 = "move " + cell(0, 2) + "\ndown right\nwait 60\nup right\n";
  run_program(right_click_12 + "move 150 20\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 12) << "option off: the right button presses";
  EXPECT_EQ(core::palette.base_colour_map[12], 12);

  restart();
  run_program(OPEN_WHIZZO + "type o\ntype q\nwait 60\n" + right_click_12 +
              "move 150 20\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 1) << "option on: the right button only steps";
  EXPECT_EQ(core::palette.base_colour_map[12], 13);
  EXPECT_EQ(machine().graphics().palette()[12], 13);
  // The left button still presses.
  restart();
  run_program(OPEN_WHIZZO + "type o\ntype q\nwait 60\nclick " + cell(0, 2) + "\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 12);
}

TEST_F(WhizzoTest, MessOpensThePaletteEditorAndTheMainPanelComesBackAfterIt) {
  run_program(OPEN_WHIZZO + "type m\nwait 60\n");
  EXPECT_EQ(core::panels.current_panel, core::PANEL_PALETTE_EDITOR);
  EXPECT_TRUE(cell_has(0, 2, 12)) << "the editor's words";

  restart();
  run_program(OPEN_WHIZZO + press(PANEL_WHIZZO, WHIZZO_MESS) + "type q\nwait 100\n");
  EXPECT_TRUE(main_panel_on_show());
}

}  // namespace
