// Typing at the end of a long piece of typing: a key drawn into the preview, and a backspace,
// which measures the whole text again before it rubs the last letter out of the preview.
#include <benchmark/benchmark.h>

#include <string>

#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/main_loop.h"
#include "program/program_state.h"
#include "typing/fonts.h"
#include "typing/typing.h"

namespace {

constexpr uint8_t BACKSPACE = 8;

void press_key(uint8_t key) {
  core::input.last_key = key;
  typing::typing_key();
}

// 254 characters in lines of 20 on the canvas, Bold on, so one more key makes 255.
void start_long_typing(machine::Machine& m) {
  program::reset_program_state();
  platform::bind_machine(m);
  program::start_up();
  program::start_pointer();
  core::clear_panel_area();
  core::select_panel(core::PANEL_TYPING);
  core::draw_panel();
  typing::typing_state.bold_on = true;
  typing::apply_typing_style();
  typing::typing_state.typing_tool_on = true;
  core::input.canvas_x = 4;
  core::input.canvas_y = 236;
  for (int i = 0; i < 254; ++i) press_key(i % 21 == 20 ? 13 : static_cast<uint8_t>('a' + i % 26));
}

template <bool Backspace>
void run_typing(benchmark::State& state) {
  headless::HeadlessHost host;
  host.add_script("wait 86400000\n");
  machine::Machine m(host);
  start_long_typing(m);
  for (auto _ : state) {
    if (Backspace) {
      state.PauseTiming();
      press_key('W');
      state.ResumeTiming();
      press_key(BACKSPACE);
    } else {
      press_key('W');
      state.PauseTiming();
      press_key(BACKSPACE);
      state.ResumeTiming();
    }
  }
  if (typing::typing_state.typing_length != 254)
    state.SkipWithError("the text did not stay 254 long");
}

void BM_TypingKeyAtEndOfLongText(benchmark::State& state) {
  run_typing<false>(state);
}
void BM_TypingBackspaceAtEndOfLongText(benchmark::State& state) {
  run_typing<true>(state);
}

}  // namespace

BENCHMARK(BM_TypingKeyAtEndOfLongText)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TypingBackspaceAtEndOfLongText)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
