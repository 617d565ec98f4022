// The Typing tool driven as a child would: the panel, keys, clicks and drags on the canvas,
// the preview and the typing put down, checked against an independent rendering.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "host/headless/script.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"
#include "program/typing_reference.h"
#include "typing/fonts.h"
#include "typing/typing.h"

namespace {

using typing::renderer;
using typing::typing_state;

std::string open_tool() {
  return press(core::PANEL_MAIN, MAIN_TYPING);
}
std::string typing_button(int n) {
  return press(core::PANEL_TYPING, n);
}
// Keys arrive one a pass of the main loop; the wait lets every one of them be taken.
std::string type(const std::string& text) {
  return "type " + text + "\nwait " + std::to_string(60 + 80 * static_cast<int>(text.size())) +
         "\n";
}

class TypingToolTest : public ProgramTest {
 protected:
  // The start screen, then setup, then the main loop on the steps.
  void run_steps(
      const std::string& steps, const std::function<void()>& setup = [] {}) {
    loop_on(steps, [&] {
      show_start_screen();
      setup();
    });
  }
  // More steps for the same run of the program.
  void continue_steps(const std::string& steps) {
    loop_on(steps, [] {});
  }
  // Passes of the main loop until the last step, a long wait, has begun: the run stops
  // between passes, with the pointer and the caret erased, not inside a drawing.
  void loop_on(const std::string& steps, const std::function<void()>& before) {
    const std::string text = steps + "wait 1000\n";
    total_steps_ += headless::parse_script(text).size();
    script(text);
    const auto halt = run([&] {
      before();
      while (host_.steps_applied() < total_steps_) program::main_loop_pass();
    });
    ASSERT_FALSE(halt.has_value()) << "the script ended inside a pass";
  }
  std::size_t total_steps_ = 0;

  // The canvas pixels that differ from an earlier picture of it.
  std::set<Pixel> changed_since(const std::vector<uint8_t>& before) const {
    std::set<Pixel> out;
    std::size_t i = 0;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x, ++i)
        if (pixel(x, y) != before[i]) out.insert({x, y});
    return out;
  }
  // Every pixel of ink has the colour, the rest of the canvas is as before.
  void expect_put_down(const std::vector<uint8_t>& before, const std::set<Pixel>& ink,
                       uint8_t colour) const {
    ASSERT_FALSE(ink.empty());
    std::size_t i = 0;
    int wrong = 0;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x, ++i) {
        const uint8_t want = ink.count({x, y}) != 0 ? colour : before[i];
        if (pixel(x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": " << int{pixel(x, y)} << " not "
                        << int{want};
      }
    EXPECT_EQ(wrong, 0);
  }
  // The preview in exclusive-or 9 over the picture: ink pixels inverted, the rest as before.
  void expect_preview(const std::vector<uint8_t>& before, const std::set<Pixel>& ink) const {
    ASSERT_FALSE(ink.empty());
    std::size_t i = 0;
    int wrong = 0;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x, ++i) {
        const uint8_t want = ink.count({x, y}) != 0 ? before[i] ^ 9 : before[i];
        if (pixel(x, y) != want && ++wrong <= 5)
          ADD_FAILURE() << "at " << x << "," << y << ": " << int{pixel(x, y)} << " not "
                        << int{want};
      }
    EXPECT_EQ(wrong, 0);
  }

  static void busy_canvas() {
    platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                       common::CANVAS_TOP, 43);
  }
};

TEST_F(TypingToolTest, TwoBoldWideLinesDraggedResizedAndPutDownInAColour) {
  std::vector<uint8_t> before;
  run_steps(open_tool() + typing_button(TYPING_BOLD) + typing_button(TYPING_WIDE) +
                typing_button(TYPING_SIZE_9) + "click 40 180\n" + type("Hi\\rAg"),
            [&] {
              busy_canvas();
              before = canvas_pixels();
            });
  ASSERT_EQ(core::panels.current_panel, core::PANEL_TYPING);
  ASSERT_EQ(typing_state.typing_in_progress, 1);
  EXPECT_EQ(typing_state.typing_x, 40);
  EXPECT_EQ(typing_state.typing_y, 180);
  EXPECT_STREQ(typing_state.typing_text.data(), "Hi\rAg");

  // Dragged by a point inside it: the start point moves with the pointer, keeping its offset.
  continue_steps(drag(45, 175, 75, 150));
  EXPECT_EQ(typing_state.typing_x, 70);
  EXPECT_EQ(typing_state.typing_y, 155);
  expect_preview(before, reference_ink(70, 155, "Hi\rAg", {0, 2, 2, 1, 1, 4, false}, true));

  // Size 12, a base colour, and a click outside the typing puts it down.
  continue_steps(typing_button(TYPING_SIZE_12) + colour_4() + "click 250 60\n");
  const auto colour = static_cast<uint8_t>(core::palette.palette_selection);
  ASSERT_LT(colour, 16);
  ASSERT_NE(colour, 1) << "the colour should have changed from the first one";
  expect_put_down(before, reference_ink(70, 155, "Hi\rAg", {1, 2, 2, 1, 1, 4, false}), colour);

  // A new, empty piece of typing begins at the click.
  EXPECT_EQ(typing_state.typing_in_progress, 1);
  EXPECT_EQ(typing_state.typing_x, 250);
  EXPECT_EQ(typing_state.typing_y, 60);
  EXPECT_EQ(typing_state.typing_length, 0);
}

TEST_F(TypingToolTest, PreviewFollowsKeysAndLeavesNoTraceWhenPutDown) {
  std::vector<uint8_t> before;
  run_steps(open_tool() + "click 30 200\n" + type("Wow\\rok!\\bk\\r\\b"), [&] {
    busy_canvas();
    before = canvas_pixels();
  });
  // "ok!" lost its "!", then "k" came and a carriage return went again.
  EXPECT_STREQ(typing_state.typing_text.data(), "Wow\rokk");
  const ReferenceStyle plain{1, 1, 1, 1, 1, 4, false};
  expect_preview(before, reference_ink(30, 200, "Wow\rokk", plain, true));
  // The caret stands after the last letter, on the second line.
  EXPECT_EQ(renderer.caret_x, 30 + 6 + 6 + 6);
  EXPECT_EQ(renderer.caret_y, 200 - 16);

  // ESC puts it down in the selection (colour 1) and leaves the tool, without undoing.
  continue_steps(type("\\e"));
  expect_put_down(before, reference_ink(30, 200, "Wow\rokk", plain), 1);
  EXPECT_EQ(typing_state.typing_tool_on, 0);
  EXPECT_EQ(typing_state.typing_in_progress, 0);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
  EXPECT_EQ(core::palette.base_colours_only, 0);

  // Undo (ESC on the main panel) brings back the canvas from the start of that typing.
  continue_steps(type("\\e"));
  EXPECT_TRUE(changed_since(before).empty());
}

TEST_F(TypingToolTest, BackspaceAfterACarriageReturnGoesBackUpAndErasesNothing) {
  run_steps(open_tool() + "click 40 150\n" + type("ab\\r"));
  const auto with_line = canvas_pixels();
  EXPECT_EQ(renderer.caret_x, 40);
  EXPECT_EQ(renderer.caret_y, 150 - 16);
  continue_steps(type("\\b"));
  EXPECT_EQ(renderer.caret_x, 40 + 6 + 6);
  EXPECT_EQ(renderer.caret_y, 150);
  EXPECT_TRUE(changed_since(with_line).empty());
  // DEL rubs out like backspace: now the "b" goes from the preview.
  continue_steps(type("\\d"));
  EXPECT_EQ(renderer.caret_x, 40 + 6);
  EXPECT_EQ(painted(), reference_ink(40, 150, "a", {1, 1, 1, 1, 1, 4, false}));
  // Rubbing out more than there is does nothing.
  continue_steps(type("\\b\\b\\b"));
  EXPECT_EQ(typing_state.typing_length, 0);
  EXPECT_TRUE(painted().empty());
}

TEST_F(TypingToolTest, AKeyBeforeAnyClickStartsAtTheNearestCanvasPoint) {
  // The pointer over the palette bar, right of the canvas and below its top... then over the
  // panel area, below the canvas.
  run_steps(open_tool() + "move 300 20\nwait 60\n" + type("A"));
  ASSERT_EQ(typing_state.typing_in_progress, 1);
  EXPECT_EQ(typing_state.typing_x, 287);
  EXPECT_EQ(typing_state.typing_y, 42);
  EXPECT_STREQ(typing_state.typing_text.data(), "A");
  // Cut off at the canvas's right edge, kept in the text.
  EXPECT_TRUE(painted().empty() || bounds_of(painted()).x1 <= 287);
}

TEST_F(TypingToolTest, TheTwoHundredAndFiftySixthCharacterIsIgnored) {
  // 250 letters, four carriage returns and a "Q" make 255; the "Z"s after them are dropped.
  const std::string text = std::string(250, 'i') + "\r\r\r\rQ";
  std::string keys = std::string(250, 'i') + "\\r\\r\\r\\rQZZ";
  run_steps(open_tool() + "click 10 240\n" + type(keys));
  EXPECT_EQ(typing_state.typing_length, 255);
  EXPECT_EQ(std::string(typing_state.typing_text.data()), text);
  // The letters past the canvas edge stay in the text but show nowhere; the Q shows.
  EXPECT_EQ(painted(), reference_ink(10, 240, text, {1, 1, 1, 1, 1, 4, false}));
  EXPECT_EQ(renderer.caret_x, 10 + 7);
}

TEST_F(TypingToolTest, LettersBeyondTheEdgeComeBackWhenDraggedIntoView) {
  const ReferenceStyle plain{1, 1, 1, 1, 1, 4, false};
  run_steps(open_tool() + "click 230 150\n" + type("MMMMMMMMMM"));
  EXPECT_LE(bounds_of(painted()).x1, 287);
  EXPECT_EQ(renderer.text_right, 230 + 80);
  continue_steps(drag(232, 152, 132, 152));
  EXPECT_EQ(typing_state.typing_x, 130);
  EXPECT_EQ(painted(), reference_ink(130, 150, "MMMMMMMMMM", plain));
  EXPECT_EQ(bounds_of(painted()).x1, 130 + 80 - 2);
}

TEST_F(TypingToolTest, ASizeChangeKeepsTheHeightTheTypingStartedWith) {
  run_steps(open_tool() + "click 50 150\n" + type("Ab") + typing_button(TYPING_SIZE_9));
  EXPECT_EQ(typing_state.start_font_height, 12);
  EXPECT_EQ(renderer.current_font.height, 9);
  EXPECT_EQ(painted(), reference_ink(50, 150, "Ab", {0, 1, 1, 1, 1, 4, false}));
  // The hit box still reaches 12 rows above the start point.
  EXPECT_TRUE(typing::over_typing(50, 162));
  EXPECT_FALSE(typing::over_typing(50, 163));
  EXPECT_TRUE(typing::over_typing(48, 145));
  EXPECT_FALSE(typing::over_typing(47, 150));
}

TEST_F(TypingToolTest, HelpShowsItsPageAndLeavesThePreview) {
  run_steps(open_tool() + "click 50 150\n" + type("Help"));
  const auto preview = canvas_pixels();
  ASSERT_FALSE(painted().empty());
  ASSERT_EQ(core::canvas.snapshot_valid, 1);
  // The page is modal: its own wait takes the click that puts it away.
  continue_steps(typing_button(TYPING_HELP_BUTTON) + "wait 200\nclick 150 100\nwait 200\n");
  EXPECT_EQ(core::canvas.snapshot_valid, 0) << "the page was shown over the canvas";
  EXPECT_TRUE(changed_since(preview).empty());
  EXPECT_TRUE(unmarked(core::PANEL_TYPING, TYPING_HELP_BUTTON));
  EXPECT_EQ(typing_state.typing_in_progress, 1);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_TYPING);
}

TEST_F(TypingToolTest, QuitPutsTheTypingDownAndChoicesLastForTheRun) {
  run_steps(open_tool() + typing_button(TYPING_TALL) + "click 60 120\n" + type("Hi") +
            typing_button(TYPING_QUIT));
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(typing_state.typing_tool_on, 0);
  const std::set<Pixel> ink = reference_ink(60, 120, "Hi", {1, 1, 1, 2, 1, 4, false});
  EXPECT_EQ(painted(), ink);
  for (const auto& [x, y] : ink) ASSERT_EQ(pixel(x, y), 1);
  // Back again: Tall is still chosen, and a fresh piece of typing starts empty.
  continue_steps(open_tool());
  EXPECT_TRUE(marked_whole(core::PANEL_TYPING, TYPING_TALL));
  EXPECT_EQ(typing::typing_style.scale_y, 2);
  EXPECT_EQ(typing_state.typing_length, 0);
  EXPECT_EQ(typing_state.typing_in_progress, 0);
}

struct PanelCase {
  const char* name;
  std::vector<int> presses;
  int bold, tall, wide, padding, leading, size;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
  *os << c.name;
}

class TypingPanelTable : public TypingToolTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(TypingPanelTable, ButtonsSetTheStyleAndMarkTheChoices) {
  const PanelCase& c = GetParam();
  std::string steps = open_tool();
  for (int b : c.presses) steps += typing_button(b);
  run_steps(steps);
  const typing::TypingState& t = typing_state;
  EXPECT_EQ(t.bold_on, c.bold);
  EXPECT_EQ(t.tall_on, c.tall);
  EXPECT_EQ(t.wide_on, c.wide);
  EXPECT_EQ(t.padding_choice, c.padding);
  EXPECT_EQ(t.leading_choice, c.leading);
  EXPECT_EQ(t.size_choice, c.size);
  const typing::TypingStyle& s = typing::typing_style;
  EXPECT_EQ(s.bold_passes, c.bold + 1);
  EXPECT_EQ(s.scale_y, c.tall + 1);
  EXPECT_EQ(s.scale_x, c.wide + 1);
  EXPECT_EQ(s.letter_padding, c.padding);
  EXPECT_EQ(s.mono_spacing, c.padding == 0 ? 1 : 0);
  EXPECT_EQ(s.line_leading, 2 * c.leading);
  EXPECT_EQ(renderer.current_font.height, c.size == 0 ? 9 : 12);
  // Each button marked exactly when it is a choice in force; the stepping labels and Quit
  // and Help never stay marked.
  for (int b = 1; b <= 18; ++b) {
    if (b == TYPING_PADDING || b == TYPING_LEADING) {
      // Their right marker cell is the left one of Mono and None: only the left is theirs.
      const core::ButtonDef& d = core::PANEL_DIRECTORY[core::PANEL_TYPING].buttons[b - 1];
      EXPECT_FALSE(cell_has(d.column, d.row, core::LABEL_COLOUR)) << "button " << b;
      continue;
    }
    const bool want = (b == TYPING_BOLD && c.bold) || (b == TYPING_TALL && c.tall) ||
                      (b == TYPING_WIDE && c.wide) || b == TYPING_MONO + c.padding ||
                      b == TYPING_NO_LEADING + c.leading || b == TYPING_SIZE_9 + c.size;
    EXPECT_EQ(marked_whole(core::PANEL_TYPING, b), want) << "button " << b;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, TypingPanelTable,
    ::testing::Values(
        PanelCase{"start", {}, 0, 0, 0, 1, 2, 1},
        PanelCase{"bold", {TYPING_BOLD}, 1, 0, 0, 1, 2, 1},
        PanelCase{"boldTwice", {TYPING_BOLD, TYPING_BOLD}, 0, 0, 0, 1, 2, 1},
        PanelCase{"tallWide", {TYPING_TALL, TYPING_WIDE}, 0, 1, 1, 1, 2, 1},
        PanelCase{"paddingSteps", {TYPING_PADDING}, 0, 0, 0, 2, 2, 1},
        PanelCase{
            "paddingWraps", {TYPING_PADDING, TYPING_PADDING, TYPING_PADDING}, 0, 0, 0, 0, 2, 1},
        PanelCase{"mono", {TYPING_MONO}, 0, 0, 0, 0, 2, 1},
        PanelCase{"padding3", {TYPING_MONO + 3}, 0, 0, 0, 3, 2, 1},
        PanelCase{"leadingWraps", {TYPING_LEADING, TYPING_LEADING}, 0, 0, 0, 1, 0, 1},
        PanelCase{"leadingNone", {TYPING_NO_LEADING}, 0, 0, 0, 1, 0, 1},
        PanelCase{"leading6", {TYPING_NO_LEADING + 3}, 0, 0, 0, 1, 3, 1},
        PanelCase{"leading2", {TYPING_NO_LEADING + 1}, 0, 0, 0, 1, 1, 1},
        PanelCase{"sizeSteps", {TYPING_SIZE}, 0, 0, 0, 1, 2, 0},
        PanelCase{"sizeWraps", {TYPING_SIZE, TYPING_SIZE}, 0, 0, 0, 1, 2, 1},
        PanelCase{"size9", {TYPING_SIZE_9}, 0, 0, 0, 1, 2, 0},
        PanelCase{"size12Again", {TYPING_SIZE_9, TYPING_SIZE_12}, 0, 0, 0, 1, 2, 1},
        PanelCase{"padding2Twice", {TYPING_MONO + 2, TYPING_MONO + 2}, 0, 0, 0, 2, 2, 1}),
    CaseName{});

}  // namespace
