// Writes Daubster's icon as RGBA PNGs at the sizes a desktop asks for. Run at build time:
// make_icon OUTDIR writes OUTDIR/daubster-48.png, -128.png and -256.png.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/icon/icon_art.h"
#include "host/png/png_write.h"

namespace {

// Each size gets its own block of RGBA bytes from main, and write_icon passes it to the PNG writer
// as a table of row pointers into that block, so the block must stay alive and unresized until the
// write returns. The first failed write ends the run with status 1, leaving the smaller work
// already done in place.
bool write_icon(const std::filesystem::path& path, std::vector<uint8_t>& pixels, int size) {
  std::vector<const uint8_t*> rows(static_cast<std::size_t>(size));
  // At size 48 a row is 192 bytes, so row 1 starts at byte 192 and pixels must hold 9216.
  for (int y = 0; y < size; ++y)
    rows[static_cast<std::size_t>(y)] = &pixels[static_cast<std::size_t>(y * size * 4)];
  png_out::PngLayout layout;
  layout.width = static_cast<uint32_t>(size);
  layout.height = static_cast<uint32_t>(size);
  layout.colour_type = png_out::ColourType::Rgba;
  return png_out::write_png_file(path, layout, rows, false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icon OUTDIR\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code error;
  // The error is not looked at: a folder that could not be made shows as a failed write below.
  std::filesystem::create_directories(folder, error);
  for (const int size : icon::INSTALLED_SIZES) {
    std::vector<uint8_t> pixels = icon::icon_rgba(size);
    const auto path = folder / ("daubster-" + std::to_string(size) + ".png");
    if (!write_icon(path, pixels, size)) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
