// Fuzz target: any bytes as a PNG to import. The importer answers with the canvas or one line
// saying what is wrong; it must not crash, trip the sanitizers or give a canvas of the wrong
// size or with colours outside the 16.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/picture_png/picture_png.h"

namespace {

const std::filesystem::path& png_file() {
  static const std::filesystem::path file = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "daubster-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return std::filesystem::path(pattern) / "in.png";
  }();
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::ofstream(png_file(), std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  picture_png::CanvasPixels pixels;
  if (!picture_png::read_png_canvas(png_file(), pixels)) {
    if (pixels.size() !=
        static_cast<std::size_t>(picture_png::CANVAS_WIDTH * picture_png::CANVAS_HEIGHT))
      abort();
    for (const uint8_t p : pixels)
      if (p > 15) abort();
  }
  return 0;
}
