// Line and Rubber, driven through scripts as a child uses them.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "core/panels.h"
#include "program/buttons.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

// The pixels of horizontal and vertical segments, ends included.
std::set<Pixel> segment_pixels(const std::vector<std::pair<Pixel, Pixel>>& segments) {
  std::set<Pixel> out;
  for (const auto& [a, b] : segments) {
    for (int x = std::min(a.first, b.first); x <= std::max(a.first, b.first); ++x)
      for (int y = std::min(a.second, b.second); y <= std::max(a.second, b.second); ++y)
        out.insert({x, y});
  }
  return out;
}

using LineRubberTest = ProgramTest;

struct LineCase {
  const char* name;
  std::string script;
  std::vector<std::pair<Pixel, Pixel>> segments;  // what must be painted, and nothing else
};
void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class LineDrag : public LineRubberTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineDrag, PaintsExactlyTheFixedSegments) {
  run_program(press(core::PANEL_MAIN, MAIN_LINE) + GetParam().script);
  const std::set<Pixel> expected = segment_pixels(GetParam().segments);
  EXPECT_EQ(painted(), expected);
  for (const Pixel& p : expected)
    EXPECT_EQ(pixel(p.first, p.second), 1) << p.first << "," << p.second;
}

INSTANTIATE_TEST_SUITE_P(
    Line, LineDrag,
    ::testing::Values(
        // The band wanders over the canvas; only the line to where it was let go remains.
        LineCase{"band_leaves_no_trace",
                 press_at(50, 100) + hold_at(120, 160) + hold_at(90, 60) + hold_at(200, 230) +
                     hold_at(150, 100) + release(),
                 {{{50, 100}, {150, 100}}}},
        LineCase{"op_chains_segments",
                 press_at(50, 100) + hold_at(150, 100) + "keydown op\nwait 120\nkeyup op\n" +
                     hold_at(150, 180) + release(),
                 {{{50, 100}, {150, 100}}, {{150, 100}, {150, 180}}}},
        LineCase{"op_chain_of_three",
                 press_at(40, 60) + hold_at(240, 60) + "keydown op\nwait 120\nkeyup op\n" +
                     hold_at(240, 200) + "keydown op\nwait 120\nkeyup op\n" + hold_at(40, 200) +
                     release(),
                 {{{40, 60}, {240, 60}}, {{240, 60}, {240, 200}}, {{240, 200}, {40, 200}}}},
        // Let go while the op key is held: the segment is fixed once and the tool ends, so
        // the next press starts afresh.
        LineCase{"release_with_op_held_ends_the_line",
                 press_at(50, 100) + hold_at(150, 100) + "keydown op\n" + release() +
                     "keyup op\nwait 60\n" + press_at(200, 200) + release(),
                 {{{50, 100}, {150, 100}}, {{200, 200}, {200, 200}}}},
        // With both held, every poll fixes a segment from the last place to the new one, so
        // each place visited is a corner of the line.
        LineCase{"both_held_fix_a_segment_every_poll",
                 press_at(50, 100) + "keydown op\nwait 120\n" + hold_at(100, 100) +
                     hold_at(100, 150) + hold_at(50, 150) + "keyup op\nwait 120\n" + release(),
                 {{{50, 100}, {100, 100}}, {{100, 100}, {100, 150}}, {{100, 150}, {50, 150}}}},
        LineCase{"back_to_the_start_is_one_pixel",
                 press_at(80, 120) + hold_at(140, 170) + hold_at(80, 120) + release(),
                 {{{80, 120}, {80, 120}}}},
        LineCase{"click_is_one_pixel", "click 60 70\nwait 120\n", {{{60, 70}, {60, 70}}}},
        LineCase{"clamped_at_the_right_edge",
                 press_at(200, 100) + hold_at(319, 100) + release(),
                 {{{200, 100}, {287, 100}}}},
        LineCase{"clamped_at_the_bottom_edge",
                 press_at(100, 120) + hold_at(100, 10) + release(),
                 {{{100, 42}, {100, 120}}}}),
    CaseName());

TEST_F(LineRubberTest, GridPutsLineEndsOnMultiplesOfEightFromTheCanvasCorner) {
  core::input.grid_option = 1;  // Line applies it when chosen on the main panel
  run_program(press(core::PANEL_MAIN, MAIN_LINE) + press_at(53, 101) + hold_at(133, 157) +
              release());
  const std::set<Pixel> line = painted();
  ASSERT_FALSE(line.empty());
  const auto [x0, y0, x1, y1] = bounds_of(line);
  // 53 -> 48, 101 -> 42 + 56, 133 -> 128, 157 -> 42 + 112.
  EXPECT_EQ(x0, 48);
  EXPECT_EQ(y0, 98);
  EXPECT_EQ(x1, 128);
  EXPECT_EQ(y1, 154);
  EXPECT_EQ(pixel(48, 98), 1);
  EXPECT_EQ(pixel(128, 154), 1);
}

TEST_F(LineRubberTest, PatternLineUsesThePatternAndTheBandStaysPlain) {
  // Pattern 16 from the palette bar: a checkerboard of colours 14 and 10.
  run_program("click 297 197\n" + press(core::PANEL_MAIN, MAIN_LINE) + press_at(40, 100) +
              hold_at(120, 180) + hold_at(140, 100) + release());
  // A band drawn with the pattern would not rub itself out and would leave pixels off the line.
  EXPECT_EQ(painted(), segment_pixels({{{40, 100}, {140, 100}}}));
  for (int x = 40; x < 140; ++x) {
    const uint8_t here = pixel(x, 100);
    EXPECT_TRUE(here == 10 || here == 14) << x;
    EXPECT_NE(here, pixel(x + 1, 100)) << x;
  }
}

// The whole canvas in colour 1 first, so what the Rubber leaves (colour 0) shows.
std::string filled_canvas() {
  return press(core::PANEL_MAIN, MAIN_FILL) + "click 150 150\nwait 60\n";
}

TEST_F(LineRubberTest, RubberClickPaintsOneSquareOfColourZero) {
  run_program(filled_canvas() + press(core::PANEL_MAIN, MAIN_RUBBER) + "click 100 150\nwait 120\n");
  EXPECT_EQ(count_canvas_pixels(0), 81);
  EXPECT_EQ(count_pixels(96, 146, 104, 154, 0), 81);
}

TEST_F(LineRubberTest, RubberIgnoresThePaletteSelection) {
  // Colour 4 chosen on the palette bar; the square is still colour 0.
  run_program(filled_canvas() + "click 312 107\n" + press(core::PANEL_MAIN, MAIN_RUBBER) +
              "click 100 150\nwait 120\n");
  EXPECT_EQ(count_pixels(96, 146, 104, 154, 0), 81);
  EXPECT_EQ(count_canvas_pixels(4), 0);
}

TEST_F(LineRubberTest, RubbedSquareAtTheCanvasEdgeStaysInsideTheCanvas) {
  run_program(filled_canvas() + press(core::PANEL_MAIN, MAIN_RUBBER) + "click 100 44\nwait 120\n" +
              "click 284 247\nwait 120\n");
  // Bottom edge: rows 42..48 of the square; the panel rows under it keep the panel colour.
  EXPECT_EQ(count_pixels(96, 42, 104, 48, 0), 63);
  EXPECT_EQ(count_pixels(96, 40, 104, 41, core::PANEL_COLOUR), 18);
  // Top right corner: x 280..287, y 243..249.
  EXPECT_EQ(count_pixels(280, 243, 287, 249, 0), 56);
  EXPECT_EQ(count_canvas_pixels(0), 63 + 56);
}

TEST_F(LineRubberTest, RubberHeldAndDraggedRubsAlongThePath) {
  run_program(filled_canvas() + press(core::PANEL_MAIN, MAIN_RUBBER) + press_at(60, 100) +
              hold_at(60, 100) + hold_at(200, 100) + release());
  // Both ends are rubbed, and nothing above or below the band of squares.
  EXPECT_EQ(count_pixels(56, 96, 64, 104, 0), 81);
  EXPECT_EQ(count_pixels(196, 96, 204, 104, 0), 81);
  EXPECT_EQ(count_pixels(0, 105, 287, 249, 0), 0);
  EXPECT_EQ(count_pixels(0, 42, 287, 95, 0), 0);
}

TEST_F(LineRubberTest, UndoRemovesEveryChainedSegment) {
  run_program(press(core::PANEL_MAIN, MAIN_LINE) + press_at(50, 100) + hold_at(150, 100) +
              "keydown op\nwait 120\nkeyup op\n" + hold_at(150, 180) + release() +
              press(core::PANEL_MAIN, MAIN_UNDO));
  EXPECT_TRUE(painted().empty());
}

}  // namespace
