// Graphics device figures: the fills, snapshots and frame conversion the program leans on,
// and the firmware's decoding of the small calls the program makes thousands of a second.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "host/headless/headless_host.h"
#include "machine/firmware_functions.h"
#include "machine/graphics.h"
#include "machine/machine.h"

namespace {

using machine::Graphics;
using machine::Paint;
using machine::Point;

// Both corners of the clip rectangle are inclusive, so x 0 to 287 and y 42 to 249 give the 288 x
// 208 canvas. Each benchmark builds its own device, so no drawing carries over.
std::unique_ptr<Graphics> canvas_device() {
  auto graphics = std::make_unique<Graphics>();
  graphics->set_clip_rectangle(0, 42, 287, 249);
  graphics->set_clipping(true);
  return graphics;
}

// The whole empty canvas, 288 x 208, alternating two colours so every fill does the work.
void BM_FloodFillCanvasSolid(benchmark::State& state) {
  auto graphics = canvas_device();
  uint16_t colour = 1;
  for (auto _ : state) {
    graphics->flood_fill(Paint{Paint::Kind::Solid, colour, 0}, Point{100, 100});
    // Swaps 1 and 2. With a fixed colour, every fill after the first would start on a region that
    // already has it.
    colour = static_cast<uint16_t>(3 - colour);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloodFillCanvasSolid)->Unit(benchmark::kMicrosecond);

// A pattern holding the region's colour: the fill then paints a canvas that still holds it.
void BM_FloodFillCanvasPattern(benchmark::State& state) {
  auto graphics = canvas_device();
  const std::array<std::byte, 8> checker = {std::byte{0x05}, std::byte{0x05}, std::byte{0x50},
                                            std::byte{0x50}, std::byte{0x05}, std::byte{0x05},
                                            std::byte{0x50}, std::byte{0x50}};
  // The fill below picks this pattern by the same 8 in its Paint, so the two numbers must change
  // together.
  graphics->define_pattern(8, checker);
  for (auto _ : state) {
    // Each fill leaves its pattern on the canvas, so one plain colour is laid down again with the
    // timer stopped; the figure then covers the flood fill alone.
    state.PauseTiming();
    graphics->fill_polygon(Paint{}, std::vector<Point>{{0, 42}, {287, 42}, {287, 249}, {0, 249}});
    state.ResumeTiming();
    graphics->flood_fill(Paint{Paint::Kind::Pattern, 0, 8}, Point{100, 100});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FloodFillCanvasPattern)->Unit(benchmark::kMicrosecond);

// The canvas covered by 2 x 2 rectangles, 14,976 fills in one iteration.
void BM_FillPolygonSmallRectangles(benchmark::State& state) {
  auto graphics = canvas_device();
  uint16_t colour = 0;
  for (auto _ : state) {
    for (int16_t y = 42; y < 250; y += 2) {
      for (int16_t x = 0; x < 288; x += 2) {
        // Corners are inclusive, so x and x + 1 make a rectangle two pixels wide. The last one
        // starts at 286, 248 and ends at 287, 249, exactly on the clip edge.
        const std::array<Point, 4> corners = {
            Point{x, y}, Point{static_cast<int16_t>(x + 1), y},
            Point{static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1)},
            Point{x, static_cast<int16_t>(y + 1)}};
        graphics->fill_polygon(Paint{Paint::Kind::Solid, colour, 0}, corners);
        colour = static_cast<uint16_t>((colour + 1) & 15);
      }
    }
    benchmark::ClobberMemory();
  }
  // One item per fill: 288 / 2 columns by 208 / 2 rows. The factors must follow the loop steps
  // above.
  state.SetItemsProcessed(state.iterations() * 144 * 104);
}
BENCHMARK(BM_FillPolygonSmallRectangles)->Unit(benchmark::kMillisecond);

void BM_SaveAndRestoreCanvas(benchmark::State& state) {
  auto graphics = canvas_device();
  std::vector<std::byte> image(Graphics::image_bytes(288, 208));
  for (auto _ : state) {
    // Saving and restoring the same area leaves the picture as it was, so every pass starts from
    // equal pixels.
    graphics->save_image(image, 0, 42, 287, 249);
    graphics->restore_image(image, 0, 42);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_SaveAndRestoreCanvas)->Unit(benchmark::kMicrosecond);

void BM_ConvertFrame(benchmark::State& state) {
  auto graphics = canvas_device();
  for (std::size_t i = 0; i < graphics->video().size(); ++i) {
    // 7 and 16 share no factor, so any 16 neighbours hold all 16 values: 0, 7, 14, 5 and so on.
    graphics->video()[i] = static_cast<uint8_t>(i * 7 % 16);
  }
  std::vector<uint32_t> argb(static_cast<std::size_t>(machine::SCREEN_WIDTH) *
                             machine::SCREEN_HEIGHT);
  for (auto _ : state) {
    machine::convert_frame(*graphics, argb);
    benchmark::DoNotOptimize(argb.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertFrame)->Unit(benchmark::kMicrosecond);

// Through the firmware: a short polyline, a pixel read and a clipping switch a round, as the
// pointer's drawing and erasing make them. The figure is the block decoding and dispatch
// as much as the drawing.
void BM_FirmwareSmallCalls(benchmark::State& state) {
  using namespace machine::graphics_functions;
  headless::HeadlessHost host;
  machine::Machine m(host);
  std::array<std::byte, 6> attributes{};
  machine::write_word(attributes, 0, 1);  // solid
  machine::write_word(attributes, 4, 5);  // colour
  std::array<std::byte, 12> points{};
  const uint16_t xy[] = {40, 60, 47, 66, 40, 72};
  for (std::size_t i = 0; i < 6; ++i) machine::write_word(points, 2 * i, xy[i]);
  const machine::FarAddress a = m.memory().map(attributes);
  const machine::FarAddress p = m.memory().map(points);
  std::vector<uint16_t> line{a.offset, a.segment, p.offset, p.segment, 3};
  std::vector<uint16_t> pixel{44, 64, 0};
  std::vector<uint16_t> clipping{1};
  for (auto _ : state) {
    m.firmware(machine::SUBSYSTEM_GRAPHICS, DRAW_POLYLINE, 0, line);
    m.firmware(machine::SUBSYSTEM_GRAPHICS, READ_PIXEL, 0, pixel);
    m.firmware(machine::SUBSYSTEM_GRAPHICS, SET_CLIPPING, 0, clipping);
    benchmark::DoNotOptimize(pixel.data());
  }
  state.SetItemsProcessed(state.iterations() * 3);
}
BENCHMARK(BM_FirmwareSmallCalls);

}  // namespace
