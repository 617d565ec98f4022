// The monkey: seeded random input over the whole program on the headless host, with the
// invariants a child's hours of pressing must never break checked after every pass of the
// main loop, and a shrinker that turns a failing run into a short script.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// One thing a child does: a few script lines (a press, a drag, a key, a wait).
using Action = std::string;

// The same seed gives the same actions.
std::vector<Action> generate_actions(uint64_t seed, std::size_t count);
std::string script_of(const std::vector<Action>& actions);

struct Failure {
  std::string kind;    // which invariant broke; shrinking keeps to the same kind
  std::string detail;  // where and how
  std::size_t action = 0;
};

struct RunResult {
  std::optional<Failure> failure;
  uint64_t steps = 0;   // script steps applied
  uint64_t passes = 0;  // main loop passes checked
  uint64_t starts = 0;  // program runs (Exit on the Quit panel starts it again)
  // How often the checks that depend on what happened found something to check.
  uint64_t idle_passes = 0;     // passes with no input: the screen must not change
  uint64_t canvas_presses = 0;  // presses on the canvas: the palette bar must not change
  uint64_t strokes = 0;         // painting-tool presses: only the tool's colours appear
};

// Every pass described on stderr, to follow a failing script.
extern bool trace_passes;

// What a pass was, for a hook that stands in for a fault in the program.
struct PassInfo {
  uint64_t pass = 0;
  bool idle = false;          // no input came in
  bool canvas_press = false;  // the pass began with a press on the canvas
  uint8_t tool = 0;
};
using PassHook = std::function<void(const PassInfo&)>;

// Runs the program on the actions, from a fresh state, checking the invariants. The hook, if
// any, runs after each pass, before the checks.
RunResult run_actions(const std::vector<Action>& actions, const PassHook& hook = {});

// The shortest run of actions found that still fails with the same kind of failure.
std::vector<Action> shrink(std::vector<Action> actions, const std::string& kind,
                           const PassHook& hook = {});

}  // namespace reliability
