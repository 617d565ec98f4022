// One pass of the main loop with nothing pressed: pointer drawn, input polled, pointer erased,
// pointer located, nothing dispatched. Machine time is virtual and costs nothing; the figure
// is the program's and the stand-in machine's processor time per pass.
#include <benchmark/benchmark.h>

#include <string>

#include "bench_session.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "program/main_loop.h"
#include "program/program_state.h"

namespace {

void start_up_on(machine::Machine& m) {
  program::reset_program_state();
  bench::start_screen_on(m);
}

void run_passes(benchmark::State& state, const std::string& script) {
  headless::HeadlessHost host;
  host.add_script(script + "\n");
  machine::Machine m(host);
  // Past the script's end no input is due, so every pass is a whole one: a script that only
  // waited would let idle passes skip ahead to its next step.
  m.set_halt_when_host_stops(false);
  start_up_on(m);
  for (auto _ : state) program::main_loop_pass();
  state.counters["machine_ms_per_pass"] = benchmark::Counter(
      static_cast<double>(host.now_us()) / 1000.0, benchmark::Counter::kAvgIterations);
}

void BM_MainLoopPassOverPanel(benchmark::State& state) {
  run_passes(state, "move 100 20");
}
void BM_MainLoopPassOverCanvas(benchmark::State& state) {
  run_passes(state, "move 100 150");
}

}  // namespace

BENCHMARK(BM_MainLoopPassOverPanel)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainLoopPassOverCanvas)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
