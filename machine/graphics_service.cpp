// The graphics firmware: parameter blocks in, typed calls on the graphics device out.
//
// Each function takes a block of 16-bit words. Attribute blocks, point lists, strings, fonts
// and image buffers are reached through far addresses in the block, resolved through far
// memory and read word by word, so a bad address or a short region is noticed before
// anything is drawn: a call whose block is too short or whose data is not all there does
// nothing. Results (a pixel, the screen colour, the scan position) go back into the block.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

using namespace graphics_functions;

// Words each function's block must hold.
std::size_t block_words(uint16_t function) {
  switch (function) {
    case DRAW_MARKERS:
    case DRAW_POLYLINE:
    case FILL_POLYGON:
    case SET_CLIP_RECTANGLE:
    case DEFINE_PATTERN:
      return 5;
    case FLOOD_FILL:
    case RESTORE_IMAGE:
      return 4;
    case DRAW_TEXT:
    case DRAW_CIRCLE:
    case DRAW_ELLIPSE:
      return 7;
    case SET_CLIPPING:
    case SET_SCREEN_COLOUR:
    case GET_SCREEN_COLOUR:
    case READ_SCAN_POSITION:
      return 1;
    case SET_PALETTE_ENTRY:
      return 2;
    case READ_PIXEL:
      return 3;
    case OVERLAY_IMAGE:
    case SAVE_IMAGE:
      return 6;
    case COPY_RECTANGLE:
      return 8;
    default:
      return 0;
  }
}

int16_t signed_word(uint16_t word) {
  return static_cast<int16_t>(word);
}

FarAddress far_at(std::span<const uint16_t> block, std::size_t word) {
  return FarAddress{block[word], block[word + 1]};
}

// The little-endian word at `at`, for bytes whose length was checked once for the whole read.
uint16_t word_at(const std::byte* at) {
  return static_cast<uint16_t>(std::to_integer<uint16_t>(at[0]) |
                               (std::to_integer<uint16_t>(at[1]) << 8));
}

// The first `count` words of an attribute block, or nothing when they are not all mapped.
template <std::size_t N>
std::optional<std::array<uint16_t, N>> read_words(const FarMemory& memory, FarAddress address) {
  const std::span<const std::byte> bytes = memory.readable_from(address);
  if (bytes.size() < 2 * N) return std::nullopt;
  std::array<uint16_t, N> words;
  for (std::size_t i = 0; i < N; ++i) words[i] = word_at(bytes.data() + 2 * i);
  return words;
}

// A point list as the call block gives it; empty when it does not fit the memory it names.
// The program sends a handful of points a call, thousands of calls a second, so short lists
// are read into place and only a long one allocates.
class PointList {
 public:
  PointList(const FarMemory& memory, FarAddress address, uint16_t count_word) {
    const int16_t count = signed_word(count_word);
    const std::span<const std::byte> bytes = memory.readable_from(address);
    if (count <= 0 || bytes.size() < static_cast<std::size_t>(count) * 4) return;
    size_ = static_cast<std::size_t>(count);
    if (size_ > SHORT_LIST) long_list_.resize(size_);
    Point* out = data();
    // Word by word rather than a call to copy the bytes: the lists are a few points, and timing
    // shows the library call costing more than the copy.
    const std::byte* in = bytes.data();  // holds all the points: checked above
    for (std::size_t i = 0; i < size_; ++i, in += 4) {
      out[i] = Point{signed_word(word_at(in)), signed_word(word_at(in + 2))};
    }
  }
  bool empty() const { return size_ == 0; }
  std::span<const Point> view() const {
    return {size_ > SHORT_LIST ? long_list_.data() : short_list_.data(), size_};
  }

 private:
  static constexpr std::size_t SHORT_LIST = 16;
  Point* data() { return size_ > SHORT_LIST ? long_list_.data() : short_list_.data(); }
  std::array<Point, SHORT_LIST> short_list_{};
  std::vector<Point> long_list_;
  std::size_t size_ = 0;
};

Paint solid(uint16_t colour) {
  return Paint{Paint::Kind::Solid, colour, 0};
}
Paint pattern(uint16_t slot) {
  return Paint{Paint::Kind::Pattern, 0, static_cast<uint8_t>(std::min<uint16_t>(slot, 0xFF))};
}

// LineAttributes: word 0 style (1 solid colour, 0 pattern), word 1 slot, word 2 colour.
Paint line_paint(const std::array<uint16_t, 3>& a) {
  return a[0] == 0 ? pattern(a[1]) : solid(a[2]);
}
// FillAttributes and SeedFillAttributes: word 0 style (1 solid colour, 2 pattern).
Paint fill_paint(const std::array<uint16_t, 3>& a) {
  return a[0] == 2 ? pattern(a[1]) : solid(a[2]);
}

std::span<const uint8_t> as_characters(std::span<const std::byte> bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

bool draws(uint16_t function) {
  switch (function) {
    case DRAW_MARKERS:
    case DRAW_POLYLINE:
    case FILL_POLYGON:
    case FLOOD_FILL:
    case DRAW_TEXT:
    case OVERLAY_IMAGE:
    case COPY_RECTANGLE:
    case RESTORE_IMAGE:
    case DRAW_CIRCLE:
    case DRAW_ELLIPSE:
      return true;
    default:
      return false;
  }
}

}  // namespace

void Machine::graphics_call(uint16_t function, std::span<uint16_t> block) {
  if (block.size() < block_words(function)) return;
  if (draws(function)) scan_moves_on_before_drawing();
  switch (function) {
    case OPEN:
      graphics_.open();
      break;
    case CLOSE:
      graphics_.close();
      break;
    case DRAW_MARKERS: {
      // MarkerAttributes word 3 is the colour; the marker kind words ask for a single dot.
      const auto attributes = read_words<4>(memory_, far_at(block, 0));
      if (!attributes) return;
      const PointList points(memory_, far_at(block, 2), block[4]);
      for (const Point& p : points.view()) graphics_.draw_marker((*attributes)[3], p);
      break;
    }
    case DRAW_POLYLINE: {
      const auto attributes = read_words<3>(memory_, far_at(block, 0));
      const PointList points(memory_, far_at(block, 2), block[4]);
      if (!attributes || points.empty()) return;
      graphics_.draw_polyline(line_paint(*attributes), points.view());
      break;
    }
    case FILL_POLYGON: {
      const auto attributes = read_words<3>(memory_, far_at(block, 0));
      const PointList points(memory_, far_at(block, 2), block[4]);
      if (!attributes || points.empty()) return;
      graphics_.fill_polygon(fill_paint(*attributes), points.view());
      break;
    }
    case FLOOD_FILL: {
      const auto attributes = read_words<3>(memory_, far_at(block, 0));
      if (!attributes) return;
      graphics_.flood_fill(fill_paint(*attributes),
                           Point{signed_word(block[2]), signed_word(block[3])});
      break;
    }
    case DRAW_TEXT: {
      // TextAttributes: 0; vertical scale; horizontal scale; colour; font selector; far font.
      const auto attributes = read_words<7>(memory_, far_at(block, 0));
      if (!attributes) return;
      const auto& a = *attributes;
      TextStyle style{a[3], a[2], a[1], a[4], {}};
      if (style.font_selector == PROGRAM_FONT) {
        style.font = memory_.readable_from(FarAddress{a[5], a[6]});
        if (style.font.empty()) return;
      }
      std::span<const uint8_t> text = as_characters(memory_.readable_from(far_at(block, 2)));
      const int16_t length = signed_word(block[6]);
      if (length < 0) {
        // Up to the zero byte, and never past the region when there is none.
        const auto end = std::find(text.begin(), text.end(), uint8_t{0});
        text = text.first(static_cast<std::size_t>(end - text.begin()));
      } else {
        text = text.first(std::min<std::size_t>(static_cast<std::size_t>(length), text.size()));
      }
      if (text.empty()) return;
      graphics_.draw_text(style, text, Point{signed_word(block[4]), signed_word(block[5])});
      break;
    }
    case SET_CLIP_RECTANGLE:
      // Word 0 is always 1; the rectangle follows.
      graphics_.set_clip_rectangle(signed_word(block[1]), signed_word(block[2]),
                                   signed_word(block[3]), signed_word(block[4]));
      break;
    case SET_CLIPPING:
      graphics_.set_clipping(block[0] != 0);
      break;
    case SET_PALETTE_ENTRY:
      graphics_.set_palette_entry(block[0], block[1]);
      break;
    case DEFINE_PATTERN: {
      // The four words are the pattern table's row words; their bytes in memory order.
      std::array<std::byte, 8> bytes{};
      for (std::size_t i = 0; i < 4; ++i) write_word(bytes, 2 * i, block[1 + i]);
      graphics_.define_pattern(block[0], bytes);
      break;
    }
    case READ_PIXEL:
      block[2] = graphics_.read_pixel(signed_word(block[0]), signed_word(block[1]));
      break;
    case OVERLAY_IMAGE: {
      const std::span<const std::byte> buffer = memory_.readable_from(far_at(block, 0));
      if (buffer.empty()) return;
      graphics_.overlay_image(buffer, signed_word(block[2]), signed_word(block[3]), block[5]);
      break;
    }
    case COPY_RECTANGLE:
      graphics_.copy_rectangle(signed_word(block[0]), signed_word(block[1]), signed_word(block[2]),
                               signed_word(block[3]), signed_word(block[4]), signed_word(block[5]),
                               block[7]);
      break;
    case SAVE_IMAGE: {
      const std::span<std::byte> buffer = memory_.writable_from(far_at(block, 0));
      if (buffer.empty()) return;
      graphics_.save_image(buffer, signed_word(block[2]), signed_word(block[3]),
                           signed_word(block[4]), signed_word(block[5]));
      break;
    }
    case RESTORE_IMAGE: {
      const std::span<std::byte> buffer = memory_.writable_from(far_at(block, 0));
      if (buffer.empty()) return;
      graphics_.restore_image(buffer, signed_word(block[2]), signed_word(block[3]));
      break;
    }
    case SET_SCREEN_COLOUR:
      graphics_.set_screen_colour(block[0]);
      break;
    case GET_SCREEN_COLOUR:
      block[0] = graphics_.screen_colour();
      break;
    case DRAW_CIRCLE: {
      // CircleAttributes word 0: 0 outline, 1 solid disc, 2 disc filled with the pattern.
      const auto attributes = read_words<3>(memory_, far_at(block, 0));
      if (!attributes) return;
      const auto& a = *attributes;
      const Paint paint = a[0] == 2 ? pattern(a[1]) : solid(a[2]);
      graphics_.draw_circle(paint, a[0] != 0, Point{signed_word(block[2]), signed_word(block[3])},
                            signed_word(block[4]));
      break;
    }
    case DRAW_ELLIPSE: {
      const auto attributes = read_words<3>(memory_, far_at(block, 0));
      if (!attributes) return;
      graphics_.draw_ellipse(line_paint(*attributes),
                             Point{signed_word(block[2]), signed_word(block[3])},
                             signed_word(block[5]), signed_word(block[6]));
      break;
    }
    case READ_SCAN_POSITION:
      block[0] = scan_position_wait();
      break;
    default:
      break;
  }
}

}  // namespace machine
