// What keeping the canvas costs the end of a run: one rescue into a RESCUED folder that holds
// the newest 20 already (so the oldest is checked and removed), with its PNG copy, every file
// written whole (nothing waits for the disk). Wall-clock figures, in the system's temporary
// folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "host/rescue/rescue.h"
#include "program/child_process.h"
#include "temp_folder.h"

namespace {

void BM_RescueCanvasAtTheEnd(benchmark::State& state) {
  const test_support::TempFolder scratch("daubster-bench");
  if (scratch.path().empty()) std::abort();
  picture_png::CanvasPixels pixels(static_cast<std::size_t>(picture_png::CANVAS_WIDTH) *
                                   picture_png::CANVAS_HEIGHT);
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i / 977 % 16);
  const std::vector<std::byte> picture = picture_png::picture_bytes(pixels);
  rescue::Settings settings;
  settings.store = scratch.path();
  // The copy's bytes as the window's would be: an indexed PNG of the picture.
  const std::filesystem::path copy = scratch.path() / "copy.png";
  if (picture_png::write_canvas_png(copy, pixels, picture_png::standard_colours(), false))
    std::abort();
  const std::string png = test_support::read_whole_file(copy);
  settings.png_copy = [&png](std::FILE* file) {
    return std::fwrite(png.data(), 1, png.size(), file) == png.size();
  };
  for (int i = 0; i < rescue::RESCUES_KEPT; ++i)
    if (!rescue::keep_picture(settings, picture).problem.value_or("").empty()) std::abort();
  for (auto _ : state) {
    // Argument 1: one end of a run on a quiet disk, the last one's writing done first.
    if (state.range(0) != 0) {
      state.PauseTiming();
      ::sync();
      state.ResumeTiming();
    }
    const rescue::Outcome outcome = rescue::keep_picture(settings, picture);
    if (outcome.name.empty() || outcome.problem) std::abort();
  }
}
BENCHMARK(BM_RescueCanvasAtTheEnd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
