// A printed page: the printer's byte stream rendered as ink dots on a sheet of paper, and
// written out as a PNG a parent can print on any printer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

#include "host/printer/paper.h"

namespace printer {

// The page is drawn at 360 pixels to the inch: every dot pitch of the head (1/60, 1/72, 1/80,
// 1/90, 1/120 and 1/144 inch) is a whole number of pixels, and 1/240 inch falls within one.
inline constexpr int PAGE_PIXELS_PER_INCH = 360;
// The sheet when none is chosen: US Letter, 8.5 by 11 inches.
inline constexpr int PAGE_WIDTH = LETTER.width;
inline constexpr int PAGE_HEIGHT = LETTER.height;
// Where the head's first column and the top pin's first line fall on the sheet.
inline constexpr int PAGE_LEFT_MARGIN = 90;  // 1/4 inch
inline constexpr int PAGE_TOP_MARGIN = 180;  // 1/2 inch
// A pin's dot, about 1/72 inch across, so the dots of neighbouring pins just touch.
inline constexpr int DOT_DIAMETER = 5;

struct Page {
  int width = PAGE_WIDTH;
  int height = PAGE_HEIGHT;
  std::vector<uint8_t> ink =
      std::vector<uint8_t>(std::size_t{PAGE_WIDTH} * PAGE_HEIGHT);  // 1 = ink, top row first

  bool inked(int x, int y) const {
    return x >= 0 && y >= 0 && x < width && y < height &&
           ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)] != 0;
  }
};

// Renders a stream as the printer would print it on the paper, up to its form feed or as far
// as it goes. The dots lie where the stream puts them, from the sheet's top left corner,
// whatever its size.
Page render_page(std::span<const uint8_t> stream, const Paper& paper = LETTER);

// The centre of a dot on the page: the head's position across in 1/720 inch from its first
// column, the pin's line down in 1/216 inch from the top line.
inline int dot_centre_x(long across_720) {
  return PAGE_LEFT_MARGIN + static_cast<int>(across_720 * PAGE_PIXELS_PER_INCH / 720);
}
inline int dot_centre_y(long down_216) {
  return PAGE_TOP_MARGIN + static_cast<int>((down_216 * PAGE_PIXELS_PER_INCH + 108) / 216);
}

// A black-and-white PNG of the page that records its size in inches, so it prints at the
// size it was. Returns false when the file cannot be written (and leaves no part of it).
bool write_page_png(const std::filesystem::path& path, const Page& page);

}  // namespace printer
