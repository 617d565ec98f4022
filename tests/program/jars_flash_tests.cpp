// A filled Jar flashes on the display itself: the frames the machine presents while the busy
// delay runs show the Jar's markers come and go three times, and the current tool marked
// throughout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/panels.h"
#include "core/tools.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "paint/jars.h"
#include "platform/firmware.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_state.h"
#include "program/recording_host.h"
#include "program/script_steps.h"

namespace {

// Whether a panel text cell (column, row; rows count up from the bottom) of a shown frame
// holds any pixel of the index.
bool frame_cell_has(const std::vector<uint8_t>& frame, int column, int row, uint16_t index) {
  for (int y = row * 10; y < row * 10 + 10; ++y) {
    for (int x = column * 8; x < column * 8 + 8; ++x) {
      if (RecordingHost::frame_pixel(frame, x, y) == index) return true;
    }
  }
  return false;
}

// A main-panel button's two marker cells in one frame.
struct Markers {
  bool left;
  bool right;
};
Markers markers_in(const std::vector<uint8_t>& frame, int n) {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[core::PANEL_MAIN].buttons[n - 1];
  return {frame_cell_has(frame, b.column, b.row, core::LABEL_COLOUR),
          frame_cell_has(frame, b.column + b.width + 1, b.row, core::LABEL_COLOUR)};
}

class JarFlashTest : public ::testing::Test {
 protected:
  void run_program(const std::string& script) {
    host_.add_script(script);
    try {
      program::run_program();
    } catch (const machine::MachineHalt&) {
    }
  }

  RecordedMachine recorded_;
  RecordingHost& host_ = recorded_.host;
  std::unique_ptr<machine::Machine>& machine_ = recorded_.machine;
};

// The off spell (3 units) is shorter than a refresh, so whether it is seen depends on where in
// a refresh the flash starts: presses at moments spread over one refresh must all show it.
class JarFlashAtAnyMoment : public JarFlashTest, public ::testing::WithParamInterface<int> {};

TEST_P(JarFlashAtAnyMoment, FillingJarTwoShowsThreeFlashesWithDrawMarkedThroughout) {
  // Start-up, then the op key held over Jar-2 and a click there, then the key let go.
  run_program("wait " + std::to_string(200 + GetParam()) + "\nkeydown op\n" +
              press(core::PANEL_MAIN, MAIN_JAR_2) + "wait 300\nkeyup op\nwait 200\n");
  ASSERT_EQ(paint::jar_state.jars[1].tool, core::TOOL_DRAW) << "Jar-2 was filled, not picked up";
  ASSERT_EQ(core::tools.current_tool, core::TOOL_DRAW);

  const std::vector<std::vector<uint8_t>>& frames = host_.frames;
  ASSERT_FALSE(frames.empty());

  // From the first frame that shows the main panel with Draw marked to the last.
  std::size_t first = 0;
  while (first < frames.size()) {
    const Markers draw = markers_in(frames[first], MAIN_DRAW);
    if (draw.left && draw.right) break;
    ++first;
  }
  ASSERT_LT(first, frames.size()) << "no frame shows Draw marked";

  int flashes = 0;
  bool jar_shown = false;
  std::size_t frames_marked = 0;
  for (std::size_t i = first; i < frames.size(); ++i) {
    const Markers draw = markers_in(frames[i], MAIN_DRAW);
    EXPECT_TRUE(draw.left && draw.right) << "Draw unmarked in frame " << i;
    const Markers jar = markers_in(frames[i], MAIN_JAR_2);
    EXPECT_EQ(jar.left, jar.right) << "Jar-2 half-marked in frame " << i;
    if (jar.left && jar.right) {
      ++frames_marked;
      if (!jar_shown) ++flashes;
    }
    jar_shown = jar.left && jar.right;
  }
  EXPECT_EQ(flashes, 3) << frames.size() - first << " frames, " << frames_marked
                        << " with Jar-2 marked";
  EXPECT_FALSE(jar_shown) << "Jar-2 still marked in the last frame";
}

// Start offsets in milliseconds, spread over one refresh.
INSTANTIATE_TEST_SUITE_P(Jars, JarFlashAtAnyMoment, ::testing::Values(0, 6, 11));

}  // namespace
