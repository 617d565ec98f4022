// Scripts written as a person acts, with no waits: each step lasts until the program has
// taken it in, so a drag ends where it says and a key after it reaches the panel.
#include <gtest/gtest.h>

#include <string>

#include "core/panels.h"
#include "program/buttons.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

std::string circle_tool() {
  return press(core::PANEL_MAIN, MAIN_POLYS) + press(core::PANEL_POLYS, POLYS_CIRCLE);
}

using ScriptPace = ProgramTest;

TEST_F(ScriptPace, ADragReachesItsEndPointBeforeLettingGo) {
  // Centre (200, 100), the end 20 to its right: a ring of radius 20 however few the moves.
  for (const int moves : {1, 2, 6, 8}) {
    SCOPED_TRACE(moves);
    restart();
    run_program(circle_tool() + "drag 200 100 220 130 " + std::to_string(moves) + "\n");
    const auto [x0, y0, x1, y1] = bounds_of(painted());
    EXPECT_EQ(x0, 180);
    EXPECT_EQ(x1, 220);
    EXPECT_EQ(y0, 80);
    EXPECT_EQ(y1, 120);
  }
}

TEST_F(ScriptPace, AKeyTypedRightAfterADragReachesThePanel) {
  run_program(circle_tool() + "drag 200 100 220 130 6\ntype f\n");
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_FILLED)) << "the key was taken by the finished drag";
  EXPECT_EQ(bounds_of(painted()).x1, 220);
  EXPECT_EQ(pixel(200, 100), 0) << "the ring was drawn before Filled was chosen";
}

TEST_F(ScriptPace, ClicksOneAfterAnotherAreEachSeen) {
  // Polys, then each shape in turn and Filled twice, with nothing between the clicks.
  run_program(circle_tool() + press(core::PANEL_POLYS, POLYS_FILLED) +
              press(core::PANEL_POLYS, POLYS_FILLED) + press(core::PANEL_POLYS, POLYS_SQUARE));
  EXPECT_TRUE(marked(core::PANEL_POLYS, POLYS_SQUARE));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_CIRCLE));
  EXPECT_TRUE(unmarked(core::PANEL_POLYS, POLYS_FILLED));
}

}  // namespace
