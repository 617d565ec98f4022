// The Area panel's heaviest work on the largest area, the whole canvas: a drop in Move mode
// onto a place that overlaps the old one (snapshot for Undo, copy, the two cleared strips),
// and each flip. The figure is the program's and the stand-in machine's processor time.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/canvas.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "paint/area.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/program_state.h"

namespace {

// A bound machine with a picture on the whole canvas and the canvas marked.
class MarkedCanvas {
 public:
  MarkedCanvas() : m_(host_) {
    program::reset_program_state();
    platform::bind_machine(m_);
    for (int16_t y = core::canvas_rect.y0; y <= core::canvas_rect.y1; y += 4) {
      platform::fill_box(0, y, 287, static_cast<int16_t>(y + 1), static_cast<uint16_t>(y % 15 + 1));
    }
    paint::area.area_marked = true;
    paint::area.marked_rect = core::canvas_rect;
    platform::clip_on();
  }
  ~MarkedCanvas() { platform::clip_off(); }

 private:
  headless::HeadlessHost host_;
  machine::Machine m_;
};

void BM_MoveWholeCanvasWithOverlap(benchmark::State& state) {
  MarkedCanvas canvas;
  const core::Rect& c = core::canvas_rect;
  for (auto _ : state) {
    paint::area.source_rect = c;
    paint::area.marked_rect = {.x0 = static_cast<int16_t>(c.x0 + 9),
                               .y0 = static_cast<int16_t>(c.y0 - 5),
                               .x1 = static_cast<int16_t>(c.x1 + 9),
                               .y1 = static_cast<int16_t>(c.y1 - 5)};
    core::save_canvas();
    paint::move_area();
  }
}

void BM_FlipWholeCanvasUpDown(benchmark::State& state) {
  MarkedCanvas canvas;
  for (auto _ : state) paint::flip_up_down();
}

void BM_FlipWholeCanvasAcross(benchmark::State& state) {
  MarkedCanvas canvas;
  for (auto _ : state) paint::flip_across();
}

}  // namespace

BENCHMARK(BM_MoveWholeCanvasWithOverlap)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipWholeCanvasUpDown)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FlipWholeCanvasAcross)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
