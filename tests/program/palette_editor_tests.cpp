// The palette editor, reached by Mess on the Whizzo panel: stepping base colours on the bar,
// Revert (by key, when the words can no longer be read), Help, and the ways out.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "program/buttons.h"
#include "program_fixture.h"
#include "script_steps.h"

namespace {

using core::PANEL_MAIN;
using core::PANEL_PALETTE_EDITOR;

const std::string OPEN_EDITOR = press(PANEL_MAIN, MAIN_WHIZZO) + "type m\nwait 60\n";

// The middle of palette cell (column, row) on page 0; cell (0, 2) is base colour 12 and
// (0, 6) base colour 14, the panel's label colour.
std::string click_cell(int column, int row) {
  return "click " + xy(297 + 15 * column, 77 + 15 * row) + "\n";
}
std::string times(int n, const std::string& steps) {
  std::string out;
  for (int i = 0; i < n; ++i) out += steps;
  return out;
}

constexpr std::array<uint16_t, 16> IDENTITY{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

class PaletteEditorTest : public ProgramTest {
 protected:
  const std::array<uint16_t, 16>& shown() const { return machine().graphics().palette(); }
  const std::array<uint16_t, 16>& map() const { return core::palette.base_colour_map; }
  const machine::Machine& machine() const { return *machine_; }
  bool editor_words_shown() const {
    return core::panels.current_panel == PANEL_PALETTE_EDITOR && cell_has(0, 2, 12) &&
           cell_has(0, 1, 12) && cell_has(31, 2, core::LABEL_COLOUR) &&
           cell_has(21, 0, core::LABEL_COLOUR);
  }
};

TEST_F(PaletteEditorTest, OpensOnPageZeroWithItsWords) {
  // Page 1 was on show; the base colours are all on page 0.
  run_program(press(PANEL_MAIN, MAIN_WHIZZO) + "type p\ntype m\nwait 60\n");
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_EQ(count_pixels(290, 85, 304, 99, 10), 225) << "cell (0, 1) shows base colour 10";
  EXPECT_TRUE(editor_words_shown());
  EXPECT_TRUE(unmarked(PANEL_PALETTE_EDITOR, PALETTE_EDITOR_QUIT));
}

struct StepCase {
  const char* name;
  int presses;
  uint16_t shows;
};

class PaletteEditorStepTest : public PaletteEditorTest,
                              public ::testing::WithParamInterface<StepCase> {};

// Each press on base colour 12's cell steps it once, and sixteen bring it back.
TEST_P(PaletteEditorStepTest, PressesStepTheBaseColourAndSelectNothing) {
  run_program(OPEN_EDITOR + times(GetParam().presses, click_cell(0, 2)) + "wait 60\n");
  std::array<uint16_t, 16> expected = IDENTITY;
  expected[12] = GetParam().shows;
  EXPECT_EQ(map(), expected);
  EXPECT_EQ(shown(), expected) << "the firmware palette follows the map";
  EXPECT_EQ(core::palette.palette_selection, 1);
  EXPECT_EQ(core::panels.current_panel, PANEL_PALETTE_EDITOR);
}

INSTANTIATE_TEST_SUITE_P(Counts, PaletteEditorStepTest,
                         ::testing::Values(StepCase{"One", 1, 13}, StepCase{"Four", 4, 0},
                                           StepCase{"Fifteen", 15, 11},
                                           StepCase{"Sixteen", 16, 12}),
                         CaseName());

struct NoChangeCase {
  const char* name;
  std::string steps;
};

class PaletteEditorNoChangeTest : public PaletteEditorTest,
                                  public ::testing::WithParamInterface<NoChangeCase> {};

// None of these changes a colour, selects, turns the page or closes the editor.
TEST_P(PaletteEditorNoChangeTest, EditorStaysOpenAndNothingChanges) {
  run_program(OPEN_EDITOR + GetParam().steps + "move 150 25\nwait 100\n");
  EXPECT_EQ(map(), IDENTITY);
  EXPECT_EQ(shown(), IDENTITY);
  EXPECT_EQ(core::palette.palette_selection, 1);
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_TRUE(editor_words_shown());
  EXPECT_TRUE(painted().empty());
}

INSTANTIATE_TEST_SUITE_P(Presses, PaletteEditorNoChangeTest,
                         ::testing::Values(NoChangeCase{"PatternCell", click_cell(0, 9)},
                                           NoChangeCase{"TopPatternCell", click_cell(1, 11)},
                                           NoChangeCase{"SelectionPad", "click 304 55\n"},
                                           NoChangeCase{"BelowThePad", "click 304 45\n"},
                                           NoChangeCase{"BesideTheCells", "click 289 120\n"},
                                           NoChangeCase{"PanelOffTheButtons", "click 200 35\n"},
                                           NoChangeCase{"KeyX", "type x\n"}),
                         CaseName());

// Base colour 14 stepped to 6 draws the words in the panel's own colour: they cannot be read,
// and R still reverts. Colour 12, the editor's own lines, is stepped too.
TEST_F(PaletteEditorTest, RevertByKeyWhenTheWordsCannotBeRead) {
  const std::string unreadable = OPEN_EDITOR + times(8, click_cell(0, 6)) + click_cell(0, 2);
  run_program(unreadable + "wait 60\n");
  ASSERT_EQ(shown()[14], 6);
  ASSERT_EQ(shown()[12], 13);

  for (const char* key : {"r", "R"}) {
    SCOPED_TRACE(key);
    restart();
    run_program(unreadable + "type " + key + "\nwait 60\n");
    EXPECT_EQ(map(), IDENTITY);
    EXPECT_EQ(shown(), IDENTITY);
    EXPECT_TRUE(editor_words_shown()) << "Revert keeps the editor open";
    EXPECT_TRUE(unmarked(PANEL_PALETTE_EDITOR, PALETTE_EDITOR_REVERT));
  }
  // The Revert button does the same.
  restart();
  run_program(unreadable + press(PANEL_PALETTE_EDITOR, PALETTE_EDITOR_REVERT) + "wait 60\n");
  EXPECT_EQ(shown(), IDENTITY);
}

// Help covers the canvas and the bar and brings both back; the editor is still open on page 0.
TEST_F(PaletteEditorTest, HelpReturnsToTheEditor) {
  const std::string picture = drag(40, 100, 200, 100);  // Draw in colour 1
  run_program(picture + "wait 60\n");
  const std::set<Pixel> painted_before = painted();
  ASSERT_FALSE(painted_before.empty());

  restart();
  run_program(picture + OPEN_EDITOR + press(PANEL_PALETTE_EDITOR, PALETTE_EDITOR_HELP_BUTTON) +
              "wait 60\n");
  EXPECT_EQ(pixel(150, 44), 8) << "the help page is up";

  restart();
  run_program(picture + OPEN_EDITOR + press(PANEL_PALETTE_EDITOR, PALETTE_EDITOR_HELP_BUTTON) +
              "wait 60\n" + "click 150 150\nwait 100\nmove 150 25\nwait 60\n");
  EXPECT_TRUE(editor_words_shown());
  EXPECT_EQ(painted(), painted_before);
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_EQ(count_pixels(290, 85, 304, 99, 10), 225);
  EXPECT_TRUE(unmarked(PANEL_PALETTE_EDITOR, PALETTE_EDITOR_HELP_BUTTON));

  // Still working: a press on a cell steps it.
  restart();
  run_program(picture + OPEN_EDITOR + "type h\nwait 60\ntype x\nwait 100\n" + click_cell(0, 2) +
              "wait 60\n");
  EXPECT_EQ(shown()[12], 13);
  EXPECT_EQ(core::panels.current_panel, PANEL_PALETTE_EDITOR);
}

struct LeaveCase {
  const char* name;
  std::string steps;
};

class PaletteEditorLeaveTest : public PaletteEditorTest,
                               public ::testing::WithParamInterface<LeaveCase> {};

// Quit or a press on the canvas closes the editor and the Whizzo panel; the changed colour
// stays, and the press on the canvas paints nothing.
TEST_P(PaletteEditorLeaveTest, MainPanelReturnsWithTheColoursKept) {
  run_program(OPEN_EDITOR + click_cell(0, 2) + GetParam().steps + "wait 100\n");
  EXPECT_EQ(core::panels.current_panel, PANEL_MAIN);
  EXPECT_TRUE(marked(PANEL_MAIN, core::TOOL_DRAW));
  EXPECT_EQ(shown()[12], 13);
  EXPECT_TRUE(painted().empty());
  EXPECT_EQ(core::palette.palette_selection, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, PaletteEditorLeaveTest,
                         ::testing::Values(LeaveCase{"QuitButton", press(PANEL_PALETTE_EDITOR,
                                                                         PALETTE_EDITOR_QUIT)},
                                           LeaveCase{"QuitKey", "type q\n"},
                                           LeaveCase{"PressOnCanvas", "click 150 150\n"},
                                           LeaveCase{"DragOnCanvas", "drag 100 100 200 200\n"}),
                         CaseName());

// A session: paint in colour 12, change what colour 12 shows in the editor, paint again,
// then revert it; the picture's pixels never change, only the colour they show.
TEST_F(PaletteEditorTest, ChangeABaseColourPaintWithItAndRevert) {
  const std::string session = click_cell(0, 2) + drag(20, 100, 120, 100) + OPEN_EDITOR +
                              times(3, click_cell(0, 2)) + "type q\nwait 60\n" +
                              drag(20, 150, 120, 150);
  run_program(session);
  EXPECT_EQ(core::palette.palette_selection, 12);
  EXPECT_EQ(count_canvas_pixels(12), 202) << "both lines in base colour 12";
  EXPECT_EQ(shown()[12], 15) << "colour 12 shows white";

  restart();
  run_program(session + OPEN_EDITOR + "type r\ntype q\nwait 60\n");
  EXPECT_EQ(count_canvas_pixels(12), 202);
  EXPECT_EQ(shown(), IDENTITY);
  EXPECT_TRUE(marked(PANEL_MAIN, core::TOOL_DRAW));
}

}  // namespace
