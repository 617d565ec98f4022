// Start-up as a child sees it: the console strings, the first screen, the firmware's state.
#include <vector>

#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

using machine::graphics_functions::SET_CLIP_RECTANGLE;
using machine::graphics_functions::SET_PALETTE_ENTRY;
using machine::keyboard_functions::GET_KEY_STATE_TABLE;
using machine::pointer_functions::POINTER_OPEN;
using machine::pointer_functions::SET_LIMITS;

// Runs the program's start-up and checks what it leaves behind: the pixels of the first screen,
// the bytes sent to the console, and the state and call counts of the simulated machine.
// run_program() plays a short script from the beginning, while start_program() brings the program
// up so that call() can then run single functions in it. Tests of one function take a reading
// before or prepare the screen, make the call and compare. The last test covers the way out, where
// close_display() undoes part of what start-up set.
struct Label {
  const char* text;
  uint8_t column, row;
};

// The main panel's labels as they should stand, each one cell right of its button's column.
constexpr Label MAIN_LABELS[] = {
    {"Draw", 1, 3},  {"Brush", 9, 3},  {"Undo", 17, 3},  {"Whizzo", 25, 3}, {"Jar-1", 34, 3},
    {"Line", 1, 2},  {"Rubber", 9, 2}, {"Zoom", 17, 2},  {"Jar-2", 34, 2},  {"Polys", 1, 1},
    {"Fill", 9, 1},  {"Store", 17, 1}, {"Quit", 25, 1},  {"Jar-3", 34, 1},  {"Typing", 1, 0},
    {"Area", 17, 0}, {"Help", 25, 0},  {"Jar-4", 34, 0},
};

TEST_F(ProgramTest, StartUpShowsTheMainPanelWithDrawHighlighted) {
  run_program("wait 100");
  // Copied now, because the redraw further down paints over the same area.
  const std::vector<uint8_t> shown = panel_pixels();

  // The area is 320 pixels wide and 42 high, rows 0 to 41. If the two counts add up to its full
  // size, no pixel of another colour is left in it.
  EXPECT_EQ(count_pixels(0, 0, 319, 41, core::PANEL_COLOUR) +
                count_pixels(0, 0, 319, 41, core::LABEL_COLOUR),
            320 * 42)
      << "the panel area holds only the panel and label colours";
  for (const Label& l : MAIN_LABELS) EXPECT_TRUE(cell_has(l.column, l.row, 14)) << l.text;
  EXPECT_FALSE(cell_has(25, 2, 14)) << "blank button";
  EXPECT_FALSE(cell_has(9, 0, 14)) << "blank button";
  EXPECT_TRUE(cell_has(0, 3, 14)) << "Draw's left marker";
  EXPECT_TRUE(cell_has(7, 3, 14)) << "Draw's right marker";
  EXPECT_FALSE(cell_has(15, 3, 14)) << "Brush is not highlighted";
  EXPECT_FALSE(cell_has(0, 2, 14)) << "Line is not highlighted";

  // The same labels drawn on a blank panel, and Draw's markers, give the very same pixels.
  call([] {
    // The expected picture is built from nothing but a plain box and text, without the panel code,
    // so an extra or shifted pixel in the real panel shows up. Draw's markers go in cells 0 and 7,
    // on either side of its six-cell width.
    platform::fill_box(0, 0, 319, 41, core::PANEL_COLOUR);
    for (const Label& l : MAIN_LABELS)
      platform::draw_cell_text(l.column, l.row, l.text, core::LABEL_COLOUR);
    platform::draw_cell_text(0, 3, core::MARK_LEFT, core::LABEL_COLOUR);
    platform::draw_cell_text(7, 3, core::MARK_RIGHT, core::LABEL_COLOUR);
  });
  EXPECT_EQ(panel_pixels(), shown);

  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
  EXPECT_EQ(core::tools.previous_tool, 0);
}

TEST_F(ProgramTest, StartUpSendsTheConsoleStringsInOrder) {
  run_program("wait 40");
  // The whole output is compared, so an additional, missing or reordered byte fails the test. The
  // group 27, 'c', 10 is expected once more when the display is closed.
  const std::vector<uint8_t> expected = {12, 27,  'c', 10,  27,  '[', '=', '0', 'h', 10,
                                         27, '[', ';', ';', ';', ';', '1', '~', 'A', 10};
  EXPECT_EQ(machine().console_output(), expected);
}

TEST_F(ProgramTest, StartUpLeavesTheFirmwareReadyForTheLoop) {
  // A map left changed, as after a run of cycling; start-up must put it back.
  core::palette.base_colour_map[3] = 9;
  run_program("wait 40");
  auto& counts = machine().counts();
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_POINTER, POINTER_OPEN), 2u) << "pointer_open twice";
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_GRAPHICS, SET_CLIP_RECTANGLE), 1u)
      << "set_clip_rectangle once";
  // Start-up sets the clip rectangle but leaves clipping switched off, so drawing on the panel and
  // the palette is not cut away.
  EXPECT_FALSE(machine().graphics().clipping());
  EXPECT_TRUE(machine().pointer_open());
  EXPECT_EQ(machine().graphics().screen_colour(), 6);
  const platform::MarkerAttributes markers{1, 1, 1, 270, 0, 0};
  EXPECT_EQ(platform::firmware_state.blocks.marker, markers);
  EXPECT_NE(core::input.key_state_table.segment, 0) << "the key state table was fetched";
  EXPECT_EQ(core::canvas.snapshot_valid, 1) << "the first snapshot was taken";
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_POINTER, SET_LIMITS), 1u)
      << "set_pointer_limits once";
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_KEYBOARD, GET_KEY_STATE_TABLE), 1u)
      << "key state table once";
  // The base colours start as themselves, loaded into every palette entry.
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_GRAPHICS, SET_PALETTE_ENTRY), 16u)
      << "one load per base colour";
  for (uint16_t c = 0; c < 16; ++c) {
    EXPECT_EQ(core::palette.base_colour_map[c], c) << "base colour " << c;
    EXPECT_EQ(machine().graphics().palette()[c], c) << "palette entry " << c;
  }

  // The clip rectangle is the canvas: with clipping on, drawing lands there and nowhere else.
  call([] { platform::clip_on(); });
  // Clipping is off after start-up, so it is switched on just long enough to read the area. The
  // result is 288 by 208 pixels, the same limits to which poll_input() holds the canvas point.
  const machine::PixelArea area = machine().graphics().drawable_area();
  call([] { platform::clip_off(); });
  EXPECT_EQ(area.x0, 0);
  EXPECT_EQ(area.y0, 42);
  EXPECT_EQ(area.x1, 287);
  EXPECT_EQ(area.y1, 249);
}

TEST_F(ProgramTest, ClearPanelAreaStopsJustBelowTheCanvas) {
  start_program();
  call([] {
    // The whole screen gets another colour first, so that each pixel shows whether the clearing
    // reached it. Rows 42 to 249 are 208 rows and must all keep colour 3.
    platform::fill_box(0, 0, 319, 249, 3);
    core::clear_panel_area();
  });
  EXPECT_EQ(count_pixels(0, 0, 319, 41, core::PANEL_COLOUR), 320 * 42);
  EXPECT_EQ(count_pixels(0, 42, 319, 249, 3), 320 * 208) << "the canvas row 42 was touched";
}

TEST_F(ProgramTest, DelayCountsItsUnitsAndZeroReturnsAtOnce) {
  start_program();
  const uint64_t start = host().now_us();
  call([] { core::delay(0); });
  // Exact equality works because the host's clock is simulated: it does not run on between the two
  // readings, and the call itself adds nothing.
  EXPECT_EQ(host().now_us(), start);
  call([] { core::delay(5); });
  EXPECT_EQ(host().now_us() - start, 5 * machine::DELAY_UNIT_US);
}

TEST_F(ProgramTest, CloseDisplayPutsTheScreenColourBackAndResetsTheConsole) {
  start_program();
  const uint16_t saved = core::tools.saved_screen_colour;
  // Start-up sets the screen colour to 6. If the saved colour were 6 too, the check below would
  // pass without anything having been put back.
  ASSERT_NE(saved, 6) << "the test needs a screen colour other than the panel's";
  // The output so far is only counted, so that the tail compared below holds just the bytes
  // close_display() sends.
  const std::size_t sent = machine().console_output().size();
  call([] { program::close_display(); });
  EXPECT_EQ(machine().graphics().screen_colour(), saved);
  EXPECT_FALSE(machine().pointer_open());
  const std::vector<uint8_t> tail(machine().console_output().begin() + sent,
                                  machine().console_output().end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{27, 'c', 10}));
}

}  // namespace
