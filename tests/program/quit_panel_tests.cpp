// The Quit panel, opened from the main panel and answered as a child would: Wipe (and Undo),
// Cancel by button, key or a press off the panel, Help and back, and Exit.
#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"
#include "script_steps.h"

namespace {

// Script places on the panel, with y counted up from the bottom. Each y is row * 10 + 5, the
// middle of a ten-pixel text row: 25 is row 2, where Wipe and Cancel stand, and 5 is row 0, with
// Exit and Help. The two Help places differ only in x, so a click meant for one panel must not be
// sent to the other.
constexpr const char* CLICK_QUIT = "click 204 15\n";  // main panel
constexpr const char* CLICK_UNDO = "click 140 35\n";  // main panel
constexpr const char* CLICK_HELP = "click 204 5\n";   // main panel
constexpr const char* CLICK_WIPE = "click 84 25\n";
constexpr const char* CLICK_CANCEL = "click 164 25\n";
constexpr const char* CLICK_EXIT = "click 84 5\n";
constexpr const char* CLICK_QUIT_HELP = "click 164 5\n";

// The child's picture: a block of colour 4 the tests look for afterwards.
constexpr int PICTURE_PIXELS = 60 * 60;
// Both corners are part of the box, so 40 to 99 by 60 to 119 gives 60 * 60 = 3600 pixels. The
// block lies above the panel rows (0 to 41) and left of the palette bar (from x 288).
void paint_picture() {
  platform::fill_box(40, 60, 99, 119, 4);
}

const std::vector<uint8_t> CLOSING_STRING = {27, 'c', 10};

class QuitPanelTest : public ProgramTest {
 protected:
  // Starts the program as the executable does, paints the picture, then runs the main loop.
  machine::MachineHalt run_with_picture(const std::string& steps) {
    // An empty result becomes a default MachineHalt, so callers can read reason and status without
    // testing for it first.
    return run_from_start(steps, paint_picture).value_or(machine::MachineHalt{});
  }

  // Sees only colour 4 inside the block; paint elsewhere on the canvas goes unnoticed here and
  // needs count_canvas_pixels as well.
  int picture_left() const { return count_pixels(40, 60, 99, 119, 4); }
  // Tells the help page by one pixel just above the panel rows, where the Quit panel itself draws
  // nothing.
  bool help_page_up() const { return pixel(150, 44) == 8; }

  bool console_ends_with_closing_string() {
    const std::vector<uint8_t>& out = machine().console_output();
    // The size is tested first: with fewer than three bytes, the subtraction from end() would step
    // before the start of the output.
    return out.size() >= CLOSING_STRING.size() &&
           std::equal(CLOSING_STRING.begin(), CLOSING_STRING.end(),
                      out.end() - static_cast<std::ptrdiff_t>(CLOSING_STRING.size()));
  }

  // The panel area as the Quit panel alone draws it, against what the run left.
  bool quit_panel_on_show() {
    // The screen is copied before anything is drawn, because the reference panel goes over the
    // very same pixels. Afterwards rows 0 to 41 hold the reference and no longer what the run
    // left, so any other check on them must come before this call.
    std::vector<uint8_t> shown;
    for (int y = 0; y <= 41; ++y)
      for (int x = 0; x <= 319; ++x) shown.push_back(pixel(x, y));
    // The callers' runs end with the host stopped, so that halt is switched off while the platform
    // calls draw on the same machine, then switched on again.
    machine().set_halt_when_host_stops(false);
    platform::fill_box(0, 0, 319, 41, 6);
    platform::draw_cell_text(9, 2, "Wipe", 14);
    platform::draw_cell_text(19, 2, "Cancel", 14);
    platform::draw_cell_text(9, 0, "Exit", 14);
    platform::draw_cell_text(19, 0, "Help", 14);
    machine().set_halt_when_host_stops(true);
    // Walks the copy in the order it was filled, so both loops must keep the same bounds and
    // nesting: pixel (5, 2) is entry 2 * 320 + 5 = 645.
    std::size_t i = 0;
    for (int y = 0; y <= 41; ++y)
      for (int x = 0; x <= 319; ++x)
        if (pixel(x, y) != shown[i++]) return false;
    return true;
  }
};

// Ways of leaving the panel without touching the picture; none of them paints or picks a colour.
struct CancelCase {
  // Becomes the end of the test's name through CaseName, so it must be unique in its table and
  // hold only characters GoogleTest accepts.
  const char* name;
  // Script text run straight after the click on Quit. It is joined to the steps that follow, so it
  // must end in a newline or be empty.
  const char* steps;
};

class QuitCancelTest : public QuitPanelTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuitCancelTest, ClosesThePanelAndKeepsThePicture) {
  const auto halt = run_with_picture(std::string(CLICK_QUIT) + GetParam().steps + "wait 200\n");
  // HostStopped means the script ran out with the program still running, so closing the panel did
  // not end it.
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(picture_left(), PICTURE_PIXELS);
  // 288 * 208 = 59904 canvas pixels less the block's 3600 leaves 56304 of colour 0. Together with
  // the count above, one stray pixel anywhere on the canvas fails the test.
  EXPECT_EQ(count_canvas_pixels(0), 288 * 208 - PICTURE_PIXELS) << "something painted";
  EXPECT_EQ(core::palette.palette_selection, 1) << "the press reached the palette bar";
}

// The edge case presses y 42, the first row above the panel; its counterpart in the QuitStaysTest
// table presses y 41, the panel's last row, and must not close it.
INSTANTIATE_TEST_SUITE_P(Ways, QuitCancelTest,
                         ::testing::Values(CancelCase{"CancelButton", CLICK_CANCEL},
                                           CancelCase{"KeyUpperC", "type C\n"},
                                           CancelCase{"KeyLowerC", "type c\n"},
                                           CancelCase{"PressOnCanvas", "click 150 200\n"},
                                           CancelCase{"PressOnCanvasEdge", "click 150 42\n"},
                                           CancelCase{"PressOnPaletteBar", "click 300 120\n"},
                                           CancelCase{"DragOnCanvas", "drag 120 150 200 220\n"}),
                         CaseName());

// A press or key that is no button leaves the Quit panel up and waiting.
class QuitStaysTest : public QuitPanelTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuitStaysTest, PanelStaysOnShow) {
  const auto halt = run_with_picture(std::string(CLICK_QUIT) + GetParam().steps + "wait 200\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_QUIT);
  // Redrawing the panel here leaves the picture check below intact, since the block starts at y
  // 60.
  EXPECT_TRUE(quit_panel_on_show());
  EXPECT_EQ(picture_left(), PICTURE_PIXELS);
}

// The empty case shows that the panel waits without any input. The last case holds the op key with
// the pointer on Wipe, in place of a mouse click.
INSTANTIATE_TEST_SUITE_P(
    Ways, QuitStaysTest,
    ::testing::Values(CancelCase{"NothingYet", ""},
                      CancelCase{"PressRightOfButtons", "click 300 25\n"},
                      CancelCase{"PressBeyondWipeMarker", "click 116 25\n"},
                      CancelCase{"PressAboveTextRows", "click 84 41\n"},
                      CancelCase{"OtherKey", "type x\n"}, CancelCase{"Escape", "type \\e\n"},
                      CancelCase{"OpPressOnWipe", "move 84 25\nkeydown op\nwait 60\nkeyup op\n"}),
    CaseName());

class QuitWipeTest : public QuitPanelTest, public ::testing::WithParamInterface<CancelCase> {
 protected:
  // The strip right of the canvas, where the palette bar stands.
  std::vector<uint8_t> palette_bar() const {
    // 208 rows of 32 pixels, 6656 in all, starting just above the panel.
    std::vector<uint8_t> pixels;
    for (int y = 42; y <= 249; ++y)
      for (int x = 288; x <= 319; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }
};

TEST_P(QuitWipeTest, WipeClearsTheCanvasAndKeepsItForUndo) {
  // A first run without the Quit panel supplies the reference bar. It must be read before
  // restart(), which readies the program for the run under test.
  run_with_picture("wait 40\n");
  const std::vector<uint8_t> palette_bar_at_start = palette_bar();
  restart();
  const auto halt = run_with_picture(std::string(CLICK_QUIT) + GetParam().steps + "wait 200\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  // Every canvas pixel is 0, the block included.
  EXPECT_EQ(count_canvas_pixels(0), 288 * 208);
  EXPECT_EQ(core::canvas.snapshot_valid, 1);
  EXPECT_EQ(palette_bar(), palette_bar_at_start) << "Wipe reached past the canvas";
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitWipeTest,
                         ::testing::Values(CancelCase{"WipeButton", CLICK_WIPE},
                                           CancelCase{"KeyUpperW", "type W\n"},
                                           CancelCase{"KeyLowerW", "type w\n"}),
                         CaseName());

TEST_F(QuitPanelTest, UndoAfterWipeBringsThePictureBack) {
  // The Undo click is aimed at the main panel, so it relies on Wipe having closed the Quit panel
  // by itself.
  run_with_picture(std::string(CLICK_QUIT) + CLICK_WIPE + CLICK_UNDO + "wait 200\n");
  EXPECT_EQ(picture_left(), PICTURE_PIXELS);
  EXPECT_EQ(count_canvas_pixels(0), 288 * 208 - PICTURE_PIXELS);
}

TEST_F(QuitPanelTest, EscapeAfterWipeBringsThePictureBack) {
  // The wait gives the program time to take the w before Escape arrives; on the Quit panel Escape
  // changes nothing, as the QuitStaysTest table shows.
  run_with_picture(std::string(CLICK_QUIT) + "type w\nwait 60\ntype \\e\nwait 200\n");
  EXPECT_EQ(picture_left(), PICTURE_PIXELS);
}

class QuitHelpTest : public QuitPanelTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuitHelpTest, HelpReturnsToTheQuitPanel) {
  const auto halt = run_with_picture(std::string(CLICK_QUIT) + GetParam().steps + "wait 200\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::HostStopped);
  // current_panel is PANEL_QUIT while the help page is up too, so only this pixel check tells that
  // the page has gone.
  EXPECT_FALSE(help_page_up());
  EXPECT_EQ(core::panels.current_panel, core::PANEL_QUIT);
  EXPECT_TRUE(quit_panel_on_show());
  EXPECT_EQ(picture_left(), PICTURE_PIXELS);
}

// A canvas press or a typed c would cancel the Quit panel if it were waiting. Here each must be
// used up by dismissing the help page and go no further.
INSTANTIATE_TEST_SUITE_P(
    Ways, QuitHelpTest,
    ::testing::Values(CancelCase{"HelpButtonThenCanvasPress", "click 164 5\nclick 150 200\n"},
                      CancelCase{"KeyUpperHThenKey", "type H\nwait 60\ntype c\n"},
                      CancelCase{"KeyLowerHThenRightButton",
                                 "type h\nwait 60\nmove 150 200\ndown right\nup right\n"}),
    CaseName());

TEST_F(QuitPanelTest, HelpPageShowsOverTheQuitPanel) {
  run_with_picture(std::string(CLICK_QUIT) + CLICK_QUIT_HELP + "wait 200\n");
  EXPECT_TRUE(help_page_up());
  EXPECT_EQ(core::panels.current_panel, core::PANEL_QUIT);
}

TEST_F(QuitPanelTest, CancelAfterHelpStillCloses) {
  // The canvas press only dismisses the help page, and the Cancel click after it is what closes
  // the panel.
  run_with_picture(std::string(CLICK_QUIT) + CLICK_QUIT_HELP + "click 150 200\n" + CLICK_CANCEL +
                   "wait 200\n");
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(picture_left(), PICTURE_PIXELS);
}

class QuitExitTest : public QuitPanelTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(QuitExitTest, ExitAsksNothingAndEndsTheProcess) {
  // The steps after Exit would open Help, then Quit again, if the run went on.
  const auto halt = run_with_picture(std::string(CLICK_QUIT) + GetParam().steps + "wait 100\n" +
                                     CLICK_HELP + "wait 100\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::ProcessExit);
  EXPECT_EQ(halt.status, 0);
  EXPECT_TRUE(console_ends_with_closing_string());
  // Steps still unread show that the process ended at Exit and not because the script ran out.
  EXPECT_FALSE(host().script_done()) << "later steps ran";
  // The display was closed whole before the process ended.
  EXPECT_EQ(machine().graphics().screen_colour(), core::tools.saved_screen_colour);
  // Without this, the comparison above would also pass if the saved colour were itself the
  // panel's.
  EXPECT_NE(machine().graphics().screen_colour(), core::PANEL_COLOUR);
  EXPECT_FALSE(machine().pointer_open());
  using machine::graphics_functions::CLOSE;
  EXPECT_EQ(machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS, CLOSE), 1u)
      << "close_graphics once";
}

INSTANTIATE_TEST_SUITE_P(Ways, QuitExitTest,
                         ::testing::Values(CancelCase{"ExitButton", CLICK_EXIT},
                                           CancelCase{"KeyUpperE", "type E\n"},
                                           CancelCase{"KeyLowerE", "type e\n"}),
                         CaseName());

TEST_F(QuitPanelTest, HelpThenQuitThenExitEndToEnd) {
  // No picture is painted here. The first canvas press dismisses the main panel's help page so
  // that the Quit click can reach its button; the second must stay unread after Exit.
  const auto halt = run_program(std::string(CLICK_HELP) + "click 150 200\n" + CLICK_QUIT +
                                CLICK_EXIT + "wait 100\nclick 150 200\nwait 100\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::ProcessExit);
  EXPECT_TRUE(console_ends_with_closing_string());
  EXPECT_FALSE(host().script_done());
  // The display was opened with the closing string's twin and closed with it.
  const std::vector<uint8_t>& out = machine().console_output();
  int closings = 0;
  // Adding 3 to i, instead of taking 3 from the unsigned size, keeps short output from wrapping
  // round: with two bytes, 0 + 3 <= 2 is false and the loop never starts.
  for (std::size_t i = 0; i + 3 <= out.size(); ++i)
    if (out[i] == 27 && out[i + 1] == 'c' && out[i + 2] == 10) ++closings;
  EXPECT_EQ(closings, 2);
}

}  // namespace
