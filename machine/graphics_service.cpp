// The graphics firmware: parameter blocks in, typed calls on the graphics device out.
//
// Each function takes a block of 16-bit words. Attribute blocks, point lists, strings, fonts
// and image buffers are reached through far addresses in the block, resolved through far
// memory and read word by word, so a bad address or a short region is noticed before
// anything is drawn: a call whose block is too short or whose data is not all there does
// nothing. Results (a pixel, the screen colour, the scan position) go back into the block.
// One table (graphics_service.h) names each function's words, whether it draws, and its code;
// the dispatch checks the size before the code runs and gives it exactly those words.
#include "machine/graphics_service.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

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

}  // namespace

// The code of each function, given exactly the words of its block that the table names.
struct GraphicsService {
  using Block = std::span<uint16_t>;

  static void open(Machine& m, Block) { m.graphics_.open(); }
  static void close(Machine& m, Block) { m.graphics_.close(); }

  static void draw_markers(Machine& m, Block block) {
    // MarkerAttributes word 3 is the colour; the marker kind words ask for a single dot.
    const auto attributes = read_words<4>(m.memory_, far_at(block, 0));
    if (!attributes) return;
    const PointList points(m.memory_, far_at(block, 2), block[4]);
    for (const Point& p : points.view()) m.graphics_.draw_marker((*attributes)[3], p);
  }

  static void draw_polyline(Machine& m, Block block) {
    const auto attributes = read_words<3>(m.memory_, far_at(block, 0));
    const PointList points(m.memory_, far_at(block, 2), block[4]);
    if (!attributes || points.empty()) return;
    m.graphics_.draw_polyline(line_paint(*attributes), points.view());
  }

  static void fill_polygon(Machine& m, Block block) {
    const auto attributes = read_words<3>(m.memory_, far_at(block, 0));
    const PointList points(m.memory_, far_at(block, 2), block[4]);
    if (!attributes || points.empty()) return;
    m.graphics_.fill_polygon(fill_paint(*attributes), points.view());
  }

  static void flood_fill(Machine& m, Block block) {
    const auto attributes = read_words<3>(m.memory_, far_at(block, 0));
    if (!attributes) return;
    m.graphics_.flood_fill(fill_paint(*attributes),
                           Point{signed_word(block[2]), signed_word(block[3])});
  }

  static void draw_text(Machine& m, Block block) {
    // TextAttributes: 0; vertical scale; horizontal scale; colour; font selector; far font.
    const auto attributes = read_words<7>(m.memory_, far_at(block, 0));
    if (!attributes) return;
    const auto& a = *attributes;
    TextStyle style{a[3], a[2], a[1], a[4], {}};
    if (style.font_selector == PROGRAM_FONT) {
      style.font = m.memory_.readable_from(FarAddress{a[5], a[6]});
      if (style.font.empty()) return;
    }
    std::span<const uint8_t> text = as_characters(m.memory_.readable_from(far_at(block, 2)));
    const int16_t length = signed_word(block[6]);
    if (length < 0) {
      // Up to the zero byte, and never past the region when there is none.
      const auto end = std::find(text.begin(), text.end(), uint8_t{0});
      text = text.first(static_cast<std::size_t>(end - text.begin()));
    } else {
      text = text.first(std::min<std::size_t>(static_cast<std::size_t>(length), text.size()));
    }
    if (text.empty()) return;
    m.graphics_.draw_text(style, text, Point{signed_word(block[4]), signed_word(block[5])});
  }

  static void set_clip_rectangle(Machine& m, Block block) {
    // Word 0 is always 1; the rectangle follows.
    m.graphics_.set_clip_rectangle(signed_word(block[1]), signed_word(block[2]),
                                   signed_word(block[3]), signed_word(block[4]));
  }
  static void set_clipping(Machine& m, Block block) { m.graphics_.set_clipping(block[0] != 0); }
  static void set_palette_entry(Machine& m, Block block) {
    m.graphics_.set_palette_entry(block[0], block[1]);
  }

  static void define_pattern(Machine& m, Block block) {
    // The four words are the pattern table's row words; their bytes in memory order.
    std::array<std::byte, 8> bytes{};
    for (std::size_t i = 0; i < 4; ++i) write_word(bytes, 2 * i, block[1 + i]);
    m.graphics_.define_pattern(block[0], bytes);
  }

  static void read_pixel(Machine& m, Block block) {
    block[2] = m.graphics_.read_pixel(signed_word(block[0]), signed_word(block[1]));
  }

  static void overlay_image(Machine& m, Block block) {
    const std::span<const std::byte> buffer = m.memory_.readable_from(far_at(block, 0));
    if (buffer.empty()) return;
    m.graphics_.overlay_image(buffer, signed_word(block[2]), signed_word(block[3]), block[5]);
  }

  static void copy_rectangle(Machine& m, Block block) {
    m.graphics_.copy_rectangle(signed_word(block[0]), signed_word(block[1]), signed_word(block[2]),
                               signed_word(block[3]), signed_word(block[4]), signed_word(block[5]),
                               block[7]);
  }

  static void save_image(Machine& m, Block block) {
    const std::span<std::byte> buffer = m.memory_.writable_from(far_at(block, 0));
    if (buffer.empty()) return;
    m.graphics_.save_image(buffer, signed_word(block[2]), signed_word(block[3]),
                           signed_word(block[4]), signed_word(block[5]));
  }

  static void restore_image(Machine& m, Block block) {
    const std::span<std::byte> buffer = m.memory_.writable_from(far_at(block, 0));
    if (buffer.empty()) return;
    m.graphics_.restore_image(buffer, signed_word(block[2]), signed_word(block[3]));
  }

  static void set_screen_colour(Machine& m, Block block) {
    m.graphics_.set_screen_colour(block[0]);
  }
  static void get_screen_colour(Machine& m, Block block) { block[0] = m.graphics_.screen_colour(); }

  static void draw_circle(Machine& m, Block block) {
    // CircleAttributes word 0: 0 outline, 1 solid disc, 2 disc filled with the pattern.
    const auto attributes = read_words<3>(m.memory_, far_at(block, 0));
    if (!attributes) return;
    const auto& a = *attributes;
    const Paint paint = a[0] == 2 ? pattern(a[1]) : solid(a[2]);
    m.graphics_.draw_circle(paint, a[0] != 0, Point{signed_word(block[2]), signed_word(block[3])},
                            signed_word(block[4]));
  }

  static void draw_ellipse(Machine& m, Block block) {
    const auto attributes = read_words<3>(m.memory_, far_at(block, 0));
    if (!attributes) return;
    m.graphics_.draw_ellipse(line_paint(*attributes),
                             Point{signed_word(block[2]), signed_word(block[3])},
                             signed_word(block[5]), signed_word(block[6]));
  }

  static void read_scan_position(Machine& m, Block block) {
    block[0] = m.clock_.scan_position_wait();
  }
};

namespace {

using namespace graphics_functions;
using S = GraphicsService;

// {function, words, draws, handler}, in number order.
constexpr GraphicsFunctionEntry FUNCTIONS[] = {
    {OPEN, 0, false, S::open},
    {CLOSE, 0, false, S::close},
    {DRAW_MARKERS, 5, true, S::draw_markers},
    {DRAW_POLYLINE, 5, true, S::draw_polyline},
    {FILL_POLYGON, 5, true, S::fill_polygon},
    {FLOOD_FILL, 4, true, S::flood_fill},
    {DRAW_TEXT, 7, true, S::draw_text},
    {SET_CLIP_RECTANGLE, 5, false, S::set_clip_rectangle},
    {SET_CLIPPING, 1, false, S::set_clipping},
    {SET_PALETTE_ENTRY, 2, false, S::set_palette_entry},
    {DEFINE_PATTERN, 5, false, S::define_pattern},
    {READ_PIXEL, 3, false, S::read_pixel},
    {OVERLAY_IMAGE, 6, true, S::overlay_image},
    {COPY_RECTANGLE, 8, true, S::copy_rectangle},
    {SAVE_IMAGE, 6, false, S::save_image},
    {RESTORE_IMAGE, 4, true, S::restore_image},
    {SET_SCREEN_COLOUR, 1, false, S::set_screen_colour},
    {GET_SCREEN_COLOUR, 1, false, S::get_screen_colour},
    {DRAW_CIRCLE, 7, true, S::draw_circle},
    {DRAW_ELLIPSE, 7, true, S::draw_ellipse},
    {READ_SCAN_POSITION, 1, false, S::read_scan_position},
};

// Each function once, in rising order (a plain loop: the web build's library has no ranges
// adjacent_find).
constexpr bool in_rising_order() {
  for (std::size_t i = 1; i < std::size(FUNCTIONS); ++i)
    if (FUNCTIONS[i - 1].function >= FUNCTIONS[i].function) return false;
  return true;
}
static_assert(in_rising_order());

// The table by function number, for a lookup without a search.
constexpr auto BY_NUMBER = [] {
  std::array<const GraphicsFunctionEntry*, FUNCTIONS[std::size(FUNCTIONS) - 1].function + 1>
      by_number{};
  for (const GraphicsFunctionEntry& f : FUNCTIONS) by_number[f.function] = &f;
  return by_number;
}();

}  // namespace

std::span<const GraphicsFunctionEntry> graphics_function_table() {
  return FUNCTIONS;
}

void Machine::graphics_call(uint16_t function, std::span<uint16_t> block) {
  const GraphicsFunctionEntry* f = function < BY_NUMBER.size() ? BY_NUMBER[function] : nullptr;
  if (f == nullptr || block.size() < f->words) return;
  if (f->draws) clock_.scan_moves_on_before_drawing();
  f->handler(*this, block.first(f->words));
}

}  // namespace machine
