// The spray's random generator, the brush sizes and the footprint each brush paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>

#include "core/input.h"
#include "core/panels.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/brush.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

class BrushTest : public ProgramTest {
 protected:
  void use_brush(uint8_t shape, uint8_t size) {
    paint::brush.brush_shape = shape;
    paint::brush.brush_size = size;
    paint::set_brush_size();
  }

  // The screen as the program leaves it after start-up, then one brush stroke with the
  // button held down at (x, y) for hold_ms, as the canvas press runs it.
  void hold_brush_at(int x, int y, int hold_ms) {
    script("move " + std::to_string(x) + " " + std::to_string(y) + "\ndown left\nwait " +
           std::to_string(hold_ms) + "\nup left\nwait 60000\n");
    auto halt = run([] {
      show_start_screen();
      do core::poll_input();
      while (core::input.press_button == 0);
      platform::clip_on();
      paint::brush_stroke();
      platform::clip_off();
    });
    ASSERT_FALSE(halt.has_value()) << "the stroke never ended";
  }

  // Canvas pixels in the selection's colour (1); the canvas starts all 0.
  Points painted() const {
    Points points;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x)
        if (pixel(x, y) == 1) points.insert({x, y});
    return points;
  }
};

TEST_F(BrushTest, RandomSequenceFromStartUpSeed) {
  EXPECT_EQ(paint::next_random(40), 7);
  EXPECT_EQ(paint::brush.random_seed, 55644);
  EXPECT_EQ(paint::next_random(20), 9);
  EXPECT_EQ(paint::brush.random_seed, 43374);
}

TEST_F(BrushTest, SeedRunsThroughEveryWordBeforeRepeating) {
  // With n = 65535 the result is the seed itself, so no value may come twice in a period.
  auto seen = std::make_unique<std::bitset<65536>>();
  for (int i = 0; i < 65536; ++i) {
    const uint16_t value = paint::next_random(65535);
    ASSERT_EQ(value, paint::brush.random_seed);
    ASSERT_FALSE(seen->test(value)) << "repeated after " << i << " draws";
    seen->set(value);
  }
  EXPECT_EQ(paint::brush.random_seed, 12345);
}

TEST_F(BrushTest, SizesAndFirstOffsetPerDivisor) {
  // From the start-up seed a = 7 and b = 9: (7 - 20) * 9 = -117, truncated toward zero.
  struct Case {
    uint8_t size;
    uint8_t half;
    uint16_t divisor;
    int16_t first_offset;
  };
  for (const Case c : {Case{paint::SIZE_VAST, 10, 20, -5}, Case{paint::SIZE_LARGE, 5, 40, -2},
                       Case{paint::SIZE_MEDIUM, 2, 70, -1}, Case{paint::SIZE_TINY, 1, 95, -1}}) {
    SCOPED_TRACE(testing::Message() << "size " << int{c.size});
    paint::brush = {};
    paint::brush.brush_size = c.size;
    paint::set_brush_size();
    EXPECT_EQ(paint::brush.brush_half_x, c.half);
    EXPECT_EQ(paint::brush.brush_half_y, c.half);
    EXPECT_EQ(paint::brush.spray_divisor, c.divisor);
    EXPECT_EQ(paint::spray_offset(), c.first_offset);
    EXPECT_EQ(paint::brush.random_seed, 43374);
  }
}

TEST_F(BrushTest, OffsetsStayWithinTheSizeBoundAndReachIt) {
  for (const auto& [size, bound] :
       {std::pair{paint::SIZE_VAST, 20}, std::pair{paint::SIZE_LARGE, 10},
        std::pair{paint::SIZE_MEDIUM, 5}, std::pair{paint::SIZE_TINY, 4}}) {
    SCOPED_TRACE(testing::Message() << "size " << int{size});
    paint::brush.brush_size = size;
    paint::set_brush_size();
    int lowest = 0;
    int highest = 0;
    for (int i = 0; i < 20000; ++i) {
      const int offset = paint::spray_offset();
      lowest = std::min(lowest, offset);
      highest = std::max(highest, offset);
    }
    EXPECT_EQ(lowest, -bound);
    EXPECT_EQ(highest, bound);
  }
}

TEST_F(BrushTest, OffsetIsZeroWhenEitherRandomNumberIsNeutral) {
  paint::brush.brush_size = paint::SIZE_VAST;
  paint::set_brush_size();
  int neutral_draws = 0;
  for (int i = 0; i < 5000; ++i) {
    const uint16_t seed = paint::brush.random_seed;
    const int a = paint::next_random(40);
    const int b = paint::next_random(20);
    paint::brush.random_seed = seed;
    const int offset = paint::spray_offset();
    if (a == 20 || b == 0) {
      ++neutral_draws;
      EXPECT_EQ(offset, 0) << "a " << a << " b " << b;
    } else {
      EXPECT_EQ(offset, ((a - 20) * b) / 20) << "a " << a << " b " << b;
    }
  }
  EXPECT_GT(neutral_draws, 100);
}

TEST_F(BrushTest, BlockFootprintsPerSize) {
  // One pixel more right of and above the point than left of and below it.
  for (const auto& [size, h] : {std::pair{paint::SIZE_TINY, 1}, std::pair{paint::SIZE_MEDIUM, 2},
                                std::pair{paint::SIZE_LARGE, 5}, std::pair{paint::SIZE_VAST, 10}}) {
    SCOPED_TRACE(testing::Message() << "size " << int{size});
    restart();
    use_brush(paint::SHAPE_BLOCK, size);
    hold_brush_at(100, 150, 60);
    Points expected;
    for (int y = 150 - h + 1; y <= 150 + h; ++y)
      for (int x = 100 - h + 1; x <= 100 + h; ++x) expected.insert({x, y});
    EXPECT_EQ(painted(), expected);
  }
}

TEST_F(BrushTest, RoundFootprintsAreDiscsOfTheHalfSize) {
  for (const auto& [size, h] : {std::pair{paint::SIZE_TINY, 1}, std::pair{paint::SIZE_MEDIUM, 2},
                                std::pair{paint::SIZE_LARGE, 5}, std::pair{paint::SIZE_VAST, 10}}) {
    SCOPED_TRACE(testing::Message() << "size " << int{size});
    restart();
    use_brush(paint::SHAPE_ROUND, size);
    hold_brush_at(100, 150, 60);
    const Points dots = painted();
    ASSERT_FALSE(dots.empty());
    int x0 = 1000, x1 = -1000, y0 = 1000, y1 = -1000;
    for (const auto& [x, y] : dots) {
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      // Mirror images through the centre are painted too: a disc, not a square's corner.
      EXPECT_TRUE(dots.count({200 - x, y}) && dots.count({x, 300 - y})) << x << "," << y;
      EXPECT_LE((x - 100) * (x - 100) + (y - 150) * (y - 150), (h + 1) * (h + 1)) << x << "," << y;
    }
    EXPECT_EQ(x0, 100 - h);
    EXPECT_EQ(x1, 100 + h);
    EXPECT_EQ(y0, 150 - h);
    EXPECT_EQ(y1, 150 + h);
    // Solid: every pixel well inside the radius is painted.
    for (int y = 150 - h; y <= 150 + h; ++y)
      for (int x = 100 - h; x <= 100 + h; ++x)
        if ((x - 100) * (x - 100) + (y - 150) * (y - 150) < h * h) {
          EXPECT_TRUE(dots.count({x, y})) << x << "," << y;
        }
  }
}

TEST_F(BrushTest, SprayFootprintsStayWithinTheLargestOffset) {
  for (const uint8_t shape : {paint::SHAPE_AIRBRUSH, paint::SHAPE_STIPPLE}) {
    for (const auto& [size, bound] :
         {std::pair{paint::SIZE_TINY, 4}, std::pair{paint::SIZE_MEDIUM, 5},
          std::pair{paint::SIZE_LARGE, 10}, std::pair{paint::SIZE_VAST, 20}}) {
      SCOPED_TRACE(testing::Message() << "shape " << int{shape} << " size " << int{size});
      restart();
      use_brush(shape, size);
      hold_brush_at(100, 150, 200);
      const Points dots = painted();
      EXPECT_GE(dots.size(), 2u);
      for (const auto& [x, y] : dots) {
        EXPECT_LE(std::abs(x - 100), bound) << x << "," << y;
        EXPECT_LE(std::abs(y - 150), bound) << x << "," << y;
      }
      // Stipple lines all start at the point itself.
      if (shape == paint::SHAPE_STIPPLE) {
        EXPECT_TRUE(dots.count({100, 150}));
      }
      EXPECT_NE(paint::brush.random_seed, 12345) << "the spray drew no random numbers";
    }
  }
}

TEST_F(BrushTest, AirbrushDabsTakeTheVerticalOffsetFirst) {
  // Replays the generator from the start-up seed, dab by dab, to where the stroke left it:
  // every dab is (x + second offset, y + first offset), four to a poll.
  use_brush(paint::SHAPE_AIRBRUSH, paint::SIZE_VAST);
  hold_brush_at(100, 150, 200);
  const uint16_t end_seed = paint::brush.random_seed;
  paint::brush.random_seed = 12345;
  Points expected;
  int dabs = 0;
  while (paint::brush.random_seed != end_seed) {
    const int oy = paint::spray_offset();
    const int ox = paint::spray_offset();
    expected.insert({100 + ox, 150 + oy});
    ASSERT_LT(++dabs, 100000) << "the stroke's seed is not on the spray's sequence";
  }
  EXPECT_GE(dabs, 8);
  EXPECT_EQ(dabs % 4, 0);
  EXPECT_EQ(painted(), expected);
}

TEST_F(BrushTest, HeldAirbrushKeepsFillingIn) {
  use_brush(paint::SHAPE_AIRBRUSH, paint::SIZE_VAST);
  hold_brush_at(100, 150, 40);
  const std::size_t short_hold = painted().size();
  restart();
  use_brush(paint::SHAPE_AIRBRUSH, paint::SIZE_VAST);
  hold_brush_at(100, 150, 1000);
  EXPECT_GT(painted().size(), short_hold + 20);
}

TEST_F(BrushTest, StrokesPaintAsFastAsThePointerIsPolledWithoutWaitingForTheDisplay) {
  // The Vast Round and the spray pointers wait for the display; their strokes must not.
  struct Case {
    const char* name;
    uint8_t shape;
    bool draw;
  };
  for (const Case c :
       {Case{"draw", paint::SHAPE_ROUND, true}, Case{"vast round", paint::SHAPE_ROUND, false},
        Case{"vast airbrush", paint::SHAPE_AIRBRUSH, false},
        Case{"vast stipple", paint::SHAPE_STIPPLE, false}}) {
    SCOPED_TRACE(c.name);
    restart();
    use_brush(c.shape, paint::SIZE_VAST);
    script("move 100 150\ndown left\nwait 300\nmove 140 170\nwait 300\nup left\nwait 60000\n");
    constexpr uint16_t SCAN_READ = machine::graphics_functions::READ_SCAN_POSITION;
    constexpr uint16_t BUTTON_READ = machine::pointer_functions::READ_BUTTONS;
    uint64_t reads = 0;
    uint64_t polls = 0;
    auto halt = run([&] {
      show_start_screen();
      do core::poll_input();
      while (core::input.press_button == 0);
      auto& counts = machine().counts();
      const uint64_t reads_before = counts.firmware(machine::SUBSYSTEM_GRAPHICS, SCAN_READ);
      const uint64_t polls_before = counts.firmware(machine::SUBSYSTEM_POINTER, BUTTON_READ);
      platform::clip_on();
      if (c.draw) {
        paint::draw_stroke();
      } else {
        paint::brush_stroke();
      }
      platform::clip_off();
      reads = counts.firmware(machine::SUBSYSTEM_GRAPHICS, SCAN_READ) - reads_before;
      polls = counts.firmware(machine::SUBSYSTEM_POINTER, BUTTON_READ) - polls_before;
    });
    ASSERT_FALSE(halt.has_value());
    EXPECT_GT(polls, 10u);
    EXPECT_EQ(reads, 0u);
    EXPECT_GT(count_canvas_pixels(1), 0);
  }
}

TEST_F(BrushTest, UnknownShapePaintsNothingButTheStrokeRuns) {
  use_brush(3, paint::SIZE_VAST);
  hold_brush_at(100, 150, 60);
  EXPECT_TRUE(painted().empty());
}

TEST_F(BrushTest, BrushPaintStopsAtTheCanvasEdge) {
  // Through the main panel's Brush button, so the canvas press sets the clipping.
  paint::brush.brush_shape = paint::SHAPE_BLOCK;
  paint::brush.brush_size = paint::SIZE_VAST;
  paint::set_brush_size();
  run_program("click 80 35\nwait 100\nclick 90 240\nclick 284 244\nclick 5 45\nwait 100\n");
  ASSERT_EQ(core::tools.current_tool, core::TOOL_BRUSH);
  // The block at (284, 244) would reach x 294 and y 254; only its canvas part is painted.
  EXPECT_EQ(count_pixels(275, 235, 287, 249, 1), 13 * 15);
  EXPECT_EQ(count_pixels(288, 235, 294, 249, 1), 0);  // a pattern cell without colour 1
  EXPECT_EQ(count_pixels(288, 235, 289, 249, 0), 2 * 15) << "the gap beside the cells";
  // The block at (5, 45) would reach y 36, into the panel area.
  EXPECT_EQ(count_pixels(0, 42, 15, 55, 1), 16 * 14);
  EXPECT_EQ(count_pixels(0, 0, 319, 41, 1), 0);
  EXPECT_EQ(count_pixels(81, 231, 100, 249, 1), 20 * 19);
}

}  // namespace
