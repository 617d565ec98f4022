// A child's session: a colour and a pattern from the bar, Draw and the brush, Undo twice.
#include <gtest/gtest.h>

#include <string>

#include "colour/palette.h"
#include "core/main_loop.h"
#include "core/tools.h"
#include "program_fixture.h"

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
  void fresh() {
    machine_.reset();
    host_ = headless::HeadlessHost{};
    SetUp();
  }
  int dab_pixels() const {
    return count_pixels(190, 190, 210, 210, 10) + count_pixels(190, 190, 210, 210, 14);
  }
};

TEST_F(SessionTest, ColourAndPatternPaintAndUndoTwiceBringsTheDabBack) {
  run_program(SESSION);
  ASSERT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  EXPECT_EQ(colour::palette.palette_selection, 19);
  // The pad shows the pattern.
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 10) + count_pixels(290, 43, 318, 67, 14), 29 * 25);
  EXPECT_GT(count_pixels(290, 43, 318, 67, 14), 0);
  // The line: exactly x 20..120 of row 100 in colour 12, nothing else.
  EXPECT_EQ(count_pixels(20, 100, 120, 100, 12), 101);
  EXPECT_EQ(count_pixels(0, 42, 287, 249, 12), 101);
  // The dab: a patterned disc of radius 2 around (200, 200).
  const int dab = dab_pixels();
  EXPECT_GE(dab, 9);
  EXPECT_EQ(count_pixels(198, 198, 202, 202, 10) + count_pixels(198, 198, 202, 202, 14), dab);
  EXPECT_GT(count_pixels(198, 198, 202, 202, 10), 0);
  EXPECT_GT(count_pixels(198, 198, 202, 202, 14), 0);

  // Escape is Undo on the Brush panel: the first takes the dab away, the line stays.
  fresh();
  run_program(SESSION + "type \\e\nwait 60\n");
  EXPECT_EQ(dab_pixels(), 0);
  EXPECT_EQ(count_pixels(0, 42, 287, 249, 12), 101);

  // The second brings the dab back exactly.
  fresh();
  run_program(SESSION + "type \\e\nwait 60\ntype \\e\nwait 60\n");
  EXPECT_EQ(dab_pixels(), dab);
  EXPECT_EQ(count_pixels(0, 42, 287, 249, 12), 101);
  EXPECT_EQ(colour::palette.palette_selection, 19) << "Undo leaves the selection alone";
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 10) + count_pixels(290, 43, 318, 67, 14), 29 * 25);
}

}  // namespace
