// Any PNG into the canvas: libpng expands every kind (palette, grey, 16-bit, alpha) to 8-bit
// RGBA rows, which are taken one at a time and added into the canvas pixels they fall in, so a
// large photo needs memory for one row, not for the whole image.
#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/picture_png/picture_png.h"
#include "machine/machine.h"

namespace picture_png {
namespace {

std::string quoted(const std::filesystem::path& path) {
  std::string out = "'";
  out += path.string();
  out += '\'';
  return out;
}

// Where the picture lands: the largest rectangle of the image's proportions that fits the
// canvas, centred.
struct Fit {
  int width = CANVAS_WIDTH;
  int height = CANVAS_HEIGHT;
  int left = 0;
  int top = 0;
};

Fit fit_into_canvas(uint32_t width, uint32_t height) {
  Fit fit;
  const uint64_t w = width;
  const uint64_t h = height;
  if (w * CANVAS_HEIGHT >= h * CANVAS_WIDTH) {  // as wide as the canvas, or wider
    fit.height = static_cast<int>(std::max<uint64_t>(1, (h * CANVAS_WIDTH * 2 + w) / (2 * w)));
  } else {
    fit.width = static_cast<int>(std::max<uint64_t>(1, (w * CANVAS_HEIGHT * 2 + h) / (2 * h)));
  }
  fit.left = (CANVAS_WIDTH - fit.width) / 2;
  fit.top = (CANVAS_HEIGHT - fit.height) / 2;
  return fit;
}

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

// Sums the (alpha-weighted) colour of the source pixels under each canvas pixel.
class Shrinker {
 public:
  void begin(uint32_t width, uint32_t height, bool whole) {
    fit_ = fit_into_canvas(width, height);
    spans(width, fit_.width, column_low_, column_high_);
    spans(height, fit_.height, row_low_, row_high_);
    sums_.assign(static_cast<std::size_t>(fit_.width) * static_cast<std::size_t>(fit_.height) * 3,
                 0);
    row_sums_.assign(static_cast<std::size_t>(fit_.width) * 3, 0);
    row_.assign(static_cast<std::size_t>(width) * 4, 0);
    if (whole) {
      image_.assign(static_cast<std::size_t>(width) * height * 4, 0);
      image_rows_.resize(height);
      for (uint32_t y = 0; y < height; ++y)
        image_rows_[y] = image_.data() + static_cast<std::size_t>(y) * width * 4;
    }
    first_row_ = 0;
  }
  png_bytep row() { return row_.data(); }
  png_bytepp image_rows() { return image_rows_.data(); }

  void add_row(uint32_t y, const png_byte* rgba) {
    for (int tx = 0; tx < fit_.width; ++tx) {
      uint64_t r = 0, g = 0, b = 0;
      const auto column = static_cast<std::size_t>(tx);
      for (uint32_t x = column_low_[column]; x < column_high_[column]; ++x) {
        const png_byte* p = rgba + static_cast<std::size_t>(x) * 4;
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
  void add_image() {
    for (uint32_t y = 0; y < image_rows_.size(); ++y) add_row(y, image_rows_[y]);
  }

  void finish(CanvasPixels& pixels) const {
    pixels.assign(static_cast<std::size_t>(CANVAS_WIDTH) * CANVAS_HEIGHT, 0);
    for (int ty = 0; ty < fit_.height; ++ty) {
      const auto row = static_cast<std::size_t>(ty);
      const uint64_t rows = row_high_[row] - row_low_[row];
      for (int tx = 0; tx < fit_.width; ++tx) {
        const auto column = static_cast<std::size_t>(tx);
        const uint64_t weight = rows * (column_high_[column] - column_low_[column]) * 255;
        const uint64_t* sum =
            sums_.data() + (row * static_cast<std::size_t>(fit_.width) + column) * 3;
        auto mean = [&](uint64_t s) { return static_cast<uint8_t>((s + weight / 2) / weight); };
        pixels[static_cast<std::size_t>(fit_.top + ty) * CANVAS_WIDTH +
               static_cast<std::size_t>(fit_.left + tx)] =
            nearest_colour(mean(sum[0]), mean(sum[1]), mean(sum[2]));
      }
    }
  }

 private:
  Fit fit_;
  std::vector<uint32_t> column_low_, column_high_, row_low_, row_high_;
  std::vector<uint64_t> sums_;      // per canvas pixel of the fit: red, green, blue
  std::vector<uint64_t> row_sums_;  // the same for one source row
  std::vector<png_byte> row_;
  std::vector<png_byte> image_;  // interlaced images only
  std::vector<png_bytep> image_rows_;
  std::size_t first_row_ = 0;
};

// What libpng's error handler leaves for us: plain data, since it is reached by longjmp.
struct ReadState {
  enum Outcome { Read, TooLarge, Damaged };
  Outcome outcome = Read;
  uint32_t width = 0;
  uint32_t height = 0;
  char message[160] = {};
};

void on_error(png_structp png, png_const_charp message) {
  auto* state = static_cast<ReadState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}  // a benign oddity is not worth a line

// libpng reports errors by longjmp, so nothing here has a destructor; the shrinker's
// storage belongs to the caller.
void decode(std::FILE* file, Shrinker& shrinker, ReadState& state) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &state, on_error, on_warning);
  if (png == nullptr) {
    state.outcome = ReadState::Damaged;
    return;
  }
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    state.outcome = ReadState::Damaged;
    return;
  }
  png_init_io(png, file);
  png_set_sig_bytes(png, 8);
  // Sizes are judged below, with a line that says what is too large.
  png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
  png_read_info(png, info);
  state.width = png_get_image_width(png, info);
  state.height = png_get_image_height(png, info);
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  const uint64_t pixels = uint64_t{state.width} * state.height;
  if (state.width > MAX_PNG_SIDE || state.height > MAX_PNG_SIDE || pixels > MAX_PNG_PIXELS ||
      (interlaced && pixels > MAX_INTERLACED_PIXELS)) {
    png_destroy_read_struct(&png, &info, nullptr);
    state.outcome = ReadState::TooLarge;
    return;
  }
  const png_byte colour_type = png_get_color_type(png, info);
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  if ((colour_type & PNG_COLOR_MASK_ALPHA) == 0 && png_get_valid(png, info, PNG_INFO_tRNS) == 0)
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  const int passes = png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t{state.width} * 4)
    png_error(png, "unexpected row layout");
  shrinker.begin(state.width, state.height, passes > 1);
  if (passes > 1) {
    png_read_image(png, shrinker.image_rows());
    shrinker.add_image();
  } else {
    for (uint32_t y = 0; y < state.height; ++y) {
      png_read_row(png, shrinker.row(), nullptr);
      shrinker.add_row(y, shrinker.row());
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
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

Problem read_png_canvas(const std::filesystem::path& path, CanvasPixels& pixels) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return "cannot read " + quoted(path) + ": " + std::strerror(errno);
  std::array<png_byte, 8> signature{};
  const bool is_png = std::fread(signature.data(), 1, signature.size(), file) == signature.size() &&
                      png_sig_cmp(signature.data(), 0, signature.size()) == 0;
  if (!is_png) {
    std::fclose(file);
    return quoted(path) + " is not a PNG file";
  }
  Shrinker shrinker;
  ReadState state;
  decode(file, shrinker, state);
  std::fclose(file);
  switch (state.outcome) {
    case ReadState::Read:
      shrinker.finish(pixels);
      return std::nullopt;
    case ReadState::TooLarge:
      return quoted(path) + " is " + std::to_string(state.width) + " x " +
             std::to_string(state.height) + " pixels, more than can be imported (at most " +
             std::to_string(MAX_PNG_SIDE) + " a side and " +
             std::to_string(MAX_PNG_PIXELS / 1'000'000) + " million pixels, " +
             std::to_string(MAX_INTERLACED_PIXELS / 1'000'000) + " million if interlaced)";
    case ReadState::Damaged:
      break;
  }
  return quoted(path) + " is damaged or cut short (" + state.message + ")";
}

}  // namespace picture_png
