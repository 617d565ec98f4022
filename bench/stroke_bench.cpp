// A stroke of about 1,000 polls with the button held: a Vast Round brush and a Draw line,
// each across the canvas. Machine time is virtual; the figure is the processor time of the
// program and the stand-in machine for the whole stroke.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_session.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "paint/brush.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program/program_state.h"

namespace {

constexpr uint16_t READ_POINTER_POSITION = 6;  // pointer function: one per poll

// Down at the left of the canvas, then 112 moves of 20 ms each up and to the right: about
// 2.2 seconds of machine time, which the machine's pace of pointer reads makes 1,000 polls.
std::string stroke_script() {
  std::string text = "move 5 60\ndown left\n";
  for (int i = 1; i <= 112; ++i) {
    text +=
        "move " + std::to_string(5 + i * 25 / 10) + " " + std::to_string(60 + i * 16 / 10) + "\n";
  }
  return text + "up left\nwait 10000\n";
}

// Started, and on until the stroke's press is taken in.
std::unique_ptr<bench::Session> start_pressed(const std::string& script) {
  auto s = bench::start_session(script);
  do core::poll_input();
  while (!core::input.press_button);
  return s;
}

void run_strokes(benchmark::State& state, void (*prepare)(), void (*stroke)()) {
  const std::string script = stroke_script();
  uint64_t polls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program::reset_program_state();
    prepare();
    auto session = start_pressed(script);
    const uint64_t before =
        session->m->counts().firmware(machine::SUBSYSTEM_POINTER, READ_POINTER_POSITION);
    state.ResumeTiming();

    platform::clip_on();
    stroke();
    platform::clip_off();

    state.PauseTiming();
    polls +=
        session->m->counts().firmware(machine::SUBSYSTEM_POINTER, READ_POINTER_POSITION) - before;
    session.reset();
    state.ResumeTiming();
  }
  state.counters["polls_per_stroke"] =
      benchmark::Counter(static_cast<double>(polls), benchmark::Counter::kAvgIterations);
}

void BM_VastRoundBrushStroke(benchmark::State& state) {
  run_strokes(
      state,
      [] {
        paint::brush.brush_shape = paint::SHAPE_ROUND;
        paint::brush.brush_size = paint::SIZE_VAST;
        paint::set_brush_size();
      },
      paint::brush_stroke);
}

void BM_DrawStroke(benchmark::State& state) {
  run_strokes(
      state, [] {}, paint::draw_stroke);
}

}  // namespace

BENCHMARK(BM_VastRoundBrushStroke)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawStroke)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
