// A child's sessions: a colour and a pattern from the bar, Draw and the brush, Undo twice; a
// pattern redrawn and painted with, then a base colour changed and put back.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program_fixture.h"
#include "script_steps.h"

namespace {

// Colour 12 from cell (0, 2), a Draw line along y 100; pattern 19 (colours 10 and 14) from
// cell (0, 11), the Brush (Round, Medium) and one dab at (200, 200).
const std::string SESSION =
    "click 297 100\n"
    "drag 20 100 120 100 4\n"
    "click 297 240\n"
    "click 80 35\n"
    "wait 60\n"
    "click 200 200\n"
    "wait 60\n";

class SessionTest : public ProgramTest {
 protected:
  int dab_pixels() const {
    return count_pixels(190, 190, 210, 210, 10) + count_pixels(190, 190, 210, 210, 14);
  }
};

TEST_F(SessionTest, ColourAndPatternPaintAndUndoTwiceBringsTheDabBack) {
  run_program(SESSION);
  ASSERT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  EXPECT_EQ(core::palette.palette_selection, 19);
  // The pad shows the pattern.
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 10) + count_pixels(290, 43, 318, 67, 14), 29 * 25);
  EXPECT_GT(count_pixels(290, 43, 318, 67, 14), 0);
  // The line: exactly x 20..120 of row 100 in colour 12, nothing else.
  EXPECT_EQ(count_pixels(20, 100, 120, 100, 12), 101);
  EXPECT_EQ(count_canvas_pixels(12), 101);
  // The dab: a patterned disc of radius 2 around (200, 200).
  const int dab = dab_pixels();
  EXPECT_GE(dab, 9);
  EXPECT_EQ(count_pixels(198, 198, 202, 202, 10) + count_pixels(198, 198, 202, 202, 14), dab);
  EXPECT_GT(count_pixels(198, 198, 202, 202, 10), 0);
  EXPECT_GT(count_pixels(198, 198, 202, 202, 14), 0);

  // Escape is Undo on the Brush panel: the first takes the dab away, the line stays.
  restart();
  run_program(SESSION + "type \\e\nwait 60\n");
  EXPECT_EQ(dab_pixels(), 0);
  EXPECT_EQ(count_canvas_pixels(12), 101);

  // The second brings the dab back exactly.
  restart();
  run_program(SESSION + "type \\e\nwait 60\ntype \\e\nwait 60\n");
  EXPECT_EQ(dab_pixels(), dab);
  EXPECT_EQ(count_canvas_pixels(12), 101);
  EXPECT_EQ(core::palette.palette_selection, 19) << "Undo leaves the selection alone";
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 10) + count_pixels(290, 43, 318, 67, 14), 29 * 25);
}

// Pattern 19 (cell (0, 11)) opened in the pattern editor from Whizzo, its top row painted in
// colour 2 (cell (1, 1)) and saved; Quit selects it and Fill covers the canvas with it. Then
// Mess: three presses on colour 2 in the palette editor, and Revert by its key.
const std::string NEW_PATTERN_SESSION =
    "click 297 242\n" + press(core::PANEL_MAIN, MAIN_WHIZZO) +
    "type e\nwait 60\nclick 312 92\nwait 60\n" +
    "drag 176 168 236 168 6\nwait 60\ntype s\nwait 60\ntype q\nwait 60\n" +
    press(core::PANEL_MAIN, core::TOOL_FILL) + "click 100 100\nwait 60\n";
const std::string STEP_COLOUR_2_THRICE =
    press(core::PANEL_MAIN, MAIN_WHIZZO) + "type m\nwait 60\n" +
    "click 312 92\nwait 60\nclick 312 92\nwait 60\n" + "click 312 92\nwait 60\n";

class NewPatternSessionTest : public ProgramTest {
 protected:
  // Canvas pixels that differ from the new pattern 19 (2222 AAAA EEAE AAAA) as the fill lays
  // it: row (249 - y) mod 4, column x mod 4.
  int off_pattern() const {
    constexpr std::array<uint16_t, 4> rows{0x2222, 0xAAAA, 0xEEAE, 0xAAAA};
    int n = 0;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x)
        if (pixel(x, y) !=
            (rows[static_cast<std::size_t>((249 - y) & 3)] >> (12 - 4 * (x & 3)) & 15))
          ++n;
    return n;
  }
  static bool identity_palette(const std::array<uint16_t, 16>& p) {
    for (uint16_t c = 0; c < 16; ++c)
      if (p[c] != c) return false;
    return true;
  }
};

TEST_F(NewPatternSessionTest, EditSaveAndPaintAPatternThenChangeAColourAndRevertIt) {
  run_program(NEW_PATTERN_SESSION);
  EXPECT_EQ(core::palette.palette_selection, 19);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(off_pattern(), 0) << "the canvas is filled with the new pattern";
  const core::Pattern saved = core::palette.pattern_table[3];

  // Three steps of base colour 2 change its hue on the screen, not the picture's indices.
  restart();
  run_program(NEW_PATTERN_SESSION + STEP_COLOUR_2_THRICE);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_PALETTE_EDITOR);
  EXPECT_EQ(core::palette.base_colour_map[2], 5);
  EXPECT_EQ(machine().graphics().palette()[2], 5);
  EXPECT_EQ(off_pattern(), 0);
  EXPECT_EQ(core::palette.palette_selection, 19) << "the editor selects nothing";

  restart();
  run_program(NEW_PATTERN_SESSION + STEP_COLOUR_2_THRICE + "type r\nwait 60\ntype q\nwait 100\n");
  EXPECT_TRUE(identity_palette(core::palette.base_colour_map));
  EXPECT_TRUE(identity_palette(machine().graphics().palette()));
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(off_pattern(), 0);
  EXPECT_EQ(core::palette.pattern_table[3], saved) << "the saved pattern outlives the editors";
  EXPECT_EQ(core::palette.palette_selection, 19);
}

}  // namespace
