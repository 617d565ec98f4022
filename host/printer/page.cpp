// The page renderer: follows the head and the paper through the stream and puts a round dot
// of ink wherever a pin fires. The eight pins of a column are 1/72 inch apart, bit 7 the top
// one; a column's width across is set by the bit-image command that carries it.
#include "host/printer/page.h"

#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>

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

Page render_page(std::span<const uint8_t> stream) {
  Page page;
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

namespace {

// libpng reports errors by longjmp, so everything it can jump over is plain data owned by the
// caller.
bool write_bilevel_png(std::FILE* file, png_bytepp rows, int width, int height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 1,
               PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Pixels per metre, so the page prints at its true size.
  const auto per_metre = static_cast<png_uint_32>(PAGE_PIXELS_PER_INCH * 10000 / 254);
  png_set_pHYs(png, info, per_metre, per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_page_png(const std::filesystem::path& path, const Page& page) {
  // One bit a pixel, 1 white: the paper.
  const std::size_t row_bytes = (static_cast<std::size_t>(page.width) + 7) / 8;
  std::vector<png_byte> bits(row_bytes * static_cast<std::size_t>(page.height), 0xFF);
  std::vector<png_bytep> rows(static_cast<std::size_t>(page.height));
  for (int y = 0; y < page.height; ++y) {
    png_byte* row = bits.data() + static_cast<std::size_t>(y) * row_bytes;
    rows[static_cast<std::size_t>(y)] = row;
    const uint8_t* ink = page.ink.data() + static_cast<std::size_t>(y) * page.width;
    for (int x = 0; x < page.width; ++x) {
      if (ink[x] != 0) row[x >> 3] = static_cast<png_byte>(row[x >> 3] & ~(0x80 >> (x & 7)));
    }
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = write_bilevel_png(file, rows.data(), page.width, page.height);
  const bool flushed = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
  const bool closed = std::fclose(file) == 0;
  if (!(written && flushed && closed)) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return false;
  }
  return true;
}

}  // namespace printer
