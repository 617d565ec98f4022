// The help pages pinned line by line: the text of every line, and where and how the page shows
// it, compared pixel for pixel with the box drawn from this file's own table.
#include <string>
#include <vector>

#include "core/help_texts.h"
#include "core/messages.h"
#include "core/panels.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

struct ExpectedLine {
  int row;
  std::string text;
};

struct ExpectedPage {
  const char* name;
  const core::HelpText* text;
  std::vector<ExpectedLine> lines;
};

const std::vector<ExpectedPage>& expected_pages() {
  static const std::vector<ExpectedPage> pages = {
      {"Main help",
       &core::MAIN_HELP,
       {
           {23, "           Daubster v1.1j"},
           {22, ""},
           {21, ""},
           {20, "Moving the mouse will move a pointer"},
           {19, "on the screen.  In the large painting"},
           {18, "area,  pressing a mouse button makes"},
           {17, "the pointer paint things."},
           {16, ""},
           {15, "Select a new colour by 'pressing' on"},
           {14, "the colour palette on the right."},
           {13, ""},
           {12, "Select different painting methods by"},
           {11, "pressing on one of the words below."},
           {10, ""},
           {9, "             Have fun!"},
       }},
      {"Typing help",
       &core::TYPING_HELP,
       {
           {23, "You can now put letters on the canvas"},
           {22, "by typing them on the keyboard.   Use"},
           {21, std::string("the ") + char(27) + " key to rub out any mistakes."},
           {20, "You can set the place that letters"},
           {19, "start from by clicking - watch how the"},
           {18, "pointer changes."},
           {17, ""},
           {16, "The panel below controls the way your"},
           {15, "typing appears.   Bold, Tall and Wide"},
           {14, "alter the size and shape of letters."},
           {13, "'Padding' is the space between letters."},
           {12, "'Leading' is the space between lines."},
           {11, ""},
           {10, "You can move your typing around the"},
           {9, "canvas by dragging on it.  When it's"},
           {8, "right, just click somewhere outside"},
           {7, "the typing."},
       }},
      {"Area help",
       &core::AREA_HELP,
       {
           {23, ""},
           {22, ""},
           {21, "The Area panel lets you move or copy"},
           {20, "parts of your picture from one place"},
           {19, "on the canvas to another."},
           {18, ""},
           {17, "Use the mouse to mark out an area."},
           {16, "You can move it by dragging inside"},
           {15, "the rectangle.   Play with the other"},
           {14, "buttons to see what they do..."},
       }},
      {"Quit help",
       &core::QUIT_HELP,
       {
           {23, ""},
           {22, ""},
           {21, ""},
           {20, "Wipe cleans the picture off the canvas."},
           {19, ""},
           {18, "Exit  ends Daubster altogether."},
           {17, ""},
           {16, ""},
           {15, "If you want to keep your picture,"},
           {14, "select Cancel now, and then select"},
           {13, "the Store button from the main panel."},
       }},
      {"Palette help",
       &core::PALETTE_HELP,
       {
           {23, ""},
           {22, ""},
           {21, "The first 8 rows of colours in the"},
           {20, "two columns of the palette are your"},
           {19, "16 base colours."},
           {18, ""},
           {17, "Click on any of them to cycle it"},
           {16, "through the spectrum of available"},
           {15, "colours."},
           {14, ""},
           {13, "Use Revert to restore the original"},
           {12, "palette (press the R key in dire"},
           {11, "emergency!)."},
       }},
      {"Store help",
       &core::STORE_HELP,
       {
           {23, "This is the Picture Store. You can put"},
           {22, "your canvases in here for safe keeping."},
           {21, "The canvases will stay in the store"},
           {20, "even when the computer is switched off."},
           {19, ""},
           {18, " Keep   puts a canvas into the store."},
           {17, " Fetch  gets a canvas from the store."},
           {16, " Revert gets the last canvas you kept."},
           {15, " Print  produces a copy of your canvas"},
           {14, "         on a printer (if connected)."},
           {13, ""},
           {12, " Catalogue  lists the pictures kept in"},
           {11, "  the store."},
           {10, ""},
           {9, " New cat.   lets you select another"},
           {8, "  catalogue (but don't worry about it!)"},
       }},
      {"Zoom help",
       &core::ZOOM_HELP,
       {
           {23, ""},
           {22, "Zoom magnifies parts of your picture"},
           {21, "for you to work on in detail. It shows"},
           {20, "points of your picture as fat squares."},
           {19, ""},
           {18, "Drawing on the canvas lets you draw"},
           {17, "fat points.  `Flip colours' flips the"},
           {16, "colour of the point where you start"},
           {15, "drawing.  The colour flips between"},
           {14, "the background colour and your palette"},
           {13, "selection.  Set the background colour"},
           {12, "by clicking on the square below."},
           {11, ""},
           {10, "`View Canvas' lets you check how the"},
           {9, "whole picture is doing.  When viewing"},
           {8, "the canvas, you can also move the zoom"},
           {7, "area or mark out a new one."},
       }},
      {"Pattern editor help",
       &core::PATTERN_EDITOR_HELP,
       {
           {23, "You can now edit the colour patterns..."},
           {22, ""},
           {21, "Click on a pattern to select it for"},
           {20, "editing."},
           {19, ""},
           {18, "The box shows the pattern on the left"},
           {17, "and a 4 by 4 block of fat points on"},
           {16, "the right.  You can draw in the fat"},
           {15, "points to change the pattern.  Only"},
           {14, "base colours work on the fat points."},
           {13, ""},
           {12, "If you like the new pattern, use 'Save"},
           {11, "pattern' to keep it."},
           {10, ""},
           {9, "Click on 'Patterns' or the selection"},
           {8, "pad at the bottom of the palette to"},
           {7, "change between palettes."},
       }},
  };
  return pages;
}

class HelpPageTextTest : public ProgramTest, public ::testing::WithParamInterface<ExpectedPage> {
 protected:
  // The inside of the page's frame, row by row.
  std::vector<uint8_t> inside() const {
    std::vector<uint8_t> pixels;
    for (int y = 43; y <= 248; ++y)
      for (int x = 1; x <= 318; ++x) pixels.push_back(pixel(x, y));
    return pixels;
  }
};

TEST_P(HelpPageTextTest, EveryLineIsTheListedTextOnItsRow) {
  const ExpectedPage& page = GetParam();
  const core::HelpText& text = *page.text;
  ASSERT_EQ(text.count, page.lines.size());
  for (std::size_t i = 0; i < page.lines.size(); ++i)
    EXPECT_EQ(std::string(text.lines[i]), page.lines[i].text) << "line " << i;

  // Shown as a panel's Help button shows it; the run stops while the page waits.
  script("wait 60\n");
  const auto halt = run([&] {
    program::start_up();
    program::start_pointer();
    core::show_help_page(text);
  });
  ASSERT_TRUE(halt.has_value()) << "the page did not wait for the child";
  for (auto [x, y] : {std::pair{0, 42}, {0, 249}, {319, 249}, {319, 42}, {160, 42}, {0, 150}})
    EXPECT_EQ(pixel(x, y), 2) << "frame at " << x << "," << y;
  const std::vector<uint8_t> shown = inside();

  machine().set_halt_when_host_stops(false);
  platform::fill_box(1, 43, 318, 248, 8);
  for (const ExpectedLine& line : page.lines)
    if (!line.text.empty())
      platform::draw_cell_text(1, static_cast<uint8_t>(line.row), line.text.c_str(), 13);
  platform::draw_cell_text(9, 5, "(press anything to continue)", 12);
  const std::vector<uint8_t> wanted = inside();
  ASSERT_GT(count_pixels(72, 50, 295, 59, 12), 0) << "the prompt drew nothing";
  ASSERT_GT(count_pixels(8, 60, 318, 248, 13), 0) << "the lines drew nothing";
  EXPECT_TRUE(shown == wanted) << "the page differs from its listed lines";
}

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

INSTANTIATE_TEST_SUITE_P(AllPages, HelpPageTextTest, ::testing::ValuesIn(expected_pages()),
                         [](const ::testing::TestParamInfo<ExpectedPage>& p) {
                           std::string name;
                           for (const char* c = p.param.name; *c != '\0'; ++c)
                             if (*c != ' ') name += *c;
                           return name;
                         });

}  // namespace
