// The desktop window for real: daubster on a virtual X display, driven by synthetic mouse
// and key events, its window read back pixel by pixel. Skipped only when no X server can be
// started here.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "child_process.h"
#include "core/panels.h"
#include "host/png_files.h"
#include "program/buttons.h"
#include "test_hooks.h"
#include "x_display.h"
#include "x_window_tools.h"

namespace {

using namespace std::chrono_literals;
using test_support::Child;
using test_support::TempFolder;
using test_support::VirtualDisplay;
using test_support::WindowShot;

constexpr uint32_t LABEL_RGB = 0xFFFF55;  // hardware colour 14, light yellow

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
#ifndef DAUBSTER_HAVE_SDL
    GTEST_SKIP() << "daubster was built without the desktop window (DAUBSTER_SDL=OFF)";
#endif
    bin_ = test_support::daubster_bin();
    ASSERT_FALSE(bin_.empty()) << "no daubster executable (DAUBSTER_BIN)";
    for (const char* tool : {"xdotool", "xwd"})
      ASSERT_TRUE(test_support::on_path(tool)) << tool << " is needed (scripts/install-deps.sh)";
    display_ = VirtualDisplay::start(screen_);
    if (!display_) GTEST_SKIP() << "no virtual X server (Xvfb) could be started here";
  }

  // Starts daubster on the display and waits for its window and its first picture.
  void start_daubster(std::vector<std::string> options, bool wait_for_panel = true,
                      std::vector<std::pair<std::string, std::string>> more_env = {}) {
    Child::Setup setup;
    setup.argv = {bin_};
    setup.argv.insert(setup.argv.end(), options.begin(), options.end());
    // The system's D-Bus and graphics libraries keep allocations until exit; in a sanitizer
    // build they alone would turn a clean exit into a failure.
    setup.env = {{"DISPLAY", display_->name()},
                 {"SDL_VIDEODRIVER", "x11"},
                 {"LSAN_OPTIONS", std::string("suppressions=") + DAUBSTER_LSAN_SUPPRESSIONS +
                                      ":print_suppressions=0"},
                 // The default picture store is made here, not in the real home.
                 {"HOME", folder_.path().string()},
                 {"XDG_CONFIG_HOME", (folder_.path() / "config").string()}};
    setup.env.insert(setup.env.end(), more_env.begin(), more_env.end());
    setup.cwd = folder_.path();
    setup.stderr_file = folder_.path() / "daubster.err";
    daubster_ = std::make_unique<Child>(setup);

    const std::string found = tool_output({"xdotool", "search", "--sync", "--name", "^Daubster$"});
    ASSERT_FALSE(found.empty()) << "no window titled Daubster appeared; stderr: "
                                << test_support::read_whole_file(setup.stderr_file);
    window_ = found.substr(0, found.find('\n'));
    if (!wait_for_panel) return;
    // The main panel is up once Draw, the first tool, is marked.
    ASSERT_TRUE(wait_for_shot([](const WindowShot& shot) {
      return shot.cell_pixels(0, 3, LABEL_RGB) > 0 && shot.cell_pixels(7, 3, LABEL_RGB) > 0;
    })) << "the main panel with Draw marked was never shown";
  }

  // Runs an X tool on the display and returns its standard output ("" if it failed).
  std::string tool_output(std::vector<std::string> argv) {
    Child::Setup setup;
    setup.argv = std::move(argv);
    setup.env = {{"DISPLAY", display_->name()}};
    setup.stdout_file = folder_.path() / "tool.out";
    Child tool(setup);
    const auto status = tool.wait_for_exit(10s);
    if (!status || !status->exited || status->code != 0) return "";
    return test_support::read_whole_file(setup.stdout_file);
  }

  std::optional<WindowShot> shot() {
    return test_support::parse_xwd(tool_output({"xwd", "-silent", "-id", window_}));
  }

  // Takes shots until one passes the check, for up to a few seconds.
  bool wait_for_shot(const std::function<bool(const WindowShot&)>& check) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
      if (auto s = shot(); s && check(*s)) {
        last_shot_ = *s;
        return true;
      }
      std::this_thread::sleep_for(50ms);
    }
    return false;
  }

  // Moves the real pointer to a screen pixel of the program (x from the left, y from the
  // bottom), through the window's scale and letterbox.
  void move_to(int x, int y) {
    auto [wx, wy] = last_shot_.window_point(x, y);
    tool_output(
        {"xdotool", "mousemove", "--window", window_, std::to_string(wx), std::to_string(wy)});
  }

  void click_at(int x, int y) {
    auto [wx, wy] = last_shot_.window_point(x, y);
    tool_output({"xdotool", "mousemove", "--window", window_, std::to_string(wx),
                 std::to_string(wy), "click", "1"});
  }

  // SIGTERM ends the run cleanly and promptly.
  void expect_clean_stop() {
    daubster_->signal(SIGTERM);
    const auto status = daubster_->wait_for_exit(3s);
    ASSERT_TRUE(status.has_value()) << "daubster did not stop within 3 s of SIGTERM";
    EXPECT_TRUE(status->exited) << "killed by signal " << status->code;
    EXPECT_EQ(status->code, 0) << test_support::read_whole_file(folder_.path() / "daubster.err");
  }

  // Keep by its keys: Store, Keep, the name typed, Return, and a key for the message a failed
  // Keep shows; quit_and_exit ends the run through Quit and Exit, so all it did is on disk.
  void keep(const std::string& name, bool failing) {
    move_to(150, 150);
    for (const char* key : {"s", "k"}) {
      tool_output({"xdotool", "key", key});
      std::this_thread::sleep_for(150ms);
    }
    tool_output({"xdotool", "type", "--delay", "50", name});
    tool_output({"xdotool", "key", "Return"});
    std::this_thread::sleep_for(500ms);
    if (failing) {
      // The message throws away keys typed before it is up, so its key waits for the box
      // (dark grey inside) and a moment more, however slow the machine is.
      const auto box_up = [](const WindowShot& s) { return s.screen_pixel(30, 100) == 0x555555; };
      EXPECT_TRUE(wait_for_shot(box_up)) << "no message box after the failed Keep";
      std::this_thread::sleep_for(300ms);
      tool_output({"xdotool", "key", "x"});
      EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) { return !box_up(s); }))
          << "the message box stayed after a key";
    }
  }
  void quit_and_exit() {
    for (const char* key : {"q", "e"}) {
      tool_output({"xdotool", "key", key});
      std::this_thread::sleep_for(150ms);
    }
    const auto status = daubster_->wait_for_exit(5s);
    ASSERT_TRUE(status.has_value()) << "the run did not end through Quit and Exit";
    EXPECT_EQ(status->code, 0) << test_support::read_whole_file(folder_.path() / "daubster.err");
  }
  // Asks the window to close as a window manager would, and waits for the question's own
  // window; *box is that window.
  void ask_to_close(unsigned long main_window, unsigned long* box) {
    ASSERT_TRUE(test_support::request_window_close(display_->name(), main_window));
    std::optional<unsigned long> found;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!found && std::chrono::steady_clock::now() < end) {
      found = test_support::find_other_window(display_->name(), "Daubster", main_window);
      if (!found) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(found.has_value()) << "closing the window asked nothing";
    *box = *found;
  }

  std::vector<std::string> stored() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(store_))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string bin_;
  std::string screen_ = "1024x768x24";  // the virtual display's screen
  std::unique_ptr<VirtualDisplay> display_;
  TempFolder folder_;
  std::unique_ptr<Child> daubster_;
  std::string window_;
  WindowShot last_shot_;
  std::filesystem::path store_ = folder_.path() / "store";  // for the tests that Keep
};

// The commonest school laptop's screen, under a window manager that frames the window.
class DesktopWindowOnLaptop : public DesktopWindow {
 protected:
  DesktopWindowOnLaptop() { screen_ = "1366x768x24"; }
  void SetUp() override {
    DesktopWindow::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ASSERT_TRUE(test_support::on_path("openbox")) << "openbox is needed (scripts/install-deps.sh)";
    Child::Setup setup;
    setup.argv = {"openbox", "--sm-disable"};
    setup.env = {{"DISPLAY", display_->name()},
                 {"HOME", folder_.path().string()},
                 {"XDG_CONFIG_HOME", (folder_.path() / "config").string()}};
    setup.stderr_file = folder_.path() / "openbox.err";
    window_manager_ = std::make_unique<Child>(setup);
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!test_support::window_manager_running(display_->name()) &&
           std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(test_support::window_manager_running(display_->name()))
        << "openbox did not start: " << test_support::read_whole_file(setup.stderr_file);
  }

  std::unique_ptr<Child> window_manager_;
};

std::string described(const test_support::FramedWindow& w) {
  return std::to_string(w.width) + " x " + std::to_string(w.height) + " at " + std::to_string(w.x) +
         ", " + std::to_string(w.y) + ", frame left " + std::to_string(w.left) + " right " +
         std::to_string(w.right) + " top " + std::to_string(w.top) + " bottom " +
         std::to_string(w.bottom) + ", on a screen of " + std::to_string(w.screen_width) + " x " +
         std::to_string(w.screen_height);
}

bool marked(const WindowShot& shot, int column, int width, int row) {
  return shot.cell_pixels(column, row, LABEL_RGB) > 0 &&
         shot.cell_pixels(column + width + 1, row, LABEL_RGB) > 0;
}
bool unmarked(const WindowShot& shot, int column, int width, int row) {
  return shot.cell_pixels(column, row, LABEL_RGB) == 0 &&
         shot.cell_pixels(column + width + 1, row, LABEL_RGB) == 0;
}

TEST_F(DesktopWindow, ClickOnLineMovesTheHighlightAndSigtermEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({}));
  // 1024 x 768 fits the 320 x 250 screen three times.
  EXPECT_EQ(last_shot_.width, 960);
  EXPECT_EQ(last_shot_.height, 750);
  EXPECT_TRUE(unmarked(last_shot_, 0, 6, 2)) << "Line marked before the click";

  // The "Line" word is cells 1..6 of row 2; the pointer then goes over the canvas so its
  // shape covers no marker.
  click_at(30, 25);
  move_to(150, 150);
  EXPECT_TRUE(wait_for_shot([](const WindowShot& s) {
    return marked(s, 0, 6, 2) && unmarked(s, 0, 6, 3);
  })) << "after the click Line should be marked and Draw not";
  EXPECT_GT(last_shot_.cell_pixels(1, 2, LABEL_RGB), 0) << "the Line label itself";

  expect_clean_stop();
}

TEST_F(DesktopWindowOnLaptop, TheWholeWindowFrameIncludedLiesOnTheScreenAtTheLargestScale) {
  // Its picture is looked at once it is fitted, below.
  ASSERT_NO_FATAL_FAILURE(start_daubster({}, false));
  const unsigned long window = std::stoul(window_);
  // The window manager frames the window once it shows; the window is fitted again then.
  std::optional<test_support::FramedWindow> framed;
  const auto end = std::chrono::steady_clock::now() + 5s;
  do {
    std::this_thread::sleep_for(100ms);
    framed = test_support::framed_window(display_->name(), window);
  } while (!(framed && framed->frame_known && framed->on_screen()) &&
           std::chrono::steady_clock::now() < end);
  ASSERT_TRUE(framed && framed->frame_known) << "openbox put no frame round the window";
  std::this_thread::sleep_for(300ms);  // settled: nothing moves it again
  framed = test_support::framed_window(display_->name(), window);
  ASSERT_TRUE(framed.has_value());
  EXPECT_TRUE(framed->on_screen()) << described(*framed);
  // Not smaller than it need be: the largest whole scale that fits with the frame (2 here,
  // where the frame's title bar leaves too little height for 3).
  const int scale = std::min((framed->screen_width - framed->left - framed->right) / 320,
                             (framed->screen_height - framed->top - framed->bottom) / 250);
  EXPECT_EQ(scale, 2);
  EXPECT_EQ(framed->width, 320 * scale) << described(*framed);
  EXPECT_EQ(framed->height, 250 * scale) << described(*framed);
  const int framed_width = framed->width;

  // The window shows its whole picture, down to the panel's bottom row with Typing on it (a
  // window partly off the screen cannot even be read back).
  EXPECT_TRUE(wait_for_shot([framed_width](const WindowShot& s) {
    return s.width == framed_width && s.cell_pixels(1, 0, LABEL_RGB) > 0 &&
           s.cell_pixels(1, 3, LABEL_RGB) > 0;
  })) << "the window never showed the main panel whole";
  expect_clean_stop();
}

TEST_F(DesktopWindow, FixedScaleDragUndoByEscapeAndTypedFirstLetter) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  EXPECT_EQ(last_shot_.width, 640);
  EXPECT_EQ(last_shot_.height, 500);

  // A stroke with Draw, the first tool, held down across the canvas, then Escape (Undo)
  // takes it away again. The pointer waits over the panel so its shape stays off the stroke.
  auto stroke_pixels = [](const WindowShot& s) {
    int n = 0;
    for (int y = 140; y <= 170; ++y)
      for (int x = 90; x <= 150; ++x) n += s.screen_pixel(x, y) != 0x000000;
    return n;
  };
  move_to(100, 150);
  tool_output({"xdotool", "mousedown", "1"});
  move_to(120, 155);
  move_to(140, 160);
  tool_output({"xdotool", "mouseup", "1"});
  move_to(250, 5);
  EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) { return stroke_pixels(s) > 0; }))
      << "the drag painted nothing";
  tool_output({"xdotool", "key", "Escape"});
  EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) { return stroke_pixels(s) == 0; }))
      << "Escape did not undo the stroke";

  // Keys go to the window under the pointer; "r" is Rubber (column 8, row 2, width 6).
  move_to(150, 150);
  tool_output({"xdotool", "key", "r"});
  EXPECT_TRUE(wait_for_shot([](const WindowShot& s) {
    return marked(s, 8, 6, 2) && unmarked(s, 0, 6, 3);
  })) << "typing r should press Rubber";

  expect_clean_stop();
}

TEST_F(DesktopWindow, QuickClicksOnPanelWordsAreNotLost) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  struct Word {
    const char* name;
    int x, y;    // a point on the word
    int column;  // where its left marker goes
    int row;
  };
  // All four are 6 cells wide; a press on one only changes the tool.
  const Word words[] = {
      {"Line", 30, 25, 0, 2},
      {"Fill", 90, 15, 8, 1},
      {"Rubber", 90, 25, 8, 2},
      {"Draw", 30, 35, 0, 3},
  };
  for (const Word& word : words) {
    SCOPED_TRACE(word.name);
    // Button down and up in one go, the pointer already still on the word.
    move_to(word.x, word.y);
    tool_output({"xdotool", "mousedown", "1", "mouseup", "1"});
    move_to(150, 150);
    EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) {
      if (!marked(s, word.column, 6, word.row)) return false;
      for (const Word& other : words)
        if (&other != &word && !unmarked(s, other.column, 6, other.row)) return false;
      return true;
    })) << "the quick click should mark "
        << word.name << " alone";
  }

  expect_clean_stop();
}

TEST_F(DesktopWindow, CtrlHeldOverABaseColourStepsItAndSelectsNothing) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  // Cell (0, 2) of the bar is base colour 12, light red; each step shows the next hardware
  // colour. The selection pad starts as colour 1, blue.
  constexpr uint32_t STEPS[] = {0xFF55FF, 0xFFFF55};  // light magenta, yellow
  constexpr uint32_t PAD_RGB = 0x0000AA;
  auto cell = [](const WindowShot& s) { return s.screen_pixel(297, 107); };
  auto pad = [](const WindowShot& s) { return s.screen_pixel(304, 55); };
  move_to(150, 150);
  ASSERT_TRUE(wait_for_shot([&](const WindowShot& s) { return cell(s) == 0xFF5555; }))
      << "colour 12 is light red at first";
  EXPECT_EQ(pad(last_shot_), PAD_RGB);

  // The op key alone steps the colour under the pointer; the step waits for the key to come
  // up again, and a click made meanwhile is taken by that wait. The click goes only once the
  // step shows, so it cannot reach the program in the same poll as the key (which the
  // program takes as a selection with the op action, as designed).
  for (const uint32_t next : STEPS) {
    SCOPED_TRACE(testing::Message() << "step to 0x" << std::hex << next);
    move_to(297, 107);
    tool_output({"xdotool", "keydown", "ctrl"});
    EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) { return cell(s) == next; }))
        << "holding Ctrl over the cell steps its colour once";
    tool_output({"xdotool", "click", "1"});
    tool_output({"xdotool", "keyup", "ctrl"});
    move_to(150, 150);
  }
  // The program takes its input in order: once a later click (on Line) shows, a selection
  // made by the click with Ctrl held would show too.
  click_at(30, 25);
  move_to(250, 5);
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) { return marked(s, 0, 6, 2); }))
      << "the program did not go on to the click on Line";
  EXPECT_EQ(cell(last_shot_), STEPS[1]);
  EXPECT_EQ(pad(last_shot_), PAD_RGB) << "the click with Ctrl held made a selection";

  expect_clean_stop();
}

TEST_F(DesktopWindow, ClosingTheWindowAsksFirstAndOnlyYesEndsTheRun) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  const unsigned long main_window = std::stoul(window_);
  // A press with Draw paints at least its first point, in the selection's colour 1 (blue).
  auto dot = [](const WindowShot& s) { return s.screen_pixel(100, 150) == 0x0000AA; };
  move_to(100, 150);
  tool_output({"xdotool", "click", "1"});
  move_to(250, 5);
  ASSERT_TRUE(wait_for_shot(dot)) << "the press painted nothing";

  // The question comes up in a window of its own; Escape answers No, Return Yes.
  auto answer = [&](const char* key) {
    unsigned long box = 0;
    ASSERT_NO_FATAL_FAILURE(ask_to_close(main_window, &box));
    tool_output({"xdotool", "windowfocus", std::to_string(box)});
    tool_output({"xdotool", "key", key});
  };

  ASSERT_NO_FATAL_FAILURE(answer("Escape"));
  // No: the run goes on with the picture kept, and the window still takes clicks.
  click_at(30, 25);
  move_to(250, 5);
  EXPECT_TRUE(wait_for_shot([](const WindowShot& s) { return marked(s, 0, 6, 2); }))
      << "after No the program should go on (a click on Line marks it)";
  EXPECT_TRUE(dot(last_shot_)) << "after No the picture should be kept";

  ASSERT_NO_FATAL_FAILURE(answer("Return"));
  const auto status = daubster_->wait_for_exit(3s);
  ASSERT_TRUE(status.has_value()) << "Yes should end the run";
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0) << test_support::read_whole_file(folder_.path() / "daubster.err");
}

// Whizzo (main panel), then a word of the Whizzo panel: 'o' Op button, 'a' Amplify, 'q' Quit.
// Keys go to the window under the pointer, which waits over the canvas.
constexpr int WHIZZO_X = 224, WHIZZO_Y = 35;

TEST_F(DesktopWindow, WithTheOpButtonOptionTheRightButtonStepsABaseColour) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  // Cells (0, 2) and (0, 1) of the bar are base colours 12 (light red) and 10 (light green).
  auto cell_12 = [](const WindowShot& s) { return s.screen_pixel(297, 107); };
  auto cell_10 = [](const WindowShot& s) { return s.screen_pixel(297, 92); };
  auto pad = [](const WindowShot& s) { return s.screen_pixel(304, 55); };
  auto right_click_at = [&](int x, int y) {
    move_to(x, y);
    tool_output({"xdotool", "click", "3"});
    move_to(150, 150);
  };

  // Option off: either button presses, so the right button selects colour 12.
  right_click_at(297, 107);
  ASSERT_TRUE(wait_for_shot([&](const WindowShot& s) { return pad(s) == 0xFF5555; }))
      << "with the option off a right click should select";

  click_at(WHIZZO_X, WHIZZO_Y);
  move_to(150, 150);
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) { return unmarked(s, 15, 9, 2); }))
      << "the Whizzo panel with Op button off";
  tool_output({"xdotool", "key", "o"});
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) { return marked(s, 15, 9, 2); }))
      << "typing o should turn Op button on";
  tool_output({"xdotool", "key", "q"});
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) { return marked(s, 0, 6, 3); }))
      << "the main panel after Quit";

  // Option on: the right button is the op button and steps colour 10 to light cyan; the
  // selection stays colour 12.
  right_click_at(297, 92);
  EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) { return cell_10(s) == 0x55FFFF; }))
      << "with the option on a right click should step the colour";
  std::this_thread::sleep_for(200ms);
  const auto settled = shot();
  ASSERT_TRUE(settled.has_value());
  EXPECT_EQ(pad(*settled), 0xFF5555u) << "the right click selected";
  EXPECT_EQ(cell_10(*settled), 0x55FFFFu) << "one click, one step";
  EXPECT_EQ(cell_12(*settled), 0xFF5555u);

  // The left button still selects.
  click_at(297, 92);
  move_to(150, 150);
  EXPECT_TRUE(wait_for_shot([&](const WindowShot& s) { return pad(s) == 0x55FFFF; }))
      << "a left click should select colour 10";

  expect_clean_stop();
}

// Amplify off captures the mouse. Losing focus, leaving full screen or closing the window lets
// it go; coming back alone does not take it again, a click in the window does.
TEST_F(DesktopWindow, ACapturedMouseIsLetGoWheneverThePersonMightWantItBack) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  const unsigned long main_window = std::stoul(window_);
  auto grabbed_is = [&](bool want) {
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < end) {
      if (test_support::pointer_grabbed_elsewhere(display_->name()) == want) return true;
      std::this_thread::sleep_for(50ms);
    }
    return false;
  };
  auto focus_window = [&] { tool_output({"xdotool", "windowfocus", "--sync", window_}); };
  auto click_to_capture = [&] {
    move_to(150, 150);
    tool_output({"xdotool", "click", "1"});
  };

  focus_window();
  ASSERT_TRUE(grabbed_is(false)) << "nothing holds the pointer at first";
  click_at(WHIZZO_X, WHIZZO_Y);
  move_to(150, 150);
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) { return marked(s, 15, 9, 1); }))
      << "the Whizzo panel with Amplify on";
  tool_output({"xdotool", "key", "a"});
  ASSERT_TRUE(grabbed_is(true)) << "Amplify off should capture the mouse";

  // Another program takes the focus.
  ASSERT_TRUE(test_support::focus_root(display_->name()));
  EXPECT_TRUE(grabbed_is(false)) << "losing focus should let the mouse go";
  focus_window();
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(grabbed_is(false)) << "focus alone should not take the mouse again";
  click_to_capture();
  EXPECT_TRUE(grabbed_is(true)) << "a click in the window should take it again";

  // Full screen keeps it; leaving full screen lets it go.
  tool_output({"xdotool", "key", "F11"});
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(grabbed_is(true)) << "going full screen keeps the capture";
  tool_output({"xdotool", "key", "F11"});
  EXPECT_TRUE(grabbed_is(false)) << "leaving full screen should let the mouse go";
  focus_window();
  click_to_capture();
  ASSERT_TRUE(grabbed_is(true));

  // Closing asks first, with the mouse free; after No it stays free until a click.
  unsigned long box = 0;
  ASSERT_NO_FATAL_FAILURE(ask_to_close(main_window, &box));
  EXPECT_TRUE(grabbed_is(false)) << "the question must be reachable";
  tool_output({"xdotool", "windowfocus", std::to_string(box)});
  tool_output({"xdotool", "key", "Escape"});
  std::this_thread::sleep_for(300ms);
  EXPECT_TRUE(grabbed_is(false)) << "after No the mouse stays free";
  focus_window();
  click_to_capture();
  EXPECT_TRUE(grabbed_is(true));

  // The clicks that took the mouse back reached nothing: the Whizzo panel is still up.
  tool_output({"xdotool", "key", "a"});
  EXPECT_TRUE(grabbed_is(false)) << "Amplify on again returns to direct tracking";

  expect_clean_stop();
}

TEST_F(DesktopWindow, KioskIgnoresCloseAltF4AndF11AndEndsOnlyThroughQuitAndExit) {
  // With no window manager on the virtual display a full-screen window keeps its size while
  // SDL draws for the whole display, so the picture is not where a shot's geometry puts it:
  // this test looks only at whether the window changes and when the run ends.
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--kiosk"}, false));
  const unsigned long main_window = std::stoul(window_);
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) {
    return std::count(s.rgb.begin(), s.rgb.end(), LABEL_RGB) > 0;
  })) << "the kiosk window never showed the program";
  const std::vector<std::string> states =
      test_support::window_states(display_->name(), main_window);
  EXPECT_NE(std::find(states.begin(), states.end(), "_NET_WM_STATE_ABOVE"), states.end())
      << "the kiosk window should ask to stay on top";

  ASSERT_TRUE(test_support::request_window_close(display_->name(), main_window));
  tool_output({"xdotool", "mousemove", "--window", window_, "300", "300"});
  tool_output({"xdotool", "key", "alt+F4"});
  std::this_thread::sleep_for(500ms);
  EXPECT_FALSE(test_support::find_other_window(display_->name(), "Daubster", main_window))
      << "closing a kiosk window asked a question";
  EXPECT_TRUE(daubster_->running()) << "the close request or Alt+F4 ended the run";

  // F11 would draw the picture at another place (windowed, it is centred in the window).
  const auto before = shot();
  tool_output({"xdotool", "key", "F11"});
  std::this_thread::sleep_for(500ms);
  const auto after = shot();
  ASSERT_TRUE(before && after);
  EXPECT_TRUE(before->rgb == after->rgb) << "F11 changed the kiosk window";

  // The program itself still takes keys, and Quit then Exit ends the run.
  tool_output({"xdotool", "key", "q"});
  tool_output({"xdotool", "key", "e"});
  const auto status = daubster_->wait_for_exit(3s);
  ASSERT_TRUE(status.has_value()) << "Quit and Exit should end the run";
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, 0) << test_support::read_whole_file(folder_.path() / "daubster.err");
}

// The screen of a snapshot as 0xRRGGBB, top row first; empty when it cannot be read.
std::vector<uint32_t> snapshot_rgb(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr) == 0) return {};
  std::vector<uint32_t> rgb;
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3)
    rgb.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  return rgb;
}

TEST_F(DesktopWindow, ARecordedSessionReplaysHeadlessToTheSameScreen) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2", "--record", "session.txt"}));
  // Lines, a colour from the bar, a fill and a freehand stroke: each move waits a little, as
  // a hand does, so the program sees every place the pointer passes.
  auto drag = [&](std::vector<std::pair<int, int>> points) {
    move_to(points[0].first, points[0].second);
    std::this_thread::sleep_for(50ms);
    tool_output({"xdotool", "mousedown", "1"});
    for (std::size_t i = 1; i < points.size(); ++i) {
      std::this_thread::sleep_for(50ms);
      move_to(points[i].first, points[i].second);
    }
    std::this_thread::sleep_for(50ms);
    tool_output({"xdotool", "mouseup", "1"});
    std::this_thread::sleep_for(50ms);
  };
  auto click = [&](int x, int y) {
    move_to(x, y);
    std::this_thread::sleep_for(50ms);
    tool_output({"xdotool", "click", "1"});
    std::this_thread::sleep_for(100ms);
  };
  click(30, 25);  // Line
  drag({{40, 200}, {90, 170}, {200, 120}});
  click(297, 107);  // base colour 12
  drag({{60, 80}, {150, 150}, {250, 230}});
  drag({{20, 60}, {270, 240}});
  click(90, 15);  // Fill
  click(30, 230);
  click(30, 35);  // Draw
  drag({{100, 60}, {110, 70}, {125, 72}, {140, 90}});
  tool_output({"xdotool", "key", "r"});  // Rubber, by its first letter
  move_to(200, 100);
  std::this_thread::sleep_for(300ms);
  const auto desktop = shot();
  ASSERT_TRUE(desktop.has_value());
  expect_clean_stop();

  std::string script = test_support::read_whole_file(folder_.path() / "session.txt");
  ASSERT_NE(script.find("down left"), std::string::npos) << script;
  ASSERT_NE(script.find("type r"), std::string::npos) << script;
  std::ofstream(folder_.path() / "session.txt", std::ios::app) << "snapshot final.png\n";
  const test_support::RunResult replay = test_support::run_to_end(
      {bin_, "--headless", "--script", "session.txt"}, {{"DISPLAY", ""}}, folder_.path());
  ASSERT_TRUE(replay.status.has_value());
  ASSERT_EQ(replay.status->code, 0) << replay.err;
  const std::vector<uint32_t> replayed = snapshot_rgb((folder_.path() / "final.png").string());
  ASSERT_EQ(replayed.size(), 320u * 250u);
  int differ = 0, painted = 0;
  for (int y = 0; y < 250; ++y) {
    for (int x = 0; x < 320; ++x) {
      const uint32_t shown = desktop->screen_pixel(x, y);
      const uint32_t again = replayed[static_cast<std::size_t>(249 - y) * 320 + x];
      differ += shown != again;
      painted += x < 288 && y >= 42 && shown != 0x000000;
    }
  }
  EXPECT_GT(painted, 2000) << "the session should have painted the canvas";
  EXPECT_EQ(differ, 0) << "pixels differ between the desktop session and its replay";
}

// The middle of button n (from 1) of a panel, in screen pixels.
std::pair<int, int> button_point(core::PanelId panel, int n) {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  return {(b.column * 2 + b.width + 2) * 4, b.row * 10 + 5};
}

TEST_F(DesktopWindow, AfterIdleSleepAClickPaintsAtOnceWhereMadeAndAHeldAirbrushSprays) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2"}));
  move_to(100, 150);
  // Longer than the longest idle sleep: the program has slept through whole passes.
  std::this_thread::sleep_for(1500ms);
  tool_output({"xdotool", "mousedown", "1", "mouseup", "1"});
  // Draw, the first tool, paints the pressed pixel; a program still asleep would not have.
  std::this_thread::sleep_for(150ms);
  auto now = shot();
  ASSERT_TRUE(now.has_value());
  EXPECT_NE(now->screen_pixel(100, 150), 0x000000u) << "the click was not painted at once";
  int around = 0;
  for (int y = 140; y <= 160; ++y)
    for (int x = 90; x <= 110; ++x) around += now->screen_pixel(x, y) != 0x000000;
  EXPECT_LE(around, 9) << "a dot where the click was, and no more (the cross is off the canvas)";

  // The Vast Airbrush from the Brush panel, held still after another idle while.
  for (auto [panel, n] :
       {std::pair{core::PANEL_MAIN, MAIN_BRUSH}, std::pair{core::PANEL_BRUSH, BRUSH_AIRBRUSH},
        std::pair{core::PANEL_BRUSH, BRUSH_VAST}}) {
    const auto [x, y] = button_point(panel, n);
    click_at(x, y);
    std::this_thread::sleep_for(200ms);
  }
  move_to(200, 150);
  std::this_thread::sleep_for(1500ms);
  auto sprayed = [](const WindowShot& s) {
    int n = 0;
    for (int y = 125; y <= 175; ++y)
      for (int x = 175; x <= 225; ++x) n += s.screen_pixel(x, y) != 0x000000;
    return n;
  };
  tool_output({"xdotool", "mousedown", "1"});
  std::this_thread::sleep_for(300ms);
  const auto early = shot();
  std::this_thread::sleep_for(700ms);
  const auto later = shot();
  tool_output({"xdotool", "mouseup", "1"});
  ASSERT_TRUE(early.has_value() && later.has_value());
  EXPECT_GT(sprayed(*early), 10) << "the held airbrush sprayed nothing";
  EXPECT_GT(sprayed(*later), sprayed(*early) + 10) << "the spray stopped while still held";

  expect_clean_stop();
}

// What a PNG copy shows at a screen pixel of the canvas, as 0xRRGGBB, and whether it is a
// palette image; nothing when it cannot be read.
struct PngCopy {
  bool indexed = false;
  std::vector<uint32_t> rgb;  // 288 x 208, top row first
  uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(249 - y) * 288 + x]; }
};
std::optional<PngCopy> read_png_copy(const std::string& path) {
  const test_png::Indexed png = test_png::read_indexed(path);
  if (!png.ok || png.width != 288 || png.height != 208) return {};
  PngCopy copy;
  copy.indexed = png.palette.size() == 16;
  for (const uint8_t index : png.pixels) {
    if (index >= png.palette.size()) return {};
    const png_color& c = png.palette[index];
    copy.rgb.push_back(uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue);
  }
  return copy;
}

TEST_F(DesktopWindow, APngCopyInTheColoursOnShowLiesBesideThePicture) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2", "--store", store_.string()}));
  // Base colour 12 (light red) chosen from the bar, a dot of it painted with Draw, and then
  // the colour stepped on to light magenta with Ctrl held over its cell.
  click_at(297, 107);
  click_at(100, 150);
  move_to(250, 5);
  ASSERT_TRUE(wait_for_shot([](const WindowShot& s) {
    return s.screen_pixel(100, 150) == 0xFF5555;
  })) << "the dot was not painted in light red";
  move_to(297, 107);
  tool_output({"xdotool", "keydown", "ctrl"});
  EXPECT_TRUE(wait_for_shot([](const WindowShot& s) {
    return s.screen_pixel(100, 150) == 0xFF55FF;
  })) << "Ctrl over the cell did not step colour 12";
  tool_output({"xdotool", "keyup", "ctrl"});

  keep("sunflowers", false);
  ASSERT_NO_FATAL_FAILURE(quit_and_exit());
  // The canvas left at Exit is rescued as well, in a catalogue of its own.
  EXPECT_EQ(stored(), (std::vector<std::string>{"RESCUED", "SUNFLOWERS.png", "`SUNFLOW.ERS"}));
  const std::optional<PngCopy> copy = read_png_copy((store_ / "SUNFLOWERS.png").string());
  ASSERT_TRUE(copy.has_value());
  EXPECT_TRUE(copy->indexed) << "a 16-colour palette image";
  EXPECT_EQ(copy->at(100, 150), 0xFF55FFu) << "the dot in the colour shown at the Keep";
  EXPECT_EQ(copy->at(20, 200), 0x000000u);
  EXPECT_EQ(std::count(copy->rgb.begin(), copy->rgb.end(), 0x000000u),
            static_cast<long>(copy->rgb.size()) -
                std::count(copy->rgb.begin(), copy->rgb.end(), 0xFF55FFu))
      << "nothing but the dot and the background";
}

TEST_F(DesktopWindow, NoPngCopyAfterAFailedKeepOrWithNoPngCopies) {
  SKIP_WITHOUT_TEST_HOOKS();
  // Room for one picture: the first Keep is whole, the second runs out of space.
  ASSERT_NO_FATAL_FAILURE(start_daubster({"--scale", "2", "--store", store_.string()}, true,
                                         {{"DAUBSTER_TEST_DISK", "write_budget=40000"}}));
  keep("first", false);
  keep("second", true);
  ASSERT_NO_FATAL_FAILURE(quit_and_exit());
  EXPECT_EQ(stored(), (std::vector<std::string>{"FIRST.png", "`FIRST"}));

  std::filesystem::remove_all(store_);
  ASSERT_NO_FATAL_FAILURE(
      start_daubster({"--scale", "2", "--store", store_.string(), "--no-png-copies"}));
  keep("quiet", false);
  ASSERT_NO_FATAL_FAILURE(quit_and_exit());
  EXPECT_EQ(stored(), std::vector<std::string>{"`QUIET"});
}

// The installed icon's pixels as 0xAARRGGBB, top row first, as _NET_WM_ICON holds them.
std::vector<uint32_t> installed_icon_argb(const char* path, int* width) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) return {};
  image.format = PNG_FORMAT_ARGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
  *width = static_cast<int>(image.width);
  std::vector<uint32_t> argb(bytes.size() / 4);
  for (std::size_t i = 0; i < argb.size(); ++i)
    argb[i] = static_cast<uint32_t>(bytes[i * 4] << 24 | bytes[i * 4 + 1] << 16 |
                                    bytes[i * 4 + 2] << 8 | bytes[i * 4 + 3]);
  return argb;
}

TEST_F(DesktopWindow, TheWindowShowsTheInstalledIconAndTheClassItsLauncherNames) {
  ASSERT_NO_FATAL_FAILURE(start_daubster({}, false));
  const unsigned long main_window = std::stoul(window_);

  int installed_width = 0;
  const std::vector<uint32_t> installed = installed_icon_argb(DAUBSTER_ICON_128, &installed_width);
  ASSERT_EQ(installed_width, 128) << DAUBSTER_ICON_128;
  const auto icon = test_support::window_icon(display_->name(), main_window);
  ASSERT_TRUE(icon.has_value()) << "the window has no icon of its own";
  EXPECT_EQ(icon->width, 128);
  EXPECT_EQ(icon->height, 128);
  EXPECT_TRUE(icon->argb == installed) << "the window's icon is not the installed 128 px icon";

  // A dock ties the window to its launcher through StartupWMClass.
  const std::string entry = test_support::read_whole_file(DAUBSTER_DESKTOP_ENTRY);
  const auto key = entry.find("\nStartupWMClass=");
  ASSERT_NE(key, std::string::npos) << "the desktop entry names no StartupWMClass";
  const std::size_t start = key + std::string_view("\nStartupWMClass=").size();
  const std::string wm_class = entry.substr(start, entry.find('\n', start) - start);
  EXPECT_EQ(test_support::window_class(display_->name(), main_window), wm_class);

  expect_clean_stop();
}

}  // namespace
