// The panel tables, hit-testing by pointer and by key, place flags, highlights, the modal wait.
#include <cstring>
#include <string>
#include <vector>

#include "core/input.h"
#include "core/panels.h"
#include "program/buttons.h"
#include "program_fixture.h"

namespace {

using core::input;
using core::panels;

// Checks the panel tables and the code that turns a pointer position or a key into a button
// number. select_panel() makes a panel current, find_button() then reads core::input and leaves
// its answer in core::panels.button_hit, counted from 1 with 0 for no button. Most tests fill in
// core::input by hand and call these functions directly; those that draw or wait start the program
// first and go through call() or run(). Since input and panels are shared globals, a test must set
// whichever fields could steer the search elsewhere.
struct Button {
  const char* label;
  // Column and width are in character cells, and row counts text rows upwards from the bottom of
  // the screen. The width leaves out the two marker cells, so a button takes up width + 2 cells.
  int column, row, width;
};

// The buttons of every panel written out by hand, apart from the program's tables, indexed by
// PanelId.
const std::vector<std::vector<Button>> WANTED_PANELS = {
    {},
    {{"Draw", 0, 3, 6},   {"Brush", 8, 3, 6},  {"Undo", 16, 3, 5},  {"Whizzo", 24, 3, 6},
     {"Jar-1", 33, 3, 5}, {"Line", 0, 2, 6},   {"Rubber", 8, 2, 6}, {"Zoom", 16, 2, 5},
     {" ", 24, 2, 6},     {"Jar-2", 33, 2, 5}, {"Polys", 0, 1, 6},  {"Fill", 8, 1, 6},
     {"Store", 16, 1, 5}, {"Quit", 24, 1, 6},  {"Jar-3", 33, 1, 5}, {"Typing", 0, 0, 6},
     {" ", 8, 0, 6},      {"Area", 16, 0, 5},  {"Help", 24, 0, 6},  {"Jar-4", 33, 0, 5}},
    {{"Keep", 1, 3, 4},
     {"Catalogue", 13, 3, 9},
     {"Fetch", 1, 2, 5},
     {"New cat.", 13, 2, 9},
     {"Quit", 30, 2, 4},
     {"Revert", 1, 1, 6},
     {"Overlay", 1, 0, 7},
     {"Print", 13, 0, 5},
     {"Help", 30, 0, 4}},
    {{"Wipe", 8, 2, 4}, {"Cancel", 18, 2, 6}, {"Exit", 8, 0, 4}, {"Help", 18, 0, 4}},
    {{"Block", 0, 3, 8},
     {"Vast", 12, 3, 6},
     {"Quit", 30, 3, 4},
     {"Round", 0, 2, 8},
     {"Large", 12, 2, 6},
     {"Airbrush", 0, 1, 8},
     {"Medium", 12, 1, 6},
     {"Stipple", 0, 0, 8},
     {"Tiny", 12, 0, 6}},
    {{"Copy", 0, 2, 4},
     {"Up-down flip", 18, 2, 12},
     {"Quit", 34, 2, 4},
     {"Move", 0, 0, 4},
     {"Across flip", 18, 0, 12},
     {"Help", 34, 0, 4},
     {"Opaque", 7, 1, 6}},
    {{"Patterns", 0, 2, 8},
     {"Op button", 15, 2, 9},
     {"Quit", 30, 2, 4},
     {"Mess", 0, 1, 4},
     {"Amplify", 15, 1, 9},
     {"Edit pattern", 0, 0, 12},
     {"Grid", 15, 0, 4}},
    {{"Bold", 0, 2, 4},
     {"Padding:", 7, 2, 8},
     {"Mono", 16, 2, 4},
     {"1", 22, 2, 1},
     {"2", 25, 2, 1},
     {"3", 28, 2, 1},
     {"Quit", 33, 2, 4},
     {"Tall", 0, 1, 4},
     {"Leading:", 7, 1, 8},
     {"None", 16, 1, 4},
     {"2", 22, 1, 1},
     {"4", 25, 1, 1},
     {"6", 28, 1, 1},
     {"Help", 33, 1, 4},
     {"Wide", 0, 0, 4},
     {"Size:", 7, 0, 5},
     {"9", 15, 0, 1},
     {"12", 18, 0, 2}},
    {{"Square", 0, 2, 6},
     {"Quit", 28, 2, 4},
     {"Oblong", 0, 1, 6},
     {"Filled", 14, 1, 6},
     {"Circle", 0, 0, 6}},
    {{"Negative", 0, 2, 8}, {"Start print", 15, 2, 11}, {"Quit", 31, 2, 4}},
    {{"Quit", 30, 2, 4}, {"Help", 30, 0, 4}, {"Revert", 20, 0, 6}},
    {{"Yes", 15, 0, 3}, {"No", 25, 0, 2}},
    {{"View canvas", 1, 2, 11},
     {"Quit", 28, 2, 4},
     {"Flip background", 1, 0, 15},
     {"Help", 28, 0, 4}},
    {{"Patterns", 4, 2, 8}, {"Quit", 28, 2, 4}, {"Save pattern", 4, 0, 12}, {"Help", 28, 0, 4}},
};

TEST_F(ProgramTest, PanelDirectoryHoldsEveryButtonInItsPlace) {
  ASSERT_EQ(core::PANEL_DIRECTORY.size(), WANTED_PANELS.size());
  // Entry 0 is an empty placeholder that keeps the list in step with the panel ids, so the
  // comparison starts at 1.
  for (std::size_t id = 1; id < WANTED_PANELS.size(); ++id) {
    const core::PanelDef& panel = core::PANEL_DIRECTORY[id];
    const auto& wanted = WANTED_PANELS[id];
    // This has to be an ASSERT, because the loop below indexes the program's buttons by the wanted
    // count.
    ASSERT_EQ(panel.button_count, wanted.size()) << "panel " << id;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
      const core::ButtonDef& b = panel.buttons[i];
      SCOPED_TRACE(testing::Message() << "panel " << id << " button " << i + 1);
      EXPECT_STREQ(b.label, wanted[i].label);
      EXPECT_EQ(b.column, wanted[i].column);
      EXPECT_EQ(b.row, wanted[i].row);
      EXPECT_EQ(b.width, wanted[i].width);
      // The label fits its cells and the right marker stays on the screen.
      EXPECT_LE(std::strlen(b.label), b.width);
      // The left marker is in the button's own column, the label starts one cell further on and
      // the right marker follows the width. Jar-1 at column 33 with width 5 has its right marker
      // in cell 39, the last of the 40 on the screen.
      EXPECT_LE(b.column + b.width + 1, 39);
      EXPECT_LE(b.row, 3);
    }
  }
}

struct KeyCase {
  uint8_t panel;
  const char* keys;  // in button order; '-' where the key goes to an earlier button
};

TEST_F(ProgramTest, FirstLetterOfALabelFindsItsButton) {
  const KeyCase cases[] = {
      {core::PANEL_MAIN, "DBUWJLRZ -PFSQ-T AH-"},  // a space finds the first blank button
      {core::PANEL_STORE, "KCFNQROPH"},
      {core::PANEL_QUIT, "WCEH"},
      {core::PANEL_BRUSH, "BVQRLAMST"},
      {core::PANEL_AREA, "CUQMAHO"},
      {core::PANEL_WHIZZO, "POQMAEG"},
      {core::PANEL_POLYS, "SQOFC"},
      {core::PANEL_PRINT, "NSQ"},
      {core::PANEL_PALETTE_EDITOR, "QHR"},
      {core::PANEL_YES_NO, "YN"},
      {core::PANEL_ZOOM, "VQFH"},
      {core::PANEL_PATTERN_EDITOR, "PQSH"},
  };
  for (const KeyCase& c : cases) {
    core::select_panel(c.panel);
    // The string must have one character per button, since its index is used as the button's place
    // in the panel.
    ASSERT_EQ(std::strlen(c.keys), panels.panel_button_count) << "panel " << int(c.panel);
    for (uint8_t i = 0; c.keys[i] != '\0'; ++i) {
      // Two kinds of entry are skipped because an earlier button takes the key: those marked '-'
      // and the main panel's second blank button. A space is therefore tried at index 8 only,
      // where it must find button 9.
      if (c.keys[i] == '-' || (c.keys[i] == ' ' && i != 8)) continue;
      // With a press or an op press set, find_button() would go by the pointer's position and not
      // look at the key.
      input.press_button = 0;
      input.op_button = 0;
      input.last_key = static_cast<uint8_t>(c.keys[i]);
      core::find_button();
      EXPECT_EQ(panels.button_hit, i + 1) << "panel " << int(c.panel) << " key " << c.keys[i];
    }
  }
}

// Folding takes 32 off every code tried here from 97 up, not just off letters: 'l' (108) becomes
// 'L' (76), '{' (123) becomes '[' (91) and 127 becomes 95. The folded code is written back to
// last_key even when no button matches, as 'x' shows. The test sets no press itself, so both
// button fields must be 0 when it starts.
TEST_F(ProgramTest, KeyMatchFoldsLowerCaseAndIgnoresUnknownKeys) {
  const struct {
    uint8_t panel;
    uint8_t key;
    uint8_t button;
    uint8_t key_after;
  } cases[] = {
      {core::PANEL_MAIN, 'l', MAIN_LINE, 'L'},  {core::PANEL_MAIN, 'q', MAIN_QUIT, 'Q'},
      {core::PANEL_MAIN, 'J', MAIN_JAR_1, 'J'}, {core::PANEL_MAIN, 'j', MAIN_JAR_1, 'J'},
      {core::PANEL_QUIT, 'e', QUIT_EXIT, 'E'},  {core::PANEL_QUIT, 'C', QUIT_CANCEL, 'C'},
      {core::PANEL_MAIN, 'x', 0, 'X'},          {core::PANEL_MAIN, '2', 0, '2'},
      {core::PANEL_MAIN, 127, 0, 95},           {core::PANEL_MAIN, 'C', 0, 'C'},
      {core::PANEL_MAIN, '{', 0, '['},          {core::PANEL_YES_NO, 'n', YES_NO_NO, 'N'},
  };
  for (const auto& c : cases) {
    core::select_panel(c.panel);
    input.last_key = c.key;
    core::find_button();
    EXPECT_EQ(panels.button_hit, c.button) << "key " << int(c.key);
    EXPECT_EQ(input.last_key, c.key_after) << "key " << int(c.key);
  }
}

struct HitCase {
  uint8_t panel;
  int16_t x, y;
  uint8_t button;
};

TEST_F(ProgramTest, PointerHitsTheButtonWhoseCellsItIsIn) {
  // Cells are 8 pixels wide and text rows 10 high, so y 30 to 39 is row 3 and y 40 and 41 belong
  // to no row. A button answers from its left marker to its right one: Undo, at column 16 with
  // width 5, covers cells 16 to 22, which makes x 183 a hit and x 184 a miss.
  const HitCase cases[] = {
      {core::PANEL_MAIN, 0, 30, MAIN_DRAW},           // Draw's left marker cell
      {core::PANEL_MAIN, 7 * 8 + 7, 39, MAIN_DRAW},   // Draw's right marker cell
      {core::PANEL_MAIN, 8 * 8, 30, MAIN_BRUSH},      // Brush's left marker cell
      {core::PANEL_MAIN, 22 * 8 + 7, 35, MAIN_UNDO},  // Undo's right marker cell
      {core::PANEL_MAIN, 23 * 8, 35, 0},              // past Undo's right marker
      {core::PANEL_MAIN, 32 * 8 + 4, 25, 0},          // between the blank button and Jar-2
      {core::PANEL_MAIN, 39 * 8 + 7, 0, MAIN_JAR_4},  // Jar-4's right marker, the screen's corner
      {core::PANEL_MAIN, 100, 40, 0},                 // below the canvas, above text row 3
      {core::PANEL_MAIN, 100, 41, 0},
      {core::PANEL_MAIN, 100, 39, MAIN_BRUSH},
      {core::PANEL_MAIN, 100, 100, 0},                   // over the canvas
      {core::PANEL_MAIN, 24 * 8, 20, MAIN_BLANK_UPPER},  // the blank buttons are hit like any other
      {core::PANEL_TYPING, 16 * 8 + 4, 25, TYPING_PADDING},  // shared cell: the earlier button wins
      {core::PANEL_TYPING, 16 * 8 + 4, 15, TYPING_LEADING},
      {core::PANEL_TYPING, 17 * 8, 25, TYPING_MONO},
      {core::PANEL_TYPING, 21 * 8, 5, TYPING_SIZE_12},  // "12"'s right marker
      {core::PANEL_TYPING, 14 * 8, 5, 0},               // between "Size:" and "9"
      {core::PANEL_QUIT, 8 * 8, 5, QUIT_EXIT},
      {core::PANEL_QUIT, 8 * 8, 15, 0},  // row 1 of the Quit panel is empty
  };
  for (const HitCase& c : cases) {
    core::select_panel(c.panel);
    input.pointer_x = c.x;
    input.pointer_y = c.y;
    // No key is waiting, so a hit can only have come from the position.
    input.last_key = 0;
    input.op_button = 0;
    input.press_button = 1;
    core::find_button();
    EXPECT_EQ(panels.button_hit, c.button)
        << "panel " << int(c.panel) << " at " << c.x << "," << c.y;
    // An op press hits by position just the same.
    input.press_button = 0;
    // Only the op button is down this time; the button found must be the same as for an ordinary
    // press.
    input.op_button = 1;
    core::find_button();
    EXPECT_EQ(panels.button_hit, c.button) << "op press at " << c.x << "," << c.y;
  }
}

TEST_F(ProgramTest, APressHitsByPositionAndNothingHitsWithoutPressOrKey) {
  core::select_panel(core::PANEL_MAIN);
  input.pointer_x = 4;  // over Draw
  input.pointer_y = 35;
  input.press_button = 1;
  // The key would find Line while the pointer is over Draw, so the result shows which of the two
  // find_button() prefers.
  input.last_key = 'L';
  core::find_button();
  EXPECT_EQ(panels.button_hit, MAIN_DRAW);

  // A stale number is planted first, so that the 0 expected below proves find_button() clears the
  // field when there is nothing to look up.
  panels.button_hit = 7;
  input.press_button = 0;
  input.last_key = 0;
  core::find_button();
  EXPECT_EQ(panels.button_hit, 0);
}

TEST_F(ProgramTest, LocatePointerSetsExactlyOnePlace) {
  // The rows sit on the borders between the places. Height decides first: at y 41 and below it is
  // the panel across the full width, even at x 300. From y 42 up, x 287 is the last canvas column
  // and 288 the first of the palette.
  const struct {
    int16_t x, y;
    uint8_t canvas, panel, palette;
  } cases[] = {
      {0, 249, 1, 0, 0}, {287, 42, 1, 0, 0}, {288, 42, 0, 0, 1}, {319, 249, 0, 0, 1},
      {0, 41, 0, 1, 0},  {319, 0, 0, 1, 0},  {300, 41, 0, 1, 0}, {100, 100, 1, 0, 0},
  };
  for (const auto& c : cases) {
    input.pointer_x = c.x;
    input.pointer_y = c.y;
    core::locate_pointer();
    EXPECT_EQ(panels.over_canvas, c.canvas) << c.x << "," << c.y;
    EXPECT_EQ(panels.over_panel, c.panel) << c.x << "," << c.y;
    EXPECT_EQ(panels.over_palette, c.palette) << c.x << "," << c.y;
  }
}

TEST_F(ProgramTest, HighlightMarksBothMarkerCellsAndUnhighlightRemovesThem) {
  start_program();
  // Taken with Draw already highlighted by start-up, so the later comparisons also show that
  // Draw's own markers are left alone.
  const auto shown = panel_pixels();
  call([] { core::highlight_button(0); });
  EXPECT_EQ(panel_pixels(), shown) << "button 0 draws nothing";
  // The main panel has 20 buttons, which makes 21 the first number past the end.
  call([] { core::highlight_button(21); });
  EXPECT_EQ(panel_pixels(), shown) << "a number past the panel's buttons draws nothing";

  call([] { core::highlight_button(MAIN_STORE); });  // cells 16 and 22 of row 1
  EXPECT_TRUE(cell_has(16, 1, core::LABEL_COLOUR));
  EXPECT_TRUE(cell_has(22, 1, core::LABEL_COLOUR));
  // Store's right marker is in cell 16 + 5 + 1 = 22, so cell 23 has to stay free of the label
  // colour.
  EXPECT_FALSE(cell_has(23, 1, core::LABEL_COLOUR));
  call([] { core::unhighlight_button(MAIN_STORE); });
  // Comparing the whole panel area proves that removing the markers damages neither the label nor
  // a neighbouring button.
  EXPECT_EQ(panel_pixels(), shown);
}

TEST_F(ProgramTest, ModalWaitEndsOnAPressOrAKeyButNotOnAnOpPress) {
  start_program();
  // The op press lies over Zoom; the wait must end only at the click on Line.
  script("move 140 25\nkeydown op\nwait 60\nkeyup op\nclick 12 25\nwait 100");
  // run() gives back no value when the function returns by itself, and a value when the script
  // runs out first.
  EXPECT_FALSE(run([] { core::wait_panel_press(); }).has_value());
  EXPECT_EQ(panels.button_hit, MAIN_LINE);

  // This script has no click and no typed key, so the wait is still going when the script ends.
  script("move 140 25\nkeydown op\nwait 100\nkeyup op\nwait 40");
  EXPECT_TRUE(run([] { core::wait_panel_press(); }).has_value()) << "an op press ended the wait";

  // Another panel is made current so that the lower-case e has a button to find, Exit; no main
  // panel label begins with E.
  call([] { core::select_panel(core::PANEL_QUIT); });
  script("type e\nwait 40");
  EXPECT_FALSE(run([] { core::wait_panel_press(); }).has_value());
  EXPECT_EQ(panels.button_hit, QUIT_EXIT);
}

}  // namespace
