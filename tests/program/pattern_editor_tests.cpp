// The pattern editor, opened from the Whizzo panel and used as a child would: the pattern it
// starts on, picks from the bar, strokes over the fat points, Save pattern, Help and Quit, and
// the picture kept safe underneath all the while.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "colour/pattern_editor.h"
#include "common/canvas_geometry.h"
#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

using colour::pattern_editor;
using core::PANEL_MAIN;
using core::PANEL_PATTERN_EDITOR;
using core::Pattern;

const std::string OPEN_EDITOR = press(PANEL_MAIN, MAIN_WHIZZO) + "type e\nwait 60\n";
const std::string TURN_PAGE = "click 300 50\nwait 60\n";

// Clicks the middle of palette cell (column, row) of the page shown.
std::string pick(int column, int row) {
  return "click " + xy(297 + 15 * column, 77 + 15 * row) + "\nwait 60\n";
}
// The middle of fat point (i, j) of the editor's block.
std::string fat(int i, int j) {
  return xy(176 + 20 * i, 108 + 20 * j);
}
std::string press_on_fat(int i, int j) {
  return "move " + fat(i, j) + "\ndown left\nwait 60\n";
}
std::string hold_on_fat(int i, int j) {
  return "move " + fat(i, j) + "\nwait 60\n";
}

Pattern initial(core::ColourCode code) {
  return core::INITIAL_PATTERN_TABLE[static_cast<std::size_t>(code - 16)];
}
// Pixel (i, j) of a pattern, i from the left and j from the bottom row.
uint8_t pixel_of(const Pattern& p, int i, int j) {
  return static_cast<uint8_t>(p[static_cast<std::size_t>(3 - j)] >> (12 - 4 * i) & 15);
}
Pattern with_pixel(Pattern p, int i, int j, uint8_t c) {
  uint16_t& row = p[static_cast<std::size_t>(3 - j)];
  const int shift = 12 - 4 * i;
  row = static_cast<uint16_t>((row & ~(15 << shift)) | c << shift);
  return p;
}

class PatternEditorTest : public ProgramTest {
 protected:
  // Every pixel of the rectangle shows the pattern as the screen's fill lays it: row
  // (249 - y) mod 4, column x mod 4.
  ::testing::AssertionResult filled_with(const Pattern& p, int x0, int y0, int x1, int y1) const {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const int want = p[static_cast<std::size_t>((249 - y) & 3)] >> (12 - 4 * (x & 3)) & 15;
        if (pixel(x, y) != want)
          return ::testing::AssertionFailure()
                 << "pixel (" << x << ", " << y << ") is " << int{pixel(x, y)} << ", not " << want;
      }
    return ::testing::AssertionSuccess();
  }

  // The block shows the pattern as 20-pixel fat points and the preview square is filled with it.
  ::testing::AssertionResult editor_shows(const Pattern& p) const {
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        const int x0 = 166 + 20 * i, y0 = 98 + 20 * j;
        if (count_pixels(x0, y0, x0 + 19, y0 + 19, pixel_of(p, i, j)) != 400)
          return ::testing::AssertionFailure() << "fat point (" << i << ", " << j << ")";
      }
    return filled_with(p, 78, 98, 158, 178) << " in the preview";
  }

  bool pad_shows(uint8_t c) const { return count_pixels(290, 43, 318, 67, c) == 29 * 25; }
  bool editor_box_shown() const {
    return pixel(70, 90) == 14 && pixel(254, 186) == 14 && pixel(162, 140) == 8;
  }
  bool main_panel_on_show() const {
    return core::panels.current_panel == PANEL_MAIN && cell_has(1, 3, core::LABEL_COLOUR) &&
           marked(PANEL_MAIN, core::tools.current_tool);
  }
};

// Line current and a line across where the editor box goes: the editor takes the canvas and
// Draw, and Quit gives back the picture and Line, with nothing left for Undo.
TEST_F(PatternEditorTest, OpensOnPatternSixteenAndQuitGivesThePictureBack) {
  run_program(press(PANEL_MAIN, core::TOOL_LINE) + drag(20, 150, 270, 150));
  const std::set<Pixel> picture = painted();
  ASSERT_EQ(picture.size(), 251u);

  continue_with(OPEN_EDITOR);
  EXPECT_EQ(pattern_editor.pattern_editor_open, 1);
  EXPECT_EQ(core::panels.current_panel, PANEL_PATTERN_EDITOR);
  EXPECT_EQ(pattern_editor.edited_code, 16);
  EXPECT_EQ(pattern_editor.editing_colour, 1);
  EXPECT_EQ(core::palette.palette_selection, 1);
  EXPECT_TRUE(pad_shows(1));
  EXPECT_TRUE(editor_box_shown());
  EXPECT_TRUE(editor_shows(initial(16)));
  EXPECT_TRUE(unmarked(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_PATTERNS)) << "page 0 is shown";
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
  EXPECT_EQ(core::tools.previous_tool, core::TOOL_LINE);

  continue_with(press_on_fat(2, 2) + release() + "type q\nwait 60\n");
  EXPECT_EQ(pattern_editor.pattern_editor_open, 0);
  EXPECT_EQ(painted(), picture);
  EXPECT_TRUE(main_panel_on_show());
  EXPECT_EQ(core::tools.current_tool, core::TOOL_LINE);
  EXPECT_EQ(core::palette.palette_selection, 1) << "nothing saved: the editing colour stays";
  EXPECT_EQ(core::palette.pattern_table, core::INITIAL_PATTERN_TABLE);
  EXPECT_EQ(core::canvas.snapshot_valid, 0);

  // Escape is Undo on the main panel; the snapshot holds the editor box, so it must do nothing.
  continue_with("type \\e\nwait 60\n");
  EXPECT_EQ(painted(), picture);
}

// Pattern 30 from page 1: the pattern is edited, base colour 10 paints it, and Patterns stays
// marked exactly while page 1 is shown.
TEST_F(PatternEditorTest, OpensOnASelectedPatternWithColourTenAndPatternsFollowsThePage) {
  run_program(TURN_PAGE + pick(0, 6) + OPEN_EDITOR);
  EXPECT_EQ(pattern_editor.edited_code, 30);
  EXPECT_EQ(core::palette.palette_selection, 10);
  EXPECT_EQ(pattern_editor.editing_colour, 10);
  EXPECT_TRUE(pad_shows(10));
  EXPECT_TRUE(editor_shows(initial(30)));
  EXPECT_TRUE(marked_whole(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_PATTERNS));

  continue_with(press(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_PATTERNS) + "wait 60\n");
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_FALSE(marked_whole(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_PATTERNS));
  EXPECT_EQ(count_pixels(290, 85, 304, 99, 10), 225) << "cell (0, 1) is colour 10 on page 0";
  continue_with("type p\nwait 60\n");
  EXPECT_EQ(core::palette.palette_page, 1);
  EXPECT_TRUE(marked_whole(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_PATTERNS));
  EXPECT_TRUE(filled_with(initial(25), 290, 85, 304, 99)) << "cell (0, 1) of page 1";

  // An edit, then Quit without Save: the table keeps pattern 30 and colour 10 stays selected.
  continue_with(press_on_fat(0, 0) + release() + press(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_QUIT) +
                "wait 60\n");
  EXPECT_EQ(pattern_editor.pattern_editor_open, 0);
  EXPECT_EQ(core::palette.palette_selection, 10);
  EXPECT_TRUE(pad_shows(10));
  EXPECT_EQ(core::palette.pattern_table, core::INITIAL_PATTERN_TABLE);
  EXPECT_TRUE(main_panel_on_show());
  EXPECT_TRUE(painted().empty());
}

TEST_F(PatternEditorTest, PicksChangeTheColourOrThePatternAndThePadKeepsTheColour) {
  run_program(OPEN_EDITOR + press_on_fat(0, 0) + release());
  ASSERT_TRUE(editor_shows(with_pixel(initial(16), 0, 0, 1)));

  // A base colour: the fat points are painted in it from now on.
  continue_with(pick(0, 2) + press_on_fat(1, 0) + release());
  EXPECT_EQ(pattern_editor.editing_colour, 12);
  EXPECT_EQ(core::palette.palette_selection, 12);
  EXPECT_TRUE(pad_shows(12));
  EXPECT_TRUE(editor_shows(with_pixel(with_pixel(initial(16), 0, 0, 1), 1, 0, 12)));

  // A pattern: it becomes the one edited, the edit of 16 is dropped, the pad stays on 12.
  continue_with(pick(0, 11));
  EXPECT_EQ(pattern_editor.edited_code, 19);
  EXPECT_EQ(core::palette.palette_selection, 12);
  EXPECT_EQ(pattern_editor.editing_colour, 12);
  EXPECT_TRUE(pad_shows(12));
  EXPECT_TRUE(editor_shows(initial(19)));
  EXPECT_EQ(core::palette.pattern_table, core::INITIAL_PATTERN_TABLE);

  continue_with(press_on_fat(3, 3) + release());
  EXPECT_TRUE(editor_shows(with_pixel(initial(19), 3, 3, 12)));
}

// One stroke along the bottom row, up the right column and off the block's top-right corner,
// then one that jumps from inside to far off the top-left.
TEST_F(PatternEditorTest, AStrokePaintsEveryFatPointPassedAndKeepsToTheEdge) {
  run_program(OPEN_EDITOR + press_on_fat(0, 0) + hold_on_fat(1, 0) + hold_on_fat(2, 0) +
              hold_on_fat(3, 0) + hold_on_fat(3, 1) + hold_on_fat(3, 2) + hold_at(280, 245) +
              release());
  Pattern want = initial(16);
  for (int k = 0; k < 4; ++k) want = with_pixel(with_pixel(want, k, 0, 1), 3, k, 1);
  EXPECT_TRUE(editor_shows(want)) << "(3, 3) is reached only by keeping to the edge";
  EXPECT_EQ(pattern_editor.edit_pattern, want);
  EXPECT_EQ(core::palette.pattern_table, core::INITIAL_PATTERN_TABLE) << "not saved yet";

  continue_with(pick(0, 2) + press_on_fat(1, 2) + hold_at(10, 245) + release());
  want = with_pixel(with_pixel(want, 1, 2, 12), 0, 3, 12);
  EXPECT_TRUE(editor_shows(want));
  EXPECT_TRUE(editor_box_shown()) << "nothing is painted outside the block";
}

struct StartOutside {
  const char* name;
  int x, y;
};

class PatternEditorOutsideTest : public PatternEditorTest,
                                 public ::testing::WithParamInterface<StartOutside> {};

TEST_P(PatternEditorOutsideTest, APressStartingOffTheBlockPaintsNothingWhenDraggedOntoIt) {
  run_program(OPEN_EDITOR);
  const std::set<Pixel> before = painted();
  continue_with(press_at(GetParam().x, GetParam().y) + hold_on_fat(1, 1) + hold_on_fat(2, 2) +
                release());
  EXPECT_EQ(painted(), before);
  EXPECT_EQ(pattern_editor.edit_pattern, initial(16));
}

INSTANTIATE_TEST_SUITE_P(Starts, PatternEditorOutsideTest,
                         ::testing::Values(StartOutside{"BesideTheBlock", 162, 140},
                                           StartOutside{"OnThePreview", 120, 140},
                                           StartOutside{"JustBelowTheBlock", 200, 97},
                                           StartOutside{"OffTheBox", 30, 220}),
                         CaseName());

// Pattern 19 is cell (0, 11) of page 0. Its top row painted in colour 2 and saved: the bar
// shows it at once, Quit selects it, and a fill paints with it.
TEST_F(PatternEditorTest, SavePatternChangesTheBarAtOnceAndLaterPainting) {
  const std::string edit = pick(0, 11) + OPEN_EDITOR + pick(1, 1) + "drag " + fat(0, 3) + " " +
                           fat(3, 3) + " 6\nwait 60\n";
  const Pattern want = {0x2222, 0xAAAA, 0xEEAE, 0xAAAA};
  run_program(edit + press(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_SAVE) + "wait 60\n");
  EXPECT_EQ(core::palette.pattern_table[3], want);
  EXPECT_TRUE(filled_with(want, 290, 235, 304, 249)) << "the bar's cell for 19";
  EXPECT_EQ(pattern_editor.pattern_saved, 1);
  EXPECT_TRUE(unmarked(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_SAVE));
  EXPECT_EQ(pattern_editor.pattern_editor_open, 1) << "Save leaves the editor open";
  EXPECT_TRUE(pad_shows(2));

  continue_with("type q\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 19);
  EXPECT_TRUE(filled_with(want, 290, 43, 318, 67)) << "the pad";
  EXPECT_TRUE(main_panel_on_show());
  continue_with(press(PANEL_MAIN, core::TOOL_FILL) + "click 100 100\nwait 60\n");
  EXPECT_TRUE(filled_with(want, common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                          common::CANVAS_TOP))
      << "the canvas filled with 19";

  // After a save, Quit selects whichever pattern is being edited then, saved or not.
  restart();
  run_program(edit + "type s\nwait 60\n" + pick(1, 8) + "type q\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 20);
  EXPECT_EQ(core::palette.pattern_table[3], want);
  EXPECT_EQ(core::palette.pattern_table[4], initial(20));
}

// The preview has a pattern slot of its own: the painting slot still holds pattern 23, which
// the bar loaded last, so the pad shows 23 itself and not the pattern edited.
TEST_F(PatternEditorTest, ThePreviewLeavesThePaintingPatternAlone) {
  run_program(OPEN_EDITOR + press_on_fat(1, 1) + release() + "type q\nwait 60\n");
  ASSERT_EQ(platform::pen_state.loaded_pattern, 23) << "slot 8 still holds pattern 23";
  continue_with(pick(1, 11));
  EXPECT_EQ(core::palette.palette_selection, 23);
  EXPECT_TRUE(filled_with(initial(23), 290, 43, 318, 67)) << "the pad";
}

// Help in the middle of an edit: the page covers canvas and bar, then the stored pattern is
// shown again and the edit is gone; the picture underneath is still there for Quit.
TEST_F(PatternEditorTest, HelpDropsTheUnsavedEditAndKeepsThePicture) {
  const std::string line = press(PANEL_MAIN, core::TOOL_LINE) + drag(20, 150, 270, 150);
  run_program(line);
  const std::set<Pixel> picture = painted();
  const std::string to_help = line + OPEN_EDITOR + press_on_fat(0, 0) + release() +
                              press(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_HELP_BUTTON);
  restart();
  run_program(to_help + "wait 60\n");
  EXPECT_EQ(count_pixels(166, 98, 245, 177, 1), 0) << "the page covers the block";
  EXPECT_EQ(count_pixels(290, 85, 304, 99, 10), 0) << "the page covers the bar";
  EXPECT_EQ(pixel(319, 249), 2) << "the page's frame";

  restart();
  run_program(to_help + "wait 60\nclick 150 150\nwait 100\n");
  EXPECT_EQ(pattern_editor.pattern_editor_open, 1);
  EXPECT_EQ(core::panels.current_panel, PANEL_PATTERN_EDITOR);
  EXPECT_TRUE(editor_box_shown());
  EXPECT_TRUE(editor_shows(initial(16)));
  EXPECT_EQ(pattern_editor.edit_pattern, initial(16));
  EXPECT_TRUE(unmarked(PANEL_PATTERN_EDITOR, PATTERN_EDITOR_HELP_BUTTON));
  EXPECT_TRUE(pad_shows(1));
  EXPECT_EQ(count_pixels(290, 85, 304, 99, 10), 225) << "the bar is back on page 0";

  continue_with("type q\nwait 60\n");
  EXPECT_EQ(painted(), picture);
}

struct NoChange {
  const char* name;
  std::string steps;
};

class PatternEditorStaysTest : public PatternEditorTest,
                               public ::testing::WithParamInterface<NoChange> {};

// Escape in particular: it is Undo only on the main, Brush and Polys panels, and here an
// exchange with the snapshot would put the hidden picture over the editor.
TEST_P(PatternEditorStaysTest, TheEditorStaysAsItWas) {
  run_program(OPEN_EDITOR + press_on_fat(2, 1) + release());
  const std::set<Pixel> canvas = painted();
  const std::vector<uint8_t> panel = panel_pixels();
  const Pattern edit = pattern_editor.edit_pattern;
  continue_with(GetParam().steps + "move 150 150\nwait 100\n");
  EXPECT_EQ(pattern_editor.pattern_editor_open, 1);
  EXPECT_EQ(painted(), canvas);
  EXPECT_EQ(panel_pixels(), panel);
  EXPECT_EQ(pattern_editor.edit_pattern, edit);
  EXPECT_EQ(core::palette.pattern_table, core::INITIAL_PATTERN_TABLE);
}

INSTANTIATE_TEST_SUITE_P(
    Presses, PatternEditorStaysTest,
    ::testing::Values(NoChange{"KeyX", "type x\n"}, NoChange{"Escape", "type \\e\n"},
                      NoChange{"EmptyPanelRow", "click 150 25\n"},
                      NoChange{"CanvasOffTheBox", "click 30 220\n"},
                      NoChange{"OpPressOnTheBlock",
                               "move " + fat(1, 1) + "\nkeydown op\nwait 60\nkeyup op\n"}),
    CaseName());

TEST_F(PatternEditorTest, AnOpPressOnABaseColourStillStepsIt) {
  run_program(OPEN_EDITOR + "move 297 107\nkeydown op\nwait 60\nkeyup op\nwait 60\n");
  EXPECT_EQ(core::palette.base_colour_map[12], 13);
  EXPECT_EQ(machine().graphics().palette()[12], 13);
  EXPECT_EQ(core::palette.palette_selection, 1);
  EXPECT_EQ(pattern_editor.editing_colour, 1);
  EXPECT_EQ(pattern_editor.pattern_editor_open, 1);
}

}  // namespace
