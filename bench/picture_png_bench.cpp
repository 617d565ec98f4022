// Pictures as PNG: exporting a picture file (read, restore onto a screen, encode, write
// through a temporary file with fsync) and importing a 4,000 x 3,000 photo-like PNG (decode
// row by row, shrink, map to the 16 colours, write the picture file). Wall-clock figures, in
// the system's temporary folder.
#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"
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
bool write_photo(const fs::path& path, png_uint_32 width, png_uint_32 height) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  uint32_t seed = 1;
  for (png_uint_32 y = 0; y < height; ++y) {
    for (png_uint_32 x = 0; x < width; ++x) {
      seed = seed * 1664525u + 1013904223u;
      const unsigned grain = seed >> 29;
      row[x * 3] = static_cast<png_byte>((x * 255 / width + grain) & 0xFF);
      row[x * 3 + 1] = static_cast<png_byte>((y * 255 / height + grain) & 0xFF);
      row[x * 3 + 2] =
          static_cast<png_byte>(((x + y) * 127 / (width + height) + 64 + grain) & 0xFF);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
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
