// Fitting any image into the canvas and mapping it to the 16 colours (see canvas_fit.h); no
// decoder here, so every build can use it.
#include "host/picture_png/canvas_fit.h"

#include <algorithm>
#include <array>

#include "machine/machine.h"

namespace picture_png {
namespace {

// The source span [low, high) each of count canvas pixels covers along one side of length
// size: a partition of the side when shrinking, one source pixel each when enlarging.
void spans(uint32_t size, int count, std::vector<uint32_t>& low, std::vector<uint32_t>& high) {
  low.resize(static_cast<std::size_t>(count));
  high.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const auto lo = static_cast<uint32_t>(uint64_t{size} * static_cast<uint64_t>(i) /
                                          static_cast<uint64_t>(count));
    const auto hi = static_cast<uint32_t>(uint64_t{size} * static_cast<uint64_t>(i + 1) /
                                          static_cast<uint64_t>(count));
    low[static_cast<std::size_t>(i)] = lo;
    high[static_cast<std::size_t>(i)] = std::max(hi, lo + 1);
  }
}

struct Rgb {
  int r, g, b;
};

std::array<Rgb, 16> standard_rgb() {
  std::array<Rgb, 16> rgb{};
  for (std::size_t i = 0; i < rgb.size(); ++i) {
    const uint32_t c = machine::HARDWARE_COLOURS[i];
    rgb[i] = Rgb{static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF),
                 static_cast<int>(c & 0xFF)};
  }
  return rgb;
}

}  // namespace

void CanvasFitter::begin(uint32_t width, uint32_t height) {
  fit_ = Fit{};
  const uint64_t w = width;
  const uint64_t h = height;
  if (w * CANVAS_HEIGHT >= h * CANVAS_WIDTH) {  // as wide as the canvas, or wider
    fit_.height = static_cast<int>(std::max<uint64_t>(1, (h * CANVAS_WIDTH * 2 + w) / (2 * w)));
  } else {
    fit_.width = static_cast<int>(std::max<uint64_t>(1, (w * CANVAS_HEIGHT * 2 + h) / (2 * h)));
  }
  fit_.left = (CANVAS_WIDTH - fit_.width) / 2;
  fit_.top = (CANVAS_HEIGHT - fit_.height) / 2;
  spans(width, fit_.width, column_low_, column_high_);
  spans(height, fit_.height, row_low_, row_high_);
  sums_.assign(static_cast<std::size_t>(fit_.width) * static_cast<std::size_t>(fit_.height) * 3, 0);
  row_sums_.assign(static_cast<std::size_t>(fit_.width) * 3, 0);
  first_row_ = 0;
}

void CanvasFitter::add_row(uint32_t y, const uint8_t* rgba) {
  for (int tx = 0; tx < fit_.width; ++tx) {
    uint64_t r = 0, g = 0, b = 0;
    const auto column = static_cast<std::size_t>(tx);
    for (uint32_t x = column_low_[column]; x < column_high_[column]; ++x) {
      const uint8_t* p = rgba + static_cast<std::size_t>(x) * 4;
      // Laid over colour 0 (black): each colour counts by its opacity.
      r += uint64_t{p[0]} * p[3];
      g += uint64_t{p[1]} * p[3];
      b += uint64_t{p[2]} * p[3];
    }
    row_sums_[column * 3] = r;
    row_sums_[column * 3 + 1] = g;
    row_sums_[column * 3 + 2] = b;
  }
  // The canvas rows this source row falls in: one when shrinking, several when enlarging.
  while (first_row_ < row_high_.size() && row_high_[first_row_] <= y) ++first_row_;
  for (std::size_t ty = first_row_; ty < row_low_.size() && row_low_[ty] <= y; ++ty) {
    uint64_t* sums = sums_.data() + ty * static_cast<std::size_t>(fit_.width) * 3;
    for (std::size_t i = 0; i < row_sums_.size(); ++i) sums[i] += row_sums_[i];
  }
}

void CanvasFitter::finish(CanvasPixels& pixels, Colouring colouring) const {
  const auto width = static_cast<std::size_t>(fit_.width);
  std::vector<uint8_t> means(width * static_cast<std::size_t>(fit_.height) * 3);
  for (std::size_t row = 0; row < static_cast<std::size_t>(fit_.height); ++row) {
    const uint64_t rows = row_high_[row] - row_low_[row];
    for (std::size_t column = 0; column < width; ++column) {
      const uint64_t weight = rows * (column_high_[column] - column_low_[column]) * 255;
      const std::size_t at = (row * width + column) * 3;
      for (std::size_t c = 0; c < 3; ++c)
        means[at + c] = static_cast<uint8_t>((sums_[at + c] + weight / 2) / weight);
    }
  }
  std::vector<uint8_t> indices;
  if (colouring == Colouring::Dithered) {
    indices = dither_colours(means, fit_.width, fit_.height);
  } else {
    indices.resize(means.size() / 3);
    for (std::size_t i = 0; i < indices.size(); ++i)
      indices[i] = nearest_colour(means[i * 3], means[i * 3 + 1], means[i * 3 + 2]);
  }
  pixels.assign(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 0);
  for (std::size_t row = 0; row < static_cast<std::size_t>(fit_.height); ++row)
    std::copy_n(indices.begin() + static_cast<std::ptrdiff_t>(row * width), width,
                pixels.begin() + static_cast<std::ptrdiff_t>(
                                     (static_cast<std::size_t>(fit_.top) + row) * CANVAS_WIDTH +
                                     static_cast<std::size_t>(fit_.left)));
}

// The distance is the "red mean" weighted Euclidean one: squared differences weighted
// (2 + r/256, 4, 2 + (255 - r)/256) by the mean red r of the two colours. It follows the eye
// far better than plain RGB distance (greens count most, reds more in reddish colours) at the
// cost of a few integer operations.
uint8_t nearest_colour(uint8_t r, uint8_t g, uint8_t b) {
  static const std::array<Rgb, 16> colours = standard_rgb();
  uint8_t best = 0;
  long best_distance = -1;
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = colours[i];
    const long mean_red = (c.r + r) / 2;
    const long dr = c.r - r, dg = c.g - g, db = c.b - b;
    const long distance =
        ((512 + mean_red) * dr * dr >> 8) + 4 * dg * dg + ((767 - mean_red) * db * db >> 8);
    if (best_distance < 0 || distance < best_distance) {
      best_distance = distance;
      best = static_cast<uint8_t>(i);
    }
  }
  return best;
}

}  // namespace picture_png
