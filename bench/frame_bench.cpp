// The work of one refresh: the machine checks the picture against the frame shown, finds and
// converts what changed, and (with the desktop window built) the changed parts are scaled into
// a 960 x 750 window surface, three times the screen, as the window would send them. Also the
// scaling alone, and a pointer move over the canvas in a window's main loop, frame and all.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "bench_session.h"
#include "machine/firmware_functions.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "program/main_loop.h"
#include "program/program_state.h"

#ifdef DAUBSTER_HAVE_SDL
#include "host/sdl/window_surface.h"
#endif

namespace {

class FrameHost : public machine::Host {
 public:
  FrameHost() {
#ifdef DAUBSTER_HAVE_SDL
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 960, 750, 32, SDL_PIXELFORMAT_RGB888);
#endif
  }
  ~FrameHost() override {
#ifdef DAUBSTER_HAVE_SDL
    SDL_FreeSurface(surface_);
#endif
  }
  uint64_t now_us() override {
    return now;
  }
  // A pointer moved on by a pixel to and fro along a row, once a pass, when moving is on.
  bool pump(machine::HostInput& input) override {
    if (move_pending) {
      move_pending = false;
      ++moves;
      input.pointer_x = static_cast<int16_t>(60 + moves % 100);
      input.pointer_y = 150;
    }
    return true;
  }
  void wait_until(uint64_t deadline_us) override {
    now = deadline_us;
  }
  bool prompt_display() const override {
    return prompt;
  }
  void present(const machine::Frame& frame) override {
    ++frames;
#ifdef DAUBSTER_HAVE_SDL
    std::array<uint32_t, 16> colours{};
    for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = frame.palette_argb[i] & 0xFFFFFF;
    rects_.clear();
    desktop::scale_parts(frame.indices.data(), colours, frame.changed,
                         desktop::layout_for(surface_->w, surface_->h), surface_, rects_);
#else
    benchmark::DoNotOptimize(frame.argb.data());
#endif
  }
  machine::PrinterSink& printer() override {
    return printer_;
  }

  uint64_t now = 0;
  uint64_t frames = 0;
  bool prompt = false;  // a display of its own, as the desktop window's
  bool move_pending = false;
  uint64_t moves = 0;

 private:
  struct NoPrinter : machine::PrinterSink {
    bool ready() override { return true; }
    void write(uint8_t) override {}
  } printer_;
#ifdef DAUBSTER_HAVE_SDL
  SDL_Surface* surface_ = nullptr;
  std::vector<SDL_Rect> rects_;
#endif
};

// A pointer-sized change: a 5 x 5 square toggled each refresh.
void BM_FrameSmallChange(benchmark::State& state) {
  FrameHost host;
  machine::Machine machine(host);
  machine.present_if_due();
  uint16_t colour = 1;
  for (auto _ : state) {
    for (int16_t y = 100; y < 105; ++y)
      for (int16_t x = 100; x < 105; ++x)
        machine.graphics().draw_marker(colour, machine::Point{x, y});
    colour = static_cast<uint16_t>(3 - colour);
    host.now += machine::FRAME_PERIOD_US;
    machine.present_if_due();
  }
  state.counters["frames"] = static_cast<double>(host.frames);
}
BENCHMARK(BM_FrameSmallChange)->Unit(benchmark::kMicrosecond);

// A new palette entry: the whole frame is converted and redrawn.
void BM_FrameFullChange(benchmark::State& state) {
  FrameHost host;
  machine::Machine machine(host);
  machine.present_if_due();
  std::array<uint16_t, 2> block{0, 1};
  for (auto _ : state) {
    block[1] = static_cast<uint16_t>(block[1] == 1 ? 2 : 1);
    machine.firmware(machine::SUBSYSTEM_GRAPHICS, machine::graphics_functions::SET_PALETTE_ENTRY, 0,
                     block);
    host.now += machine::FRAME_PERIOD_US;
    machine.present_if_due();
  }
  state.counters["frames"] = static_cast<double>(host.frames);
}
BENCHMARK(BM_FrameFullChange)->Unit(benchmark::kMicrosecond);

// A due refresh after drawing nothing, as in most passes of a held or resting program: the
// graphics report no line written, so nothing is compared.
void BM_FrameCheckNothingDrawn(benchmark::State& state) {
  FrameHost host;
  machine::Machine machine(host);
  machine.present_if_due();
  for (auto _ : state) {
    host.now += machine::FRAME_PERIOD_US;
    machine.present_if_due();
  }
  state.counters["frames"] = static_cast<double>(host.frames);
}
BENCHMARK(BM_FrameCheckNothingDrawn)->Unit(benchmark::kNanosecond);

// One dab of a round brush (radius 4) drawn since the frame shown, a new colour each time: its
// lines compared, its rows copied and converted, and scaled into the window surface.
void BM_FrameCheckOneDab(benchmark::State& state) {
  FrameHost host;
  machine::Machine machine(host);
  machine.present_if_due();
  machine::Paint paint;
  for (auto _ : state) {
    paint.colour = static_cast<uint16_t>(1 + paint.colour % 15);
    machine.graphics().draw_circle(paint, true, machine::Point{150, 120}, 4);
    host.now += machine::FRAME_PERIOD_US;
    machine.present_if_due();
  }
  state.counters["frames"] = static_cast<double>(host.frames);
}
BENCHMARK(BM_FrameCheckOneDab)->Unit(benchmark::kMicrosecond);

// A pointer move over the canvas, as the desktop window has it: one pass of the main loop in
// which the pointer moved a pixel (the cross erased and drawn at the new place), and the frame
// that shows it at once, scaled into the window surface. Machine time is virtual.
void BM_PointerMoveOverCanvas(benchmark::State& state) {
  FrameHost host;
  host.prompt = true;
  machine::Machine machine(host);
  program::reset_program_state();
  bench::start_screen_on(machine);
  for (auto _ : state) {
    host.move_pending = true;
    program::main_loop_pass();
  }
  state.counters["frames_per_move"] =
      static_cast<double>(host.frames) / static_cast<double>(std::max<uint64_t>(host.moves, 1));
}
BENCHMARK(BM_PointerMoveOverCanvas)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

#ifdef DAUBSTER_HAVE_SDL
// The scaling alone of a frame's changed rows into the 960 x 750 window surface: a dab's band
// (9 x 9), a band of 9 whole rows, the whole screen.
void BM_ScaleChangedRows(benchmark::State& state) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 960, 750, 32, SDL_PIXELFORMAT_RGB888);
  std::vector<uint8_t> indices(static_cast<std::size_t>(machine::SCREEN_WIDTH) *
                               machine::SCREEN_HEIGHT);
  for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<uint8_t>(i * 7 % 16);
  std::array<uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = machine::HARDWARE_COLOURS[i];
  const int16_t width = static_cast<int16_t>(state.range(0));
  const int16_t height = static_cast<int16_t>(state.range(1));
  const machine::FrameRect band{static_cast<int16_t>(width == machine::SCREEN_WIDTH ? 0 : 146),
                                static_cast<int16_t>(height == machine::SCREEN_HEIGHT ? 0 : 126),
                                width, height};
  const desktop::ScreenLayout layout = desktop::layout_for(surface->w, surface->h);
  std::vector<SDL_Rect> rects;
  for (auto _ : state) {
    rects.clear();
    desktop::scale_parts(indices.data(), colours, std::span(&band, 1), layout, surface, rects);
    benchmark::DoNotOptimize(surface->pixels);
  }
  SDL_FreeSurface(surface);
}
BENCHMARK(BM_ScaleChangedRows)
    ->Args({9, 9})
    ->Args({machine::SCREEN_WIDTH, 9})
    ->Args({machine::SCREEN_WIDTH, machine::SCREEN_HEIGHT})
    ->Unit(benchmark::kMicrosecond);

// A frame with one dab's band (9 x 9) taken in by the window surface of a 960 x 750 window (on
// SDL's dummy display, whose upload does nothing): the picture kept, the band scaled and sent.
void BM_WindowSurfaceShowOneDab(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    state.SkipWithError("no dummy display");
    return;
  }
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, 960, 750, 0);
  {
    desktop::WindowSurface surface(window);
    if (window == nullptr || !surface.usable()) {
      state.SkipWithError("no window surface");
    } else {
      std::vector<uint8_t> indices(static_cast<std::size_t>(machine::SCREEN_WIDTH) *
                                   machine::SCREEN_HEIGHT);
      const machine::FrameRect whole{0, 0, machine::SCREEN_WIDTH, machine::SCREEN_HEIGHT};
      const machine::FrameRect dab{146, 126, 9, 9};
      machine::Frame frame{
          {}, indices, machine::HARDWARE_COLOURS, 0, 0xFF000000, std::span(&whole, 1), true};
      surface.show(frame);
      frame.changed = std::span(&dab, 1);
      frame.whole = false;
      uint8_t colour = 1;
      for (auto _ : state) {
        colour = static_cast<uint8_t>(1 + colour % 15);
        for (int y = dab.y; y < dab.y + dab.height; ++y)
          std::fill_n(indices.begin() + y * machine::SCREEN_WIDTH + dab.x, dab.width, colour);
        surface.show(frame);
      }
    }
  }
  if (window != nullptr) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_WindowSurfaceShowOneDab)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
