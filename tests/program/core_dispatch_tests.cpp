// The main loop's dispatch and the main panel, driven as a child would drive them.
#include <set>
#include <string>
#include <vector>

#include "colour/whizzo.h"
#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "paint/brush.h"
#include "paint/jars.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/main_panel.h"
#include "program_fixture.h"
#include "script_steps.h"

namespace {

using core::tools;
using machine::graphics_functions::FILL_POLYGON;
using machine::graphics_functions::RESTORE_IMAGE;

// Where to click a main-panel button: the first cell of its label.
std::string click_cell(int column, int row) {
  // column is the button's left marker cell and the label starts one cell on, so 12 is the middle
  // of that next 8-pixel cell. Rows are 10 high and count from the bottom: column 16, row 3 gives
  // "click 140 35", the Undo button.
  return "click " + std::to_string(column * 8 + 12) + " " + std::to_string(row * 10 + 5);
}

// Tests here either play a script through the whole program with run_program and then read the
// program's state, or start it and use call to enter one function directly. restart comes between
// runs, and a setting such as grid_option is made after it and before the next run.
class DispatchTest : public ProgramTest {
 protected:
  int canvas_count(uint8_t index) const { return count_canvas_pixels(index); }
  // Filled rectangles drawn so far; the pointer over the panel area is drawn as text.
  uint64_t panel_fills() {
    // Counts from the program's start, so totals are compared between runs whose scripts differ by
    // the press in question. An extra panel redraw would raise it.
    return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS, FILL_POLYGON);
  }
  // Each Undo, by button or Escape, is expected to cost one image restore, which makes this a
  // count of Undos acted on.
  uint64_t restores() {
    return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS, RESTORE_IMAGE);
  }
};

struct SwitchCase {
  std::string steps;
  uint8_t tool;
  int column, width, row;
};

// The table mixes upper and lower case letters, and the click at x 64 lands in column 8, outside
// the label that starts in column 9.
TEST_F(DispatchTest, PressingAWordOrTypingItsLetterSwitchesTheTool) {
  const SwitchCase cases[] = {
      {click_cell(0, 2), core::TOOL_LINE, 0, 6, 2},
      {"type l", core::TOOL_LINE, 0, 6, 2},
      {"type R", core::TOOL_RUBBER, 8, 6, 2},
      {click_cell(8, 2), core::TOOL_RUBBER, 8, 6, 2},
      {"type f", core::TOOL_FILL, 8, 6, 1},
      {"click 64 15", core::TOOL_FILL, 8, 6, 1},  // Fill's left marker cell
  };
  for (const SwitchCase& c : cases) {
    restart();
    run_program(c.steps + "\nwait 40");
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(tools.current_tool, c.tool);
    EXPECT_EQ(tools.previous_tool, 0) << "a tool switch leaves previous_tool alone";
    EXPECT_TRUE(markers_shown(c.column, c.width, c.row));
    EXPECT_TRUE(markers_clear(0, 6, 3)) << "Draw lost its markers";
    EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  }
}

TEST_F(DispatchTest, DrawPressedWhileDrawIsCurrentAndTheBlankButtonsChangeNothing) {
  run_program("wait 100");
  // The untouched panel and its fill count are the yardstick: a press that redrew the same panel
  // would leave the pixels equal but raise the count.
  const std::vector<uint8_t> before = panel_pixels();
  const uint64_t fills = panel_fills();
  const struct {
    std::string steps;
    // The number button_hit must hold; without it a click that missed the button would pass as one
    // that was ignored.
    uint8_t hit;
  } cases[] = {
      {click_cell(0, 3), 1},
      {"click 200 25", 9},  // blank button, row 2
      {"click 70 5", 17},   // blank button, row 0
  };
  for (const auto& c : cases) {
    restart();
    run_program(c.steps + "\nwait 40");
    SCOPED_TRACE(c.steps);
    EXPECT_EQ(core::panels.button_hit, c.hit) << "the press reached the button";
    EXPECT_EQ(panel_pixels(), before);
    EXPECT_EQ(panel_fills(), fills) << "the panel was not cleared and drawn again";
    EXPECT_EQ(tools.current_tool, core::TOOL_DRAW);
    EXPECT_EQ(tools.previous_tool, 0);
  }

  // A space finds the first blank button, which is ignored just the same.
  restart();
  start_program();
  call([] {
    core::input.last_key = ' ';
    program::main_panel_press();
  });
  EXPECT_EQ(core::panels.button_hit, MAIN_BLANK_UPPER);
  EXPECT_EQ(panel_pixels(), before);
  EXPECT_EQ(tools.current_tool, core::TOOL_DRAW);
}

// Opening Zoom stores the tool to return to. If the second press stored it again, previous_tool
// would become Zoom itself and Line would be lost.
TEST_F(DispatchTest, ZoomPressedTwiceKeepsTheToolFromBeforeIt) {
  run_program(click_cell(0, 2) + "\n" + click_cell(16, 2) + "\n" + click_cell(16, 2) + "\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_ZOOM);
  EXPECT_EQ(tools.previous_tool, core::TOOL_LINE);
  EXPECT_TRUE(markers_shown(16, 5, 2));
  EXPECT_TRUE(markers_clear(0, 6, 2)) << "Line lost its markers";
}

TEST_F(DispatchTest, TypingAndAreaSelectTheirToolAndRestoreToolBringsTheOldOneBack) {
  core::input.grid_option = 1;
  run_program(click_cell(0, 2) + "\n" + click_cell(16, 0) + "\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_AREA);
  EXPECT_EQ(tools.previous_tool, core::TOOL_LINE);
  // -8 has its three lowest bits clear, so as an AND mask it brings a coordinate down to a
  // multiple of 8: 103 becomes 96. A mask of -1 changes nothing.
  EXPECT_EQ(core::input.grid_mask, -8);

  call([] { core::restore_tool(); });
  EXPECT_EQ(tools.current_tool, core::TOOL_LINE);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_TRUE(markers_shown(0, 6, 2));
  EXPECT_TRUE(markers_clear(16, 5, 0));
  EXPECT_EQ(core::input.grid_mask, -8) << "the grid follows Line";

  restart();
  run_program(click_cell(0, 0) + "\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_TYPING);
  EXPECT_EQ(tools.previous_tool, core::TOOL_DRAW);
}

// Whatever the quitted panel left in the panel area, restore_tool draws the main panel afresh
// with the restored tool marked, and sets the grid for that tool (on for Line, off for Draw).
TEST_F(DispatchTest, RestoreToolRedrawsTheMainPanelAndSetsTheGridForTheRestoredTool) {
  const struct {
    const char* name;
    std::string tool_click;  // empty: Draw, the tool at start-up
    uint8_t tool;
    int16_t grid_mask;
  } cases[] = {
      {"Line", click_cell(0, 2) + "\n", core::TOOL_LINE, -8},
      {"Draw", "", core::TOOL_DRAW, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    run_program(c.tool_click + "wait 40");
    // The panel as it looks when the tool was picked and no other panel opened; restore_tool must
    // reproduce it pixel for pixel.
    const std::vector<uint8_t> wanted = panel_pixels();

    for (const std::string& opener : {click_cell(16, 0), click_cell(0, 0)}) {  // Area, Typing
      restart();
      core::input.grid_option = 1;
      run_program(c.tool_click + opener + "\nwait 40");
      // Makes sure the mask starts at -8, so that for Draw the later -1 shows restore_tool has set
      // it.
      ASSERT_EQ(core::input.grid_mask, -8) << "Area and Typing use the grid";
      call([] {
        // Covers the whole panel area in one colour, so a spot that restore_tool fails to redraw
        // shows up in the comparison.
        platform::fill_box(0, 0, 319, 41, 3);  // the other panel's leftovers
        core::restore_tool();
      });
      EXPECT_EQ(tools.current_tool, c.tool);
      EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
      EXPECT_EQ(core::input.grid_mask, c.grid_mask);
      EXPECT_EQ(panel_pixels(), wanted);
    }
  }
}

TEST_F(DispatchTest, GridAppliesOnlyToLinePolysTypingAndArea) {
  core::input.grid_option = 1;
  // Every id from 0 to 20 is tried with the option on: the four listed below get -8, the other 17
  // must get -1. With the option off, even Line gets -1.
  for (int tool = 0; tool <= 20; ++tool) {
    tools.current_tool = static_cast<uint8_t>(tool);
    core::apply_grid_for_tool();
    const bool gridded = tool == 6 || tool == 11 || tool == 16 || tool == 18;
    EXPECT_EQ(core::input.grid_mask, gridded ? -8 : -1) << "tool " << tool;
  }
  core::input.grid_option = 0;
  tools.current_tool = core::TOOL_LINE;
  core::apply_grid_for_tool();
  EXPECT_EQ(core::input.grid_mask, -1);

  // Through the panel: Line turns the grid on, Draw turns it off again.
  restart();
  core::input.grid_option = 1;
  run_program(click_cell(0, 2) + "\nwait 40");
  EXPECT_EQ(core::input.grid_mask, -8);
  restart();
  core::input.grid_option = 1;
  run_program(click_cell(0, 2) + "\n" + click_cell(0, 3) + "\nwait 40");
  EXPECT_EQ(core::input.grid_mask, -1);
}

TEST_F(DispatchTest, DigitKeysPickUpJarsOnlyOnTheMainPanel) {
  run_program("type 2\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_BRUSH);
  EXPECT_EQ(core::palette.palette_selection, 13);
  EXPECT_EQ(paint::brush.brush_shape, paint::SHAPE_BLOCK);

  restart();
  run_program("type 4\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_FILL);
  EXPECT_EQ(core::palette.palette_selection, 32);

  restart();
  // There are four Jars, so 5 is the first digit without one; tool and colour stay as at start-up.
  run_program("type 5\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_DRAW);
  EXPECT_EQ(core::palette.palette_selection, 1);

  restart();
  run_program("type p\nwait 40\ntype 2\nwait 40");
  EXPECT_EQ(core::panels.current_panel, core::PANEL_POLYS);
  EXPECT_EQ(tools.current_tool, core::TOOL_POLYS);
  EXPECT_EQ(core::palette.palette_selection, 1) << "no Jar was picked up";
}

TEST_F(DispatchTest, LowerCaseQOpensTheQuitPanel) {
  run_program("type q\nwait 40");
  EXPECT_EQ(core::panels.current_panel, core::PANEL_QUIT);
}

TEST_F(DispatchTest, EscapeUndoesOnTheMainPanelAndAgainRedoes) {
  const std::string stroke = "drag 50 100 150 150\nwait 20\n";
  run_program(stroke);
  const int painted = canvas_count(1);
  // Without this a stroke that painted nothing would satisfy the comparisons below.
  ASSERT_GT(painted, 0);

  restart();
  run_program(stroke + "type \\e\nwait 40");
  EXPECT_EQ(canvas_count(1), 0);

  restart();
  run_program(stroke + "type \\e\nwait 40\ntype \\e\nwait 40");
  EXPECT_EQ(canvas_count(1), painted);
}

TEST_F(DispatchTest, UndoButtonPressedTwiceBringsTheChangeBack) {
  const std::string stroke = "drag 50 100 150 150\nwait 20\n";
  // The wait parts repeated presses, giving the program time to act on one before the next.
  const std::string undo = click_cell(16, 3) + "\nwait 40\n";
  run_program(stroke);
  const std::set<Pixel> stroke_pixels = painted();
  ASSERT_FALSE(stroke_pixels.empty());

  const struct {
    int presses;
    bool shown;
  } cases[] = {{1, false}, {2, true}, {3, false}};
  for (const auto& c : cases) {
    restart();
    std::string steps = stroke;
    for (int i = 0; i < c.presses; ++i) steps += undo;
    run_program(steps);
    SCOPED_TRACE(testing::Message() << c.presses << " Undo presses");
    // Undo exchanges canvas and snapshot, so an odd number of presses leaves the canvas blank and
    // an even number brings the stroke back.
    EXPECT_EQ(painted(), c.shown ? stroke_pixels : std::set<Pixel>{});
    EXPECT_EQ(restores(), static_cast<uint64_t>(c.presses));
    EXPECT_TRUE(markers_clear(16, 5, 3)) << "Undo only flashes";
  }
}

TEST_F(DispatchTest, EscapeUndoesOnlyOnTheMainBrushAndPolysPanels) {
  start_program();
  for (uint8_t id = 1; id <= 13; ++id) {
    call([id] {
      // Saved before the box is drawn, so the snapshot lacks the box and an undo takes it off:
      // pixel (15, 55) goes from 3 back to 0.
      core::save_canvas();
      platform::fill_box(10, 50, 20, 60, 3);
      core::select_panel(id);
      core::input.last_key = 27;
      program::panel_press();
    });
    const bool undoes =
        id == core::PANEL_MAIN || id == core::PANEL_BRUSH || id == core::PANEL_POLYS;
    EXPECT_EQ(pixel(15, 55), undoes ? 0 : 3) << "panel " << int(id);
    // The program keeps running from panel to panel, so a box left where Escape did nothing would
    // be saved in the next snapshot and would survive that undo.
    call([] { platform::fill_box(10, 50, 20, 60, 0); });
  }
}

TEST_F(DispatchTest, APanelPressIsActedOnOnceHoweverLongItIsHeld) {
  const std::string stroke = "drag 50 100 150 150\nwait 20\n";
  // The button is down for the whole wait of 400; acting on it at each poll would give many
  // restores, and an even number would bring the stroke back.
  run_program(stroke + "move 140 35\ndown left\nwait 400\nup left\nwait 40");
  EXPECT_EQ(restores(), 1u);
  EXPECT_EQ(canvas_count(1), 0) << "the stroke was undone";
  EXPECT_TRUE(markers_clear(16, 5, 3)) << "Undo only flashes";
  EXPECT_TRUE(markers_shown(0, 6, 3)) << "Draw stays highlighted";
}

TEST_F(DispatchTest, APanelPressLastsUntilTheOpKeyIsLetGoToo) {
  // Line pressed with the op key held; the pointer then moves over Jar-3 while the key is
  // still down. The press is not over yet, so that Jar is not filled.
  const paint::Jar jar3 = paint::jar_state.jars[2];
  run_program(
      "keydown op\nmove 12 25\ndown left\nwait 40\nup left\nmove 284 15\nwait 100\n"
      "keyup op\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_LINE);
  // A fill stores the current tool in the Jar, so one wrongly made here would have left Line in
  // it.
  EXPECT_EQ(paint::jar_state.jars[2].tool, jar3.tool);
  EXPECT_EQ(paint::jar_state.jars[2].colour, jar3.colour);
}

TEST_F(DispatchTest, AModalPanelAnsweredBringsTheMainPanelBack) {
  run_program("wait 40");
  const std::vector<uint8_t> before = panel_pixels();
  // Each leaves its button's markers behind unless the main panel is drawn afresh.
  const char* const ways[] = {
      "type q\nwait 40\ntype c\nwait 40",               // Quit, then Cancel
      "click 204 15\nwait 40\nclick 150 200\nwait 40",  // Quit, then a press off the panel
      "type h\nwait 40\ntype x\nwait 40",               // Help, dismissed by a key
      "click 204 5\nwait 40\nclick 100 100\nwait 40",   // Help, dismissed by a press
  };
  for (const char* steps : ways) {
    restart();
    run_program(steps);
    SCOPED_TRACE(steps);
    EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
    EXPECT_EQ(panel_pixels(), before);
    EXPECT_EQ(tools.current_tool, core::TOOL_DRAW);
  }
}

TEST_F(DispatchTest, APressOnTheCanvasPaintsOnlyTheCanvas) {
  // Jar-1 is a Large stipple: its lines reach 10 pixels from the pointer.
  run_program("type 1\nwait 40");
  // Taken after picking up Jar-1 too, so that whatever the pick-up changes on the panel is in both
  // pictures and only the stroke can make a difference.
  const std::vector<uint8_t> before = panel_pixels();
  restart();
  // At y 44 the stipple could reach down to 34, past the canvas's lowest row 42 into the panel, so
  // clipping is what keeps the panel unchanged.
  run_program("type 1\nwait 40\nmove 100 44\ndown left\nwait 400\nup left\nwait 40");
  EXPECT_GT(count_pixels(0, 42, 287, 47, 1), 0) << "the stroke painted near the canvas edge";
  EXPECT_EQ(panel_pixels(), before) << "the stroke was clipped to the canvas";
  EXPECT_FALSE(machine().graphics().clipping()) << "clipping is off again after the stroke";
}

TEST_F(DispatchTest, AnOpPressOnTheCanvasDoesNothing) {
  run_program("move 100 100\nkeydown op\nwait 200\nkeyup op\nwait 40");
  EXPECT_EQ(canvas_count(0), 288 * 208);
  EXPECT_EQ(tools.current_tool, core::TOOL_DRAW);
}

TEST_F(DispatchTest, AnOpPressOnAJarFillsItAndOnAnyOtherButtonDoesNothing) {
  const paint::Jar jar3 = paint::jar_state.jars[2];
  run_program("move 284 15\nkeydown op\nwait 60\nkeyup op\nwait 40");
  // Draw and colour 1 are what the program starts with, and the fill copies them into the Jar.
  EXPECT_EQ(paint::jar_state.jars[2].tool, core::TOOL_DRAW);
  EXPECT_EQ(paint::jar_state.jars[2].colour, 1);
  EXPECT_EQ(tools.current_tool, core::TOOL_DRAW) << "filling a Jar picks nothing up";

  restart();
  run_program("move 12 25\nkeydown op\nwait 60\nkeyup op\nwait 40");
  EXPECT_EQ(tools.current_tool, core::TOOL_DRAW);
  // Tool ids as at start-up: Jars 1 to 3 hold 2 and Jar-4 holds 12. The op press was on Line's
  // button, so none of them may change.
  for (int j = 0; j < 4; ++j) EXPECT_EQ(paint::jar_state.jars[j].tool, j == 3 ? 12 : 2);
  EXPECT_EQ(paint::jar_state.jars[2].colour, jar3.colour);
}

// Button 5 of the Brush and Polys panels lies where no Jar is; an op press on it is no Jar fill,
// because only the main panel's op presses fill Jars.
TEST_F(DispatchTest, AnOpPressOnAnotherPanelFillsNoJar) {
  const struct {
    const char* name;
    const char* opener;
    core::PanelId panel;
  } cases[] = {
      {"Brush", "type b\nwait 40\n", core::PANEL_BRUSH},
      {"Polys", "type p\nwait 40\n", core::PANEL_POLYS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    const auto jars = paint::jar_state.jars;
    run_program(std::string(c.opener) + "move " + button_middle(c.panel, 5) +
                "\nkeydown op\nwait 60\nkeyup op\nwait 40");
    // Had the panel not opened, unchanged Jars would prove nothing about an op press on it.
    ASSERT_EQ(core::panels.current_panel, c.panel);
    // All four Jars are compared, settings included, since a stray fill could land in any of them.
    for (int j = 0; j < 4; ++j) {
      EXPECT_EQ(paint::jar_state.jars[j].tool, jars[j].tool) << "Jar " << j + 1;
      EXPECT_EQ(paint::jar_state.jars[j].colour, jars[j].colour) << "Jar " << j + 1;
      EXPECT_EQ(paint::jar_state.jars[j].setting_a, jars[j].setting_a) << "Jar " << j + 1;
      EXPECT_EQ(paint::jar_state.jars[j].setting_b, jars[j].setting_b) << "Jar " << j + 1;
    }
  }
}

}  // namespace
