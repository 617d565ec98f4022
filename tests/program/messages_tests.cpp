// Help pages, message boxes and the Yes/No question, driven as a child would: what dismisses
// them, what they leave behind, and where they draw.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/canvas_geometry.h"
#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/messages.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"
#include "script_steps.h"

namespace {

// Main panel Help and Undo; the Yes/No panel's two buttons.
constexpr const char* CLICK_HELP = "click 204 5\n";
constexpr const char* CLICK_UNDO = "click 140 35\n";
constexpr const char* CLICK_YES = "click 136 5\n";
constexpr const char* CLICK_NO = "click 212 5\n";

// A point inside the help page's box, below its prompt: fill colour 8 while the page is up,
// the empty canvas's 0 once it is gone.
constexpr int PAGE_PROBE_X = 150;
constexpr int PAGE_PROBE_Y = 44;

class MessagesTest : public ProgramTest {
 protected:
  // Starts the screen without the main loop, then runs fn on the script.
  std::optional<machine::MachineHalt> run_service(const std::string& steps,
                                                  const std::function<void()>& fn) {
    script(steps);
    return run([&] {
      program::start_up();
      program::start_pointer();
      core::clear_panel_area();
      fn();
    });
  }

  std::vector<uint8_t> screen(int x0, int y0, int x1, int y1) const {
    std::vector<uint8_t> pixels;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }

  void put_screen(int x0, int y0, int x1, int y1, const std::vector<uint8_t>& pixels) {
    auto video = machine().graphics().video();
    std::size_t i = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        video[static_cast<std::size_t>(y) * machine::SCREEN_WIDTH + static_cast<std::size_t>(x)] =
            pixels[i++];
  }

  bool page_up() const { return pixel(PAGE_PROBE_X, PAGE_PROBE_Y) == 8; }

  // After a run, draws on the screen without the finished script halting the drawing.
  void draw_reference(const std::function<void()>& draw) {
    machine().set_halt_when_host_stops(false);
    draw();
    machine().set_halt_when_host_stops(true);
  }
};

TEST_F(MessagesTest, KeyTypedBeforeThePageDoesNotDismissIt) {
  // "h" opens the page from the main panel; "x" and "y" behind it are already waiting (the
  // page's first wait for the buttons alone would swallow one of them).
  const auto halt = run_program("type hxy\nwait 200\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_TRUE(page_up());
}

// Puts console characters in the keyboard at the first chance, as if typed before the page.
class EarlyKeysHost : public headless::HeadlessHost {
 public:
  explicit EarlyKeysHost(std::vector<uint8_t> keys) : keys_(std::move(keys)) {}
  bool pump(machine::HostInput& input) override {
    const bool go_on = HeadlessHost::pump(input);
    for (uint8_t key : keys_) input.console_keys.push_back(key);
    keys_.clear();
    return go_on;
  }

 private:
  std::vector<uint8_t> keys_;
};

class EarlyKeysTest : public MessagesTest {
 protected:
  void SetUp() override {
    MessagesTest::SetUp();
    machine_ = std::make_unique<machine::Machine>(early_);
    platform::bind_machine(*machine_);
  }
  void TearDown() override { machine_.reset(); }  // before the host it refers to goes

  // A key sent as two bytes (0, then its code: here cursor left) and a plain one after it.
  EarlyKeysHost early_{{0, 75, 'k'}};
};

TEST_F(EarlyKeysTest, TwoByteKeyTypedBeforeThePageIsDiscardedWhole) {
  early_.add_script("wait 200\n");
  const auto halt = run([] {
    program::start_up();
    program::start_pointer();
    core::show_help_page(core::MAIN_HELP);
  });
  ASSERT_TRUE(halt.has_value()) << "the page was dismissed by a key typed before it";
  EXPECT_TRUE(page_up());
}

// Opening Help with the button and holding it: the page waits for that press to end, then for
// a new press, and returns only once that one is released too.
struct HeldPressCase {
  const char* name;
  const char* steps;
  bool page_still_up;
};

class HeldPressTest : public MessagesTest, public ::testing::WithParamInterface<HeldPressCase> {};

TEST_P(HeldPressTest, PageNeedsReleasePressAndRelease) {
  const std::string steps = std::string("move 204 5\ndown left\nwait 100\n") + GetParam().steps;
  run_program(steps + "wait 100\n");
  EXPECT_EQ(page_up(), GetParam().page_still_up);
  if (!GetParam().page_still_up) {
    EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, HeldPressTest,
    ::testing::Values(HeldPressCase{"StillHeld", "", true},
                      HeldPressCase{"Released", "up left\n", true},
                      HeldPressCase{"PressedAgain", "up left\nwait 100\ndown left\n", true},
                      HeldPressCase{"ReleasedAgain", "up left\nwait 100\ndown left\nup left\n",
                                    false}),
    CaseName());

// Each way of dismissing the page, and what the dismissing press or key would have done had
// it been passed on (painted at 100,100, or opened the Quit panel).
struct DismissCase {
  const char* name;
  const char* steps;
};

class DismissTest : public MessagesTest, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(DismissTest, DismissesAndIsNotPassedOn) {
  const auto halt = run_program(std::string(CLICK_HELP) + GetParam().steps + "wait 200\n");
  EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_FALSE(page_up());
  EXPECT_EQ(count_pixels(90, 90, 110, 110, 0), 21 * 21) << "the press painted";
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DismissTest,
    ::testing::Values(DismissCase{"LeftButtonOnCanvas", "click 100 100\n"},
                      DismissCase{"RightButtonOnCanvas", "move 100 100\ndown right\nup right\n"},
                      DismissCase{"KeyOfAMainPanelButton", "type q\n"},
                      DismissCase{"LowerCaseToolKey", "type l\n"},
                      DismissCase{"OpKey", "move 100 100\nkeydown op\nkeyup op\n"}),
    CaseName());

TEST_F(MessagesTest, UndoAfterAPageDoesNothing) {
  // The child's picture, then a stroke whose Undo the page must forget.
  const auto halt = run_from_start(std::string("drag 200 200 260 230\n") + CLICK_HELP +
                                       "click 100 100\n" + CLICK_UNDO + "type \\e\nwait 200\n",
                                   [] { platform::fill_box(40, 60, 99, 119, 4); });
  EXPECT_EQ(halt->reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_EQ(count_pixels(40, 60, 99, 119, 4), 60 * 60);
  EXPECT_GT(count_pixels(200, 200, 260, 230, 1), 0) << "the stroke was undone";
  EXPECT_FALSE(page_up()) << "Undo brought the page back";
  EXPECT_EQ(core::canvas.snapshot_valid, 0);
}

TEST_F(MessagesTest, PageRestoresTheCanvasAndRedrawsThePaletteBarOnBlack) {
  std::vector<uint8_t> canvas_before;
  std::vector<uint8_t> bar_alone;
  const auto halt = run_from_start(std::string(CLICK_HELP) + "click 100 100\nwait 200\n", [&] {
    bar_alone = screen(288, 42, 319, 249);
    // A picture with every base colour, reaching the canvas's edges.
    for (int16_t i = 0; i < 16; ++i)
      platform::fill_box(static_cast<int16_t>(i * 18), 42, static_cast<int16_t>(i * 18 + 17),
                         static_cast<int16_t>(100 + i * 9), static_cast<uint16_t>(i));
    platform::fill_box(0, 200, 287, 249, 20);  // a pattern
    canvas_before = screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                           common::CANVAS_TOP);
    // Something over the strip right of the canvas and over the bar itself.
    platform::fill_box(288, 42, 319, 249, 5);
  });
  EXPECT_EQ(halt->reason, machine::MachineHalt::Reason::HostStopped);
  EXPECT_TRUE(screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP) == canvas_before)
      << "the canvas was not restored";
  EXPECT_EQ(count_pixels(288, 42, 289, 249, 0), 2 * 208);
  EXPECT_TRUE(screen(288, 42, 319, 249) == bar_alone) << "the palette bar was not redrawn";
}

TEST_F(MessagesTest, EmptyHelpTextShowsTheFramedBoxAndItsPrompt) {
  const auto halt =
      run_service("wait 100\n", [] { core::show_help_page(core::MAIN_HELP.lines, 0); });
  ASSERT_TRUE(halt.has_value());
  const std::vector<uint8_t> shown = screen(0, 42, 319, 249);
  draw_reference([] {
    platform::fill_box(0, 42, 319, 249, 2);
    platform::fill_box(1, 43, 318, 248, 8);
    platform::draw_cell_text(9, 5, core::PRESS_ANYTHING, 12);
  });
  EXPECT_GT(count_pixels(72, 50, 295, 59, 12), 0);
  EXPECT_TRUE(shown == screen(0, 42, 319, 249));
}

// A message of one to four lines, centred on the box's rows: count / 2 + 11 is the first.
struct MessageCase {
  uint8_t count;
  uint8_t first_row;
};

class MessageBoxTest : public MessagesTest, public ::testing::WithParamInterface<MessageCase> {};

constexpr const char* MESSAGE_LINES[] = {"The disk is full.", "", "Try another", "catalogue."};

// A picture under the box: a pattern with a block of colour 4 across the box's lower edge.
void paint_picture() {
  platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP, 20);
  platform::fill_box(30, 60, 200, 120, 4);
}

TEST_P(MessageBoxTest, LinesSitOnTheirRowsInTheBox) {
  const MessageCase c = GetParam();
  std::vector<uint8_t> canvas_before;
  const auto halt = run_service("wait 100\n", [&] {
    paint_picture();
    canvas_before = screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                           common::CANVAS_TOP);
    core::show_message_box(MESSAGE_LINES, c.count);
  });
  ASSERT_TRUE(halt.has_value()) << "the message did not wait for the child";
  const std::vector<uint8_t> shown =
      screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP);
  // The picture with the box as it should be drawn over it.
  draw_reference([&] {
    put_screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP,
               canvas_before);
    platform::fill_box(25, 70, 281, 150, 2);
    platform::fill_box(26, 71, 280, 149, 8);
    for (uint8_t i = 0; i < c.count; ++i)
      if (MESSAGE_LINES[i][0] != '\0')
        platform::draw_cell_text(4, static_cast<uint8_t>(c.first_row - i), MESSAGE_LINES[i], 13);
    platform::draw_cell_text(7, 8, core::PRESS_ANYTHING, 12);
  });
  ASSERT_GT(count_pixels(32, 100, 280, 139, 13), 0);
  EXPECT_TRUE(shown == screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                              common::CANVAS_TOP))
      << "the message box differs";
}

INSTANTIATE_TEST_SUITE_P(Counts, MessageBoxTest,
                         ::testing::Values(MessageCase{1, 11}, MessageCase{2, 12},
                                           MessageCase{3, 12}, MessageCase{4, 13}),
                         [](const auto& p) { return "Lines" + std::to_string(p.param.count); });

TEST_F(MessagesTest, DismissedMessageLeavesTheCanvasAsItWasAndNothingToUndo) {
  std::vector<uint8_t> canvas_before;
  const auto halt = run_service("wait 60\nclick 100 100\nwait 60\n", [&] {
    paint_picture();
    canvas_before = screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                           common::CANVAS_TOP);
    core::show_message_box(MESSAGE_LINES, 4);
  });
  EXPECT_FALSE(halt.has_value()) << "the click did not dismiss the message";
  EXPECT_TRUE(screen(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP) == canvas_before);
  EXPECT_EQ(core::canvas.snapshot_valid, 0);
}

// The Yes/No question: which answers are yes, and how the panel looks once answered.
struct AnswerCase {
  const char* name;
  const char* steps;
  int answer;
  uint8_t highlighted;  // the button marked after the answer, 0 for none
};

class AskYesNoTest : public MessagesTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(AskYesNoTest, AnswersAtOnce) {
  const AnswerCase& c = GetParam();
  int answer = -1;
  const auto halt = run_service(std::string(c.steps) + "wait 200\n",
                                [&] { answer = core::ask_yes_no("Replace existing copy?"); });
  ASSERT_FALSE(halt.has_value()) << "the question was not answered";
  EXPECT_EQ(answer, c.answer);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_YES_NO);
  EXPECT_EQ(count_canvas_pixels(0), 288 * 208) << "the answer painted";

  const std::vector<uint8_t> shown = screen(0, 0, 319, 41);
  draw_reference([&] {
    platform::fill_box(0, 0, 319, 41, 6);
    platform::draw_cell_text(16, 0, "Yes", 14);
    platform::draw_cell_text(26, 0, "No", 14);
    platform::draw_cell_text(9, 2, "Replace existing copy?", 10);
    if (c.highlighted == 1) {
      platform::draw_cell_text(15, 0, core::MARK_LEFT, 14);
      platform::draw_cell_text(19, 0, core::MARK_RIGHT, 14);
    } else if (c.highlighted == 2) {
      platform::draw_cell_text(25, 0, core::MARK_LEFT, 14);
      platform::draw_cell_text(28, 0, core::MARK_RIGHT, 14);
    }
  });
  ASSERT_GT(count_pixels(72, 20, 247, 29, 10), 0);
  EXPECT_TRUE(shown == screen(0, 0, 319, 41)) << "the Yes/No panel differs";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, AskYesNoTest,
    ::testing::Values(
        AnswerCase{"UpperY", "type Y\n", 1, 1}, AnswerCase{"LowerY", "type y\n", 1, 1},
        AnswerCase{"PressOnYes", CLICK_YES, 1, 1}, AnswerCase{"UpperN", "type N\n", 0, 2},
        AnswerCase{"LowerN", "type n\n", 0, 2}, AnswerCase{"PressOnNo", CLICK_NO, 0, 2},
        AnswerCase{"OtherKey", "type x\n", 0, 0}, AnswerCase{"Escape", "type \\e\n", 0, 0},
        AnswerCase{"PressOnCanvas", "click 100 100\n", 0, 0},
        AnswerCase{"PressOnPaletteBar", "click 300 120\n", 0, 0},
        AnswerCase{"PressBesideYes", "click 164 5\n", 0, 0},
        AnswerCase{"PressOnPanelRowAbove", "click 136 15\n", 0, 0}),
    CaseName());

// Centred on the 40 columns: column 20 - length / 2, rounded down.
struct QuestionCase {
  const char* question;
  uint8_t column;
};

class QuestionPlaceTest : public MessagesTest,
                          public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(QuestionPlaceTest, QuestionIsCentredOnRowTwoInColourTen) {
  const QuestionCase c = GetParam();
  const auto halt = run_service("type n\nwait 60\n", [&] { core::ask_yes_no(c.question); });
  ASSERT_FALSE(halt.has_value());
  const std::vector<uint8_t> shown = screen(0, 20, 319, 29);
  draw_reference([&] {
    platform::fill_box(0, 20, 319, 29, 6);
    platform::draw_cell_text(c.column, 2, c.question, 10);
  });
  ASSERT_GT(count_pixels(0, 20, 319, 29, 10), 0);
  EXPECT_TRUE(shown == screen(0, 20, 319, 29));
}

INSTANTIATE_TEST_SUITE_P(Lengths, QuestionPlaceTest,
                         ::testing::Values(QuestionCase{"Replace existing copy?", 9},
                                           QuestionCase{"Sure?", 18},
                                           QuestionCase{"Wipe the whole picture?", 9}));

}  // namespace
