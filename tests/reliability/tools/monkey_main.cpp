// The monkey as a program for long runs: seeds FIRST..LAST, ACTIONS actions each. Prints one
// line per seed, the shrunk script of every failure, and the totals with resident memory.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "reliability/support/monkey.h"

namespace {

long resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

}  // namespace

// Replays a script of actions, one action a line group as the shrinker prints them, with
// every pass traced.
int replay(const char* path) {
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  reliability::trace_passes = true;
  const reliability::RunResult r = reliability::run_actions({text});
  std::cout << (r.failure ? "FAILED: " + r.failure->detail : std::string("passed")) << "\n";
  return r.failure ? 1 : 0;
}

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--replay") return replay(argv[2]);
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s FIRST_SEED LAST_SEED ACTIONS | --replay SCRIPT\n", argv[0]);
    return 2;
  }
  const uint64_t first = std::strtoull(argv[1], nullptr, 10);
  const uint64_t last = std::strtoull(argv[2], nullptr, 10);
  const auto count = static_cast<std::size_t>(std::strtoull(argv[3], nullptr, 10));
  uint64_t steps = 0, passes = 0, seeds = 0, failures = 0, starts = 0, idle = 0, presses = 0,
           strokes = 0;
  long rss_start = -1;
  for (uint64_t seed = first; seed <= last; ++seed) {
    const auto actions = reliability::generate_actions(seed, count);
    const reliability::RunResult r = reliability::run_actions(actions);
    // Memory at start is taken after the first ten runs, once the program's storage and the
    // allocator's pools for the longest scripts are in use; from there it must stay flat.
    if (seeds == 9 || (rss_start < 0 && seed == last)) rss_start = resident_kb();
    ++seeds;
    steps += r.steps;
    passes += r.passes;
    starts += r.starts;
    idle += r.idle_passes;
    presses += r.canvas_presses;
    strokes += r.strokes;
    if (r.failure) {
      ++failures;
      const auto shrunk = reliability::shrink(actions, r.failure->kind);
      std::cout << "seed " << seed << " FAILED at action " << r.failure->action << ": "
                << r.failure->detail << "\n# shrunk to " << shrunk.size() << " actions:\n"
                << reliability::script_of(shrunk) << "# end of script\n";
    }
  }
  std::cout << "seeds " << seeds << " steps " << steps << " passes " << passes << " starts "
            << starts << " idle_passes " << idle << " canvas_presses " << presses << " strokes "
            << strokes << " failures " << failures << " rss_start_kb " << rss_start
            << " rss_end_kb " << resident_kb() << "\n";
  return failures == 0 ? 0 : 1;
}
