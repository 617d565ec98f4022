// Pictures as PNG: exporting a picture file (read, restore onto a screen, encode, write
// through a temporary file with fsync) and importing a 4,000 x 3,000 photo-like PNG (decode
// row by row, shrink, map to the 16 colours, write the picture file). Wall-clock figures, in
// the system's temporary folder.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "host/png/png_write.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder for the benchmark's files; without one there is nothing to measure.
const fs::path& scratch_folder(const test_support::TempFolder& scratch) {
  if (scratch.path().empty()) std::abort();
  return scratch.path();
}

// Smooth gradients with a little grain, like a photo: neither trivially compressible nor
// noise.
bool write_photo(const fs::path& path, uint32_t width, uint32_t height) {
  std::vector<uint8_t> row(static_cast<std::size_t>(width) * 3);
  png_out::PngLayout layout;
  layout.width = width;
  layout.height = height;
  layout.colour_type = png_out::ColourType::Rgb;
  uint32_t seed = 1;
  return png_out::write_png_file(
      path, layout,
      [&](uint32_t y) {
        for (uint32_t x = 0; x < width; ++x) {
          seed = seed * 1664525u + 1013904223u;
          const unsigned grain = seed >> 29;
          row[x * 3] = static_cast<uint8_t>((x * 255 / width + grain) & 0xFF);
          row[x * 3 + 1] = static_cast<uint8_t>((y * 255 / height + grain) & 0xFF);
          row[x * 3 + 2] =
              static_cast<uint8_t>(((x + y) * 127 / (width + height) + 64 + grain) & 0xFF);
        }
        return row.data();
      },
      false);
}

void BM_ExportPicture(benchmark::State& state) {
  const test_support::TempFolder scratch("daubster-bench");
  const fs::path& folder = scratch_folder(scratch);
  picture_png::CanvasPixels pixels(static_cast<std::size_t>(picture_png::CANVAS_WIDTH) *
                                   picture_png::CANVAS_HEIGHT);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<uint8_t>((i / 7 + i / 2000) % 16);
  const std::vector<std::byte> picture = picture_png::picture_bytes(pixels);
  std::ofstream(folder / "`PIC", std::ios::binary)
      .write(reinterpret_cast<const char*>(picture.data()),
             static_cast<std::streamsize>(picture.size()));
  for (auto _ : state) {
    if (picture_png::export_picture(folder / "`PIC", folder / "out.png")) std::abort();
    state.PauseTiming();
    fs::remove(folder / "out.png");
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ExportPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: the colours diffused (import --dither) rather than the nearest.
void BM_ImportPhoto4000x3000(benchmark::State& state) {
  const test_support::TempFolder scratch("daubster-bench");
  const fs::path& folder = scratch_folder(scratch);
  if (!write_photo(folder / "photo.png", 4000, 3000)) std::abort();
  const auto colouring =
      state.range(0) != 0 ? picture_png::Colouring::Dithered : picture_png::Colouring::Nearest;
  for (auto _ : state) {
    if (picture_png::import_picture(folder / "photo.png", folder / "`PHOTO", colouring))
      std::abort();
    state.PauseTiming();
    fs::remove(folder / "`PHOTO");
    state.ResumeTiming();
  }
  state.counters["png_bytes"] = static_cast<double>(fs::file_size(folder / "photo.png"));
}
BENCHMARK(BM_ImportPhoto4000x3000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
