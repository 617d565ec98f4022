// The page renderer reads a printer stream as the printer would and puts each dot where the
// head and the paper were when its pin fired; the page is written as a PNG that prints at its
// true size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <set>
#include <utility>
#include <vector>

#include "host/page_png_reader.h"
#include "host/printer/page.h"

namespace {

using Dot = std::pair<int, int>;  // a dot's centre in page pixels (x, y from the top left)
using Bytes = std::vector<uint8_t>;

// The ink a set of round dots five pixels across leaves, from their centres.
std::set<Dot> ink_of(const std::set<Dot>& centres) {
  std::set<Dot> ink;
  for (const auto& [cx, cy] : centres)
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (dx * dx + dy * dy <= 5) ink.insert({cx + dx, cy + dy});
  return ink;
}

std::set<Dot> ink_on(const printer::Page& page) {
  std::set<Dot> ink;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.inked(x, y)) ink.insert({x, y});
  return ink;
}

TEST(PageRender, HandBuiltBandsPutEachDotInItsPlace) {
  // At 360 pixels to the inch on the sheet, the head's first column is 90 pixels in and the
  // top line 180 down; a pin is 5 pixels below the one above (1/72 inch).
  // clang-format off
  const Bytes stream = {
      0x1B, 0x40,                              // reset
      0x1B, 0x41, 24,                          // lines 24/72 inch apart: 120 pixels
      0x1B, 0x4C, 3, 0, 0x80, 0x00, 0x01,      // 120 an inch (3 pixels): top pin, -, bottom pin
      0x0D, 0x0A,                              // next line
      0x1B, 0x21, 0x08,                        // a type style: one parameter, no ink
      0x1B, 0x4B, 1, 0, 0x40,                  // 60 an inch (6 pixels): the second pin
      0x1B, 0x2A, 32, 1, 0, 0x1B, 0x40, 0x0C,  // a 24-pin column: three bytes skipped whole
      0x1B, 0x5A, 2, 0, 0x80, 0x80,            // 240 an inch (1.5 pixels): two top pins
      0x0D, 0x0A, 0x1B, 0x4A, 108,             // a line, then half an inch at once (180 pixels)
      0x1B, 0x59, 1, 0, 0x10,                  // 120 an inch: the fourth pin
      0x0C,                                    // the end of the page
      0x1B, 0x4C, 1, 0, 0xFF,                  // after the form feed: not on this page
  };
  const std::set<Dot> centres = {
      {90, 180}, {96, 215},   // first line: columns 0 and 2
      {90, 305},              // second line, 120 down: pin 1
      {96, 300}, {97, 300},   // after one 60-dpi column, two at 240 dpi
      {90, 420 + 180 + 15},   // third line 120 further, half an inch, pin 3
  };
  // clang-format on
  EXPECT_EQ(ink_on(printer::render_page(stream)), ink_of(centres));
}

TEST(PageRender, StreamsCutShortRenderWhatArrived) {
  struct Case {
    const char* name;
    Bytes stream;
    std::set<Dot> centres;
  };
  const std::vector<Case> cases = {
      {"nothing", {}, {}},
      {"only an escape", {0x1B}, {}},
      {"inside the parameters", {0x1B, 0x40, 0x1B, 0x4C, 10}, {}},
      {"two of ten columns", {0x1B, 0x4C, 10, 0, 0x80, 0x01}, {{90, 180}, {93, 215}}},
      {"no form feed after a line",
       {0x1B, 0x4B, 1, 0, 0x80, 0x0D, 0x0A, 0x1B, 0x4B, 1, 0, 0x80},
       {{90, 180}, {90, 240}}},  // the default spacing is 1/6 inch: 60 pixels
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ink_on(printer::render_page(c.stream)), ink_of(c.centres));
  }
}

TEST(PageRender, DotsPastTheSheetAreLostNotWrittenElsewhere) {
  // A line far down the sheet and columns past its right edge.
  Bytes stream = {0x1B, 0x33, 255};
  for (int line = 0; line < 12; ++line) stream.insert(stream.end(), {0x0D, 0x0A});
  stream.insert(stream.end(), {0x1B, 0x4B, 0x40, 0x01});  // 320 columns at 60 an inch
  stream.insert(stream.end(), 320, 0xFF);
  const printer::Page page = printer::render_page(stream);
  EXPECT_EQ(page.ink.size(), std::size_t{printer::PAGE_WIDTH} * printer::PAGE_HEIGHT);
  EXPECT_TRUE(ink_on(page).empty());  // 12 * 255/216 inch is past the 11-inch sheet
}

TEST(PagePng, ThePageReadsBackDotForDotAtItsTrueSize) {
  const Bytes stream = {0x1B, 0x4C, 4, 0, 0xFF, 0x00, 0x81, 0x18, 0x0C};
  const printer::Page page = printer::render_page(stream);
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("page_" + std::to_string(getpid()) + ".png");
  ASSERT_TRUE(printer::write_page_png(path, page));
  const PagePng back = read_page_png(path);
  std::filesystem::remove(path);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.colour_type, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(back.page.width, 3060);  // 8.5 by 11 inches
  EXPECT_EQ(back.page.height, 3960);
  EXPECT_EQ(back.x_per_metre, 14173u);  // 360 to the inch
  EXPECT_EQ(back.y_per_metre, 14173u);
  EXPECT_EQ(back.page.ink, page.ink);
  EXPECT_FALSE(ink_on(page).empty());
}

TEST(PagePng, AFileThatCannotBeWrittenIsAFailureNotAPage) {
  EXPECT_FALSE(printer::write_page_png("/nonexistent-folder/page.png", printer::Page{}));
}

}  // namespace
