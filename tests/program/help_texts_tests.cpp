// The help pages checked against the rule every page is laid out by, and a few lines a child
// would notice pinned as text. The rule: line i of a page stands at column 1 of row 23 - i in
// the text colour on the box's fill; a blank line draws nothing but keeps its row; a page has
// at most 17 lines, so its last stays above the prompt on row 5, and a line at most 39
// characters, so it ends at the right edge of the screen.
#include <cstring>
#include <string>
#include <vector>

#include "core/help_texts.h"
#include "core/messages.h"
#include "core/panels.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

// The page's box and where its lines and prompt go.
constexpr int BOX_X0 = 0, BOX_Y0 = 42, BOX_X1 = 319, BOX_Y1 = 249;
constexpr uint8_t FRAME_COLOUR = 2;
constexpr uint8_t FILL_COLOUR = 8;
constexpr uint8_t TEXT_COLOUR = 13;
constexpr uint8_t PROMPT_COLOUR = 12;
constexpr int FIRST_ROW = 23;
constexpr int LINE_COLUMN = 1;
constexpr int MOST_LINES = 17;  // rows 23 down to 7
constexpr int LONGEST_LINE = 39;
constexpr int PROMPT_COLUMN = 9, PROMPT_ROW = 5;
constexpr int CELL_WIDTH = 8, CELL_HEIGHT = 10;

struct Page {
  const char* name;
  const core::HelpText* text;
  std::size_t line_count;  // as the page is listed
};

const std::vector<Page>& pages() {
  static const std::vector<Page> all = {
      {"Main help", &core::MAIN_HELP, 15},
      {"Typing help", &core::TYPING_HELP, 17},
      {"Area help", &core::AREA_HELP, 10},
      {"Quit help", &core::QUIT_HELP, 11},
      {"Palette help", &core::PALETTE_HELP, 13},
      {"Store help", &core::STORE_HELP, 16},
      {"Zoom help", &core::ZOOM_HELP, 17},
      {"Pattern editor help", &core::PATTERN_EDITOR_HELP, 17},
  };
  return all;
}

std::string test_name(const char* page_name) {
  std::string name;
  for (const char* c = page_name; *c != '\0'; ++c)
    if (*c != ' ') name += *c;
  return name;
}

class HelpPageTest : public ProgramTest {
 protected:
  // Shows the page as a panel's Help button shows it; the run stops while the page waits.
  void show(const core::HelpText& text) {
    script("wait 60\n");
    const auto halt = run([&] {
      program::start_up();
      program::start_pointer();
      core::show_help_page(text);
    });
    ASSERT_TRUE(halt.has_value()) << "the page did not wait for the child";
  }

  // The pixels inside the box, bottom row first.
  std::vector<uint8_t> inside() const {
    std::vector<uint8_t> pixels;
    for (int y = BOX_Y0 + 1; y <= BOX_Y1 - 1; ++y)
      for (int x = BOX_X0 + 1; x <= BOX_X1 - 1; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }

  // A text row's pixels inside the box, bottom row first.
  std::vector<uint8_t> row_pixels(int row) const {
    std::vector<uint8_t> pixels;
    for (int y = row * CELL_HEIGHT; y < (row + 1) * CELL_HEIGHT; ++y)
      for (int x = BOX_X0 + 1; x <= BOX_X1 - 1; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }

  // The leftmost and rightmost x of a row's text-coloured pixels; x1 < x0 when it has none.
  std::pair<int, int> ink_span(int row) const {
    int x0 = BOX_X1 + 1, x1 = -1;
    for (int y = row * CELL_HEIGHT; y < (row + 1) * CELL_HEIGHT; ++y)
      for (int x = BOX_X0; x <= BOX_X1; ++x)
        if (pixel(x, y) == TEXT_COLOUR) x0 = std::min(x0, x), x1 = std::max(x1, x);
    return {x0, x1};
  }
};

class HelpPageLayoutTest : public HelpPageTest, public ::testing::WithParamInterface<Page> {};

TEST_P(HelpPageLayoutTest, LinesFitTheRowsAndColumnsOfTheBox) {
  const core::HelpText& text = *GetParam().text;
  EXPECT_EQ(text.count, GetParam().line_count);
  EXPECT_LE(text.count, MOST_LINES) << "the last line would meet the prompt";
  for (int i = 0; i < text.count; ++i)
    EXPECT_LE(std::strlen(text.lines[i]), std::size_t{LONGEST_LINE})
        << "line " << i << " runs off the screen: \"" << text.lines[i] << "\"";
}

TEST_P(HelpPageLayoutTest, ShowsEachLineOnItsRowFromTheLeftEdge) {
  const core::HelpText& text = *GetParam().text;
  show(text);
  for (auto [x, y] : {std::pair{BOX_X0, BOX_Y0},
                      {BOX_X0, BOX_Y1},
                      {BOX_X1, BOX_Y1},
                      {BOX_X1, BOX_Y0},
                      {160, BOX_Y0},
                      {BOX_X0, 150}})
    EXPECT_EQ(pixel(x, y), FRAME_COLOUR) << "frame at " << x << "," << y;

  // Where each row's ink lies, seen on the screen alone: a line's first and last characters
  // that are not spaces hold its leftmost and rightmost ink; a blank row, or any row below
  // the last line, has none.
  for (int row = PROMPT_ROW + 1; row <= FIRST_ROW; ++row) {
    const int i = FIRST_ROW - row;
    const std::string line = i < text.count ? text.lines[i] : "";
    const auto [x0, x1] = ink_span(row);
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string::npos) {
      EXPECT_GT(x0, x1) << "row " << row << " should be blank";
      continue;
    }
    const std::size_t last = line.find_last_not_of(' ');
    const int first_cell = (LINE_COLUMN + static_cast<int>(first)) * CELL_WIDTH;
    const int last_cell = (LINE_COLUMN + static_cast<int>(last)) * CELL_WIDTH;
    EXPECT_GE(x0, first_cell) << "row " << row << ": \"" << line << "\"";
    EXPECT_LT(x0, first_cell + CELL_WIDTH) << "row " << row << ": \"" << line << "\"";
    EXPECT_GE(x1, last_cell) << "row " << row << ": \"" << line << "\"";
    EXPECT_LT(x1, last_cell + CELL_WIDTH) << "row " << row << ": \"" << line << "\"";
  }

  // And pixel for pixel: the box filled, the page's own lines drawn by the rule, the prompt.
  const std::vector<uint8_t> shown = inside();
  call([&] {
    platform::fill_box(BOX_X0 + 1, BOX_Y0 + 1, BOX_X1 - 1, BOX_Y1 - 1, FILL_COLOUR);
    for (int i = 0; i < text.count; ++i)
      if (text.lines[i][0] != '\0')
        platform::draw_cell_text(LINE_COLUMN, static_cast<uint8_t>(FIRST_ROW - i), text.lines[i],
                                 TEXT_COLOUR);
    platform::draw_cell_text(PROMPT_COLUMN, PROMPT_ROW, core::PRESS_ANYTHING, PROMPT_COLOUR);
  });
  ASSERT_GT(count_pixels(72, 50, 295, 59, PROMPT_COLOUR), 0) << "the prompt drew nothing";
  ASSERT_GT(count_pixels(8, 60, 318, 248, TEXT_COLOUR), 0) << "the lines drew nothing";
  EXPECT_TRUE(shown == inside()) << "the page differs from its lines laid out by the rule";
}

INSTANTIATE_TEST_SUITE_P(AllPages, HelpPageLayoutTest, ::testing::ValuesIn(pages()),
                         [](const ::testing::TestParamInfo<Page>& p) {
                           return test_name(p.param.name);
                         });

// Lines whose text a child would notice, each compared pixel for pixel with its row as the
// page shows it.
struct PinnedLine {
  const char* page_name;
  const core::HelpText* text;
  int row;
  std::string line;
};

class HelpPagePinnedLineTest : public HelpPageTest,
                               public ::testing::WithParamInterface<PinnedLine> {};

TEST_P(HelpPagePinnedLineTest, RowShowsTheLine) {
  const PinnedLine& pinned = GetParam();
  show(*pinned.text);
  const std::vector<uint8_t> shown = row_pixels(pinned.row);
  call([&] {
    platform::fill_box(BOX_X0 + 1, static_cast<int16_t>(pinned.row * CELL_HEIGHT), BOX_X1 - 1,
                       static_cast<int16_t>((pinned.row + 1) * CELL_HEIGHT - 1), FILL_COLOUR);
    platform::draw_cell_text(LINE_COLUMN, static_cast<uint8_t>(pinned.row), pinned.line.c_str(),
                             TEXT_COLOUR);
  });
  ASSERT_GT(count_pixels(8, pinned.row * CELL_HEIGHT, 318, (pinned.row + 1) * CELL_HEIGHT - 1,
                         TEXT_COLOUR),
            0)
      << "the pinned line drew nothing";
  EXPECT_TRUE(shown == row_pixels(pinned.row))
      << pinned.page_name << ", row " << pinned.row << " does not show \"" << pinned.line << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, HelpPagePinnedLineTest,
    ::testing::Values(
        // The version banner, 11 spaces in.
        PinnedLine{"Main help", &core::MAIN_HELP, 23, "           Daubster v1.1j"},
        PinnedLine{"Main help", &core::MAIN_HELP, 9, "             Have fun!"},
        // Character 27 is the rub-out key's arrow.
        PinnedLine{"Typing help", &core::TYPING_HELP, 21,
                   std::string("the ") + char(27) + " key to rub out any mistakes."},
        PinnedLine{"Area help", &core::AREA_HELP, 21, "The Area panel lets you move or copy"},
        PinnedLine{"Quit help", &core::QUIT_HELP, 20, "Wipe cleans the picture off the canvas."},
        PinnedLine{"Quit help", &core::QUIT_HELP, 18, "Exit  ends Daubster altogether."},
        PinnedLine{"Palette help", &core::PALETTE_HELP, 12, "palette (press the R key in dire"},
        PinnedLine{"Store help", &core::STORE_HELP, 23, "This is the Picture Store. You can put"},
        PinnedLine{"Store help", &core::STORE_HELP, 18, " Keep   puts a canvas into the store."},
        PinnedLine{"Zoom help", &core::ZOOM_HELP, 17, "fat points.  `Flip colours' flips the"},
        PinnedLine{"Pattern editor help", &core::PATTERN_EDITOR_HELP, 23,
                   "You can now edit the colour patterns..."}),
    [](const ::testing::TestParamInfo<PinnedLine>& p) {
      return test_name(p.param.page_name) + "Row" + std::to_string(p.param.row);
    });

// The page names the buttons that change the letters' size and shape: each must be a button on
// the Typing panel, under the label it shows there.
TEST(TypingHelpButtons, TheSizeAndShapeButtonsNamedAreTheTypingPanels) {
  const std::string line = core::TYPING_HELP.lines[8];
  const std::string lead = "typing appears.   ";
  ASSERT_EQ(line.rfind(lead, 0), 0u) << line;
  std::vector<std::string> named;
  std::string rest = line.substr(lead.size());
  for (const char* separator : {", ", " and "}) {
    const std::size_t at = rest.find(separator);
    ASSERT_NE(at, std::string::npos) << line;
    named.push_back(rest.substr(0, at));
    rest = rest.substr(at + std::string(separator).size());
  }
  named.push_back(rest);

  const core::PanelDef& typing = core::PANEL_DIRECTORY[core::PANEL_TYPING];
  for (const std::string& name : named) {
    bool found = false;
    for (int i = 0; i < typing.button_count; ++i)
      if (name == typing.buttons[i].label) found = true;
    EXPECT_TRUE(found) << "the Typing panel has no button \"" << name << "\"";
  }
}

}  // namespace
