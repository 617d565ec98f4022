// The page renderer: follows the head and the paper through the stream and puts a round dot
// of ink wherever a pin fires. The eight pins of a column are 1/72 inch apart, bit 7 the top
// one; a column's width across is set by the bit-image command that carries it.
#include "host/printer/page.h"

#include <algorithm>
#include <array>

#include "host/printer/escp_reader.h"

namespace printer {
namespace {

constexpr int HEAD_UNITS_PER_INCH = 720;  // across, fine enough for every density
constexpr int PIN_PITCH_216 = 3;          // 1/72 inch
constexpr int DEFAULT_LINE_SPACING = 36;  // 1/6 inch
constexpr int CHARACTER_WIDTH = 72;       // a pica character, 1/10 inch

// Offsets of a round dot's pixels from its centre.
struct Offset {
  int dx, dy;
};
constexpr auto DOT_SHAPE = [] {
  std::array<Offset, 21> shape{};
  std::size_t n = 0;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx)
      if ((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= 3) shape[n++] = {dx, dy};
  return shape;
}();
static_assert(DOT_DIAMETER == 5, "DOT_SHAPE is drawn for a dot five pixels across");

void put_dot(Page& page, int cx, int cy) {
  if (cx >= 2 && cy >= 2 && cx < page.width - 2 && cy < page.height - 2) {
    uint8_t* centre = page.ink.data() + static_cast<std::size_t>(cy) * page.width + cx;
    for (const Offset o : DOT_SHAPE) centre[o.dy * page.width + o.dx] = 1;
    return;
  }
  for (const Offset o : DOT_SHAPE) {
    const int x = cx + o.dx, y = cy + o.dy;
    if (x >= 0 && y >= 0 && x < page.width && y < page.height)
      page.ink[static_cast<std::size_t>(y) * page.width + x] = 1;
  }
}

}  // namespace

Page render_page(std::span<const uint8_t> stream, const Paper& paper) {
  Page page{paper.width, paper.height,
            std::vector<uint8_t>(static_cast<std::size_t>(paper.width) *
                                 static_cast<std::size_t>(paper.height))};
  EscpReader reader;
  long across = 0;  // 1/720 inch from the first column
  long down = 0;    // 1/216 inch from the top line
  int line_spacing = DEFAULT_LINE_SPACING;
  int column_width = HEAD_UNITS_PER_INCH / 60;
  for (const uint8_t byte : stream) {
    const Event e = reader.feed(byte);
    switch (e.kind) {
      case Event::Kind::None:
        break;
      case Event::Kind::Reset:
        across = 0;
        line_spacing = DEFAULT_LINE_SPACING;
        break;
      case Event::Kind::LineSpacing:
        line_spacing = e.value;
        break;
      case Event::Kind::Feed:
        down += e.value;
        break;
      case Event::Kind::ImageStart:
        column_width = HEAD_UNITS_PER_INCH / e.value;
        break;
      case Event::Kind::ImageColumn: {
        const int x = dot_centre_x(across);
        for (int pin = 0; pin < 8; ++pin) {
          if ((e.value & (0x80 >> pin)) != 0)
            put_dot(page, x, dot_centre_y(down + pin * PIN_PITCH_216));
        }
        across += column_width;
        break;
      }
      case Event::Kind::HeadAbsolute:
        across = static_cast<long>(e.value) * (HEAD_UNITS_PER_INCH / 60);
        break;
      case Event::Kind::HeadRelative:
        across = std::max(0L, across + static_cast<long>(e.value) * (HEAD_UNITS_PER_INCH / 120));
        break;
      case Event::Kind::CarriageReturn:
        across = 0;
        break;
      case Event::Kind::LineFeed:
        across = 0;
        down += line_spacing;
        break;
      case Event::Kind::FormFeed:
        return page;
      case Event::Kind::Character:
        across += CHARACTER_WIDTH;
        break;
    }
  }
  return page;
}

}  // namespace printer
