// The monkey over the whole program: a short run for every test command, and its checks
// shown to catch the faults they are for, with the fault put in by a hook between passes.
#include <gtest/gtest.h>

#include <string>

#include "core/panels.h"
#include "core/tools.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "reliability/support/monkey.h"

namespace {

using reliability::Action;
using reliability::PassInfo;
using reliability::run_actions;

TEST(Monkey, TheSameSeedGivesTheSameActions) {
  EXPECT_EQ(reliability::generate_actions(7, 200), reliability::generate_actions(7, 200));
  EXPECT_NE(reliability::generate_actions(7, 200), reliability::generate_actions(8, 200));
}

// Every run ends by itself and keeps every invariant; a failure prints its shrunk script,
// ready to become a regular test.
TEST(Monkey, ShortRunKeepsEveryInvariant) {
  constexpr uint64_t SEEDS = 10;
  constexpr std::size_t ACTIONS = 800;
  reliability::RunResult total;
  for (uint64_t seed = 1; seed <= SEEDS; ++seed) {
    const std::vector<Action> actions = reliability::generate_actions(seed, ACTIONS);
    const reliability::RunResult r = run_actions(actions);
    total.steps += r.steps;
    total.idle_passes += r.idle_passes;
    total.canvas_presses += r.canvas_presses;
    total.strokes += r.strokes;
    if (r.failure) {
      const auto shrunk = reliability::shrink(actions, r.failure->kind);
      ADD_FAILURE() << "seed " << seed << ": " << r.failure->detail << "\nshrunk script:\n"
                    << reliability::script_of(shrunk);
    }
  }
  RecordProperty("steps", std::to_string(total.steps));
  // The run reached every kind of check many times over.
  EXPECT_GT(total.steps, 20'000u);
  EXPECT_GT(total.idle_passes, 1'000u);
  EXPECT_GT(total.canvas_presses, 500u);
  EXPECT_GT(total.strokes, 200u);
}

// A fault drawn by the hook at the first pass of its kind, as a faulty program would.
struct Injected {
  const char* name;
  const char* kind;
  bool (*when)(const PassInfo&);
  void (*draw)();
};

const Injected INJECTED[] = {
    {"PanelLetterDamaged", "panel rows", [](const PassInfo& p) { return p.pass == 30; },
     [] { platform::plot_point(9, 33, platform::XOR_COLOUR(3)); }},
    {"PointerLeftOnCanvas", "an idle pass left a trace", [](const PassInfo& p) { return p.idle; },
     [] { platform::plot_point(100, 100, platform::XOR_COLOUR(14)); }},
    {"PressReachedTheBar", "a press on the canvas reached the palette bar",
     [](const PassInfo& p) { return p.canvas_press; },
     [] { platform::plot_point(300, 200, platform::XOR_COLOUR(5)); }},
    {"BandNotPutAway", "stray colour",
     [](const PassInfo& p) {
       return p.canvas_press && (p.tool == core::TOOL_DRAW || p.tool == core::TOOL_LINE);
     },
     [] { platform::fill_box(10, 100, 40, 100, platform::XOR_COLOUR(14)); }},
};

class MonkeyCatches : public ::testing::TestWithParam<Injected> {};

TEST_P(MonkeyCatches, TheFaultAndShrinksItToAShortScript) {
  const Injected& c = GetParam();
  bool done = false;
  const reliability::PassHook hook = [&](const PassInfo& p) {
    if (!done && c.when(p)) {
      done = true;
      c.draw();
    }
  };
  // Each run starts the hook afresh.
  auto fresh = [&](const PassInfo& p) {
    if (p.pass == 1) done = false;
    hook(p);
  };
  const std::vector<Action> actions = reliability::generate_actions(11, 400);
  const reliability::RunResult r = run_actions(actions, fresh);
  ASSERT_TRUE(r.failure.has_value());
  EXPECT_EQ(r.failure->kind, c.kind) << r.failure->detail;
  const std::vector<Action> shrunk = reliability::shrink(actions, r.failure->kind, fresh);
  EXPECT_LE(shrunk.size(), 4u) << reliability::script_of(shrunk);
  const reliability::RunResult again = run_actions(shrunk, fresh);
  ASSERT_TRUE(again.failure.has_value());
  EXPECT_EQ(again.failure->kind, c.kind);
}

struct InjectedName {
  std::string operator()(const ::testing::TestParamInfo<Injected>& c) const { return c.param.name; }
};
INSTANTIATE_TEST_SUITE_P(Faults, MonkeyCatches, ::testing::ValuesIn(INJECTED), InjectedName{});

}  // namespace
