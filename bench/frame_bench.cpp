// The work of one refresh that shows a changed frame: the machine finds and converts what
// changed, and (with the desktop window built) the changed parts are scaled into a 960 x 750
// window surface, three times the screen, as the window would send them.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "machine/firmware_functions.h"
#include "machine/host.h"
#include "machine/machine.h"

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
  bool pump(machine::HostInput&) override {
    return true;
  }
  void wait_until(uint64_t deadline_us) override {
    now = deadline_us;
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

}  // namespace
