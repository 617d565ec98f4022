// Draw strokes, the canvas snapshot and Undo.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <queue>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/canvas.h"
#include "core/palette.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

constexpr int CANVAS_PIXELS = 288 * 208;
constexpr std::string_view STROKE = "drag 20 60 260 240 3\nwait 100\n";
constexpr std::string_view UNDO_BUTTON = "click 140 35\nwait 100\n";

class CanvasTest : public ProgramTest {
 protected:
  // The canvas after a whole run of the program on the script.
  std::vector<uint8_t> canvas_after(std::string_view text) {
    restart();
    run_program(text);
    return canvas_pixels();
  }

  int blank_canvas_pixels() const { return count_canvas_pixels(0); }
};

TEST_F(CanvasTest, DrawClickPaintsExactlyOnePixel) {
  run_program("click 100 150\nwait 100\n");
  EXPECT_EQ(pixel(100, 150), 1);
  EXPECT_EQ(blank_canvas_pixels(), CANVAS_PIXELS - 1);
}

TEST_F(CanvasTest, DrawStrokeIsOneUnbrokenLine) {
  // Three moves for a long drag: the polls see far-apart points, which must still join.
  run_program(STROKE);
  std::vector<std::pair<int, int>> painted;
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; ++x)
      if (pixel(x, y) == 1) painted.push_back({x, y});
  ASSERT_EQ(pixel(20, 60), 1);
  ASSERT_EQ(pixel(260, 240), 1);
  ASSERT_GE(painted.size(), 241u);
  EXPECT_EQ(blank_canvas_pixels() + static_cast<int>(painted.size()), CANVAS_PIXELS);

  // Every painted pixel is reached from the start through 8-connected painted neighbours.
  std::vector<uint8_t> seen(320 * 250, 0);
  std::queue<std::pair<int, int>> todo;
  todo.push({20, 60});
  seen[60 * 320 + 20] = 1;
  std::size_t reached = 0;
  while (!todo.empty()) {
    const auto [x, y] = todo.front();
    todo.pop();
    ++reached;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx > 287 || ny < 42 || ny > 249) continue;
        if (seen[ny * 320 + nx] || pixel(nx, ny) != 1) continue;
        seen[ny * 320 + nx] = 1;
        todo.push({nx, ny});
      }
  }
  EXPECT_EQ(reached, painted.size());
}

TEST_F(CanvasTest, DrawWithAPatternCodeUsesThePatternPen) {
  // Pattern 16 from cell (0, 8): a checkerboard of 14 and 10, so a straight line alternates.
  run_program("click 297 197\nwait 60\ndrag 40 100 140 100 4\nwait 100\n");
  ASSERT_EQ(core::palette.palette_selection, 16);
  EXPECT_EQ(blank_canvas_pixels(), CANVAS_PIXELS - 101);
  for (int x = 40; x <= 140; ++x) {
    const uint8_t here = pixel(x, 100);
    EXPECT_TRUE(here == 10 || here == 14) << x;
    if (x < 140) {
      EXPECT_NE(here, pixel(x + 1, 100)) << x;
    }
  }
}

TEST_F(CanvasTest, UndoRightAfterStartUpChangesNothing) {
  run_program(UNDO_BUTTON);
  EXPECT_EQ(blank_canvas_pixels(), CANVAS_PIXELS);
  EXPECT_EQ(core::canvas.snapshot_valid, 1);
}

TEST_F(CanvasTest, UndoTogglesBetweenBeforeAndAfterTheLastStroke) {
  const std::vector<uint8_t> stroke = canvas_after(STROKE);
  const std::vector<uint8_t> blank(CANVAS_PIXELS, 0);
  ASSERT_NE(stroke, blank);
  struct Case {
    const char* how;
    std::string_view undo;
  };
  for (const Case c : {Case{"button", UNDO_BUTTON}, Case{"escape", "type \\e\nwait 100\n"}}) {
    SCOPED_TRACE(c.how);
    std::string once(STROKE);
    once += c.undo;
    EXPECT_EQ(canvas_after(once), blank);
    std::string twice = once;
    twice += c.undo;
    EXPECT_EQ(canvas_after(twice), stroke);
    std::string thrice = twice;
    thrice += c.undo;
    EXPECT_EQ(canvas_after(thrice), blank);
  }
}

TEST_F(CanvasTest, UndoTakesBackOnlyTheLastStroke) {
  const std::vector<uint8_t> first = canvas_after("click 50 100\nwait 100\n");
  std::string script_text = "click 50 100\nwait 100\n";
  script_text += STROKE;
  script_text += UNDO_BUTTON;
  EXPECT_EQ(canvas_after(script_text), first);
}

// Unit cases below run the program's start-up and then call the canvas operations directly.
class SnapshotTest : public CanvasTest {
 protected:
  void start(const std::function<void()>& body) {
    script("wait 60000\n");
    auto halt = run([&] {
      program::start_up();
      body();
    });
    ASSERT_FALSE(halt.has_value());
  }
};

TEST_F(SnapshotTest, SaveCanvasTakesTheCanvasRectangleTopRowFirst) {
  start([] {
    platform::plot_point(0, 249, 5);    // top-left: the first pixel of the image
    platform::plot_point(287, 42, 7);   // bottom-right: the last
    platform::plot_point(288, 249, 9);  // palette bar: not in the image
    core::canvas.snapshot_valid = 0;
    core::save_canvas();
  });
  EXPECT_EQ(core::canvas.snapshot_valid, 1);
  const auto& bytes = core::canvas.snapshot;
  // Row words are little-endian with the leftmost pixel in bits 15..12.
  EXPECT_EQ(std::to_integer<int>(bytes[17]) >> 4, 5);
  EXPECT_EQ(std::to_integer<int>(bytes[29966]) & 0x0F, 7);
  EXPECT_EQ(std::to_integer<int>(bytes[16 + 142]) & 0x0F, 0) << "x 287 of the top row is blank";
}

TEST_F(SnapshotTest, RestoreExchangesOnlyWhileTheSnapshotIsValid) {
  start([] {
    platform::plot_point(10, 100, 3);
    core::canvas.snapshot_valid = 0;
    core::restore_canvas();
  });
  EXPECT_EQ(pixel(10, 100), 3) << "an invalid snapshot must not be restored";
  EXPECT_EQ(core::canvas.snapshot_valid, 0);

  restart();
  start([] {
    platform::plot_point(10, 100, 3);
    core::restore_canvas();  // the snapshot of start-up: the blank canvas
  });
  EXPECT_EQ(pixel(10, 100), 0);
  EXPECT_EQ(core::canvas.snapshot_valid, 1);
  // The picture taken off the canvas is now in the snapshot: pixel (10, 100) is the 150th
  // row from the top, word 2, third nibble from the top.
  const std::size_t word = 16 + (249 - 100) * 144 + 2 * 2;
  EXPECT_EQ(std::to_integer<int>(core::canvas.snapshot[word]) >> 4, 3);
}

}  // namespace
