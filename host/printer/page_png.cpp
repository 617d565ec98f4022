// The page as a PNG: one bit a pixel, with its size in inches, so it prints as it was.
#include <cstdint>
#include <vector>

#include "host/png/png_write.h"
#include "host/printer/page.h"

namespace printer {

bool write_page_png(const std::filesystem::path& path, const Page& page) {
  // One bit a pixel, 1 white: the paper.
  const std::size_t row_bytes = (static_cast<std::size_t>(page.width) + 7) / 8;
  std::vector<uint8_t> bits(row_bytes * static_cast<std::size_t>(page.height), 0xFF);
  std::vector<const uint8_t*> rows(static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    uint8_t* row = bits.data() + static_cast<std::size_t>(y) * row_bytes;
    rows[static_cast<std::size_t>(y)] = row;
    const uint8_t* ink = page.ink.data() + static_cast<std::size_t>(y) * page.width;
    for (int x = 0; x < page.width; ++x) {
      if (ink[x] != 0) row[x >> 3] = static_cast<uint8_t>(row[x >> 3] & ~(0x80 >> (x & 7)));
    }
  }
  png_out::PngLayout layout;
  layout.width = static_cast<uint32_t>(page.width);
  layout.height = static_cast<uint32_t>(page.height);
  layout.bit_depth = 1;
  layout.colour_type = png_out::ColourType::Grey;
  // Pixels per metre, so the page prints at its true size.
  layout.pixels_per_metre = static_cast<uint32_t>(PAGE_PIXELS_PER_INCH * 10000 / 254);
  return png_out::write_png_file(path, layout, rows, true);
}

}  // namespace printer
