// Any PNG into the canvas: libpng expands every kind (palette, grey, 16-bit, alpha) to 8-bit
// RGBA rows, which the canvas fitter takes one at a time.
#include <png.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/in_quotes.h"
#include "host/picture_png/canvas_fit.h"
#include "host/picture_png/picture_png.h"

namespace picture_png {

using common::in_quotes;

namespace {

// The rows libpng hands over: one at a time, or the whole image when it is interlaced.
struct Rows {
  CanvasFitter fitter;
  std::vector<png_byte> row;
  std::vector<png_byte> image;
  std::vector<png_bytep> image_rows;

  void begin(uint32_t width, uint32_t height, bool whole) {
    fitter.begin(width, height);
    row.assign(static_cast<std::size_t>(width) * 4, 0);
    if (whole) {
      image.assign(static_cast<std::size_t>(width) * height * 4, 0);
      image_rows.resize(height);
      for (uint32_t y = 0; y < height; ++y)
        image_rows[y] = image.data() + static_cast<std::size_t>(y) * width * 4;
    }
  }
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

// libpng reports errors by longjmp, so nothing here has a destructor; the rows' storage
// belongs to the caller.
void decode(std::FILE* file, Rows& rows, ReadState& state) {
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
  rows.begin(state.width, state.height, passes > 1);
  if (passes > 1) {
    png_read_image(png, rows.image_rows.data());
    for (uint32_t y = 0; y < state.height; ++y) rows.fitter.add_row(y, rows.image_rows[y]);
  } else {
    for (uint32_t y = 0; y < state.height; ++y) {
      png_read_row(png, rows.row.data(), nullptr);
      rows.fitter.add_row(y, rows.row.data());
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
}

}  // namespace

Problem read_png_canvas(const std::filesystem::path& path, CanvasPixels& pixels,
                        Colouring colouring) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr)
    return "cannot read " + in_quotes(path.string()) + ": " + std::strerror(errno);
  std::array<png_byte, 8> signature{};
  const bool is_png = std::fread(signature.data(), 1, signature.size(), file) == signature.size() &&
                      png_sig_cmp(signature.data(), 0, signature.size()) == 0;
  if (!is_png) {
    std::fclose(file);
    return in_quotes(path.string()) + " is not a PNG file";
  }
  Rows rows;
  ReadState state;
  decode(file, rows, state);
  std::fclose(file);
  switch (state.outcome) {
    case ReadState::Read:
      rows.fitter.finish(pixels, colouring);
      return std::nullopt;
    case ReadState::TooLarge:
      return in_quotes(path.string()) + " is " + std::to_string(state.width) + " x " +
             std::to_string(state.height) + " pixels, more than can be imported (at most " +
             std::to_string(MAX_PNG_SIDE) + " a side and " +
             std::to_string(MAX_PNG_PIXELS / 1'000'000) + " million pixels, " +
             std::to_string(MAX_INTERLACED_PIXELS / 1'000'000) + " million if interlaced)";
    case ReadState::Damaged:
      break;
  }
  return in_quotes(path.string()) + " is damaged or cut short (" + state.message + ")";
}

}  // namespace picture_png
