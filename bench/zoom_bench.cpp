// Zoom: exploding the largest area (fat size 2, 144 x 104 fat points) with its panel, and a
// stroke on the fat points, each poll painting one fat point and one pixel. Machine time is
// virtual; the figures are the processor time of the program and the stand-in machine.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench_session.h"
#include "colour/zoom.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "host/headless/headless_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program/program_state.h"

namespace {

constexpr uint16_t READ_POINTER_POSITION =
    machine::pointer_functions::READ_POSITION;  // one per poll

std::unique_ptr<bench::Session> start_painted(const std::string& script) {
  auto s = bench::start_session(script);
  // A picture with a pixel of every colour in every word, for the fat points to show.
  for (int16_t x = 0; x <= 287; ++x)
    platform::fill_box(x, 42, x, 249, static_cast<uint16_t>(x % 16));
  return s;
}

void largest_area() {
  colour::zoom.fat_size = 2;
  colour::zoom.zoom_area = {0, 42, 144, 104};
}

void BM_ExplodeLargestArea(benchmark::State& state) {
  program::reset_program_state();
  auto session = start_painted("wait 100000\n");
  largest_area();
  for (auto _ : state) {
    colour::explode();
  }
  state.SetItemsProcessed(state.iterations() * 144 * 104);
}

// Down on the fat points, then 112 moves of 20 ms each across them: about 2.2 seconds of
// machine time, in which the pointer's waits for the display allow about 140 polls.
std::string stroke_script() {
  std::string text = "move 5 45\ndown left\n";
  for (int i = 1; i <= 112; ++i) {
    text +=
        "move " + std::to_string(5 + i * 25 / 10) + " " + std::to_string(45 + i * 18 / 10) + "\n";
  }
  return text + "up left\nwait 10000\n";
}

void BM_PaintFatPointsStroke(benchmark::State& state) {
  const std::string script = stroke_script();
  uint64_t polls = 0;
  for (auto _ : state) {
    state.PauseTiming();
    program::reset_program_state();
    auto session = start_painted(script);
    largest_area();
    colour::explode();
    do core::poll_input();
    while (!core::input.press_button);
    core::locate_pointer();
    const uint64_t before =
        session->m->counts().firmware(machine::SUBSYSTEM_POINTER, READ_POINTER_POSITION);
    state.ResumeTiming();

    colour::paint_fat_points();

    state.PauseTiming();
    polls +=
        session->m->counts().firmware(machine::SUBSYSTEM_POINTER, READ_POINTER_POSITION) - before;
    session.reset();
    state.ResumeTiming();
  }
  // Seconds of processor time per poll, each poll painting one fat point and one pixel.
  state.counters["per_poll"] = benchmark::Counter(
      static_cast<double>(polls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["polls_per_stroke"] =
      benchmark::Counter(static_cast<double>(polls), benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_ExplodeLargestArea)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PaintFatPointsStroke)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
