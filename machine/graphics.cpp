// The graphics device: video memory of palette indices, the palette, the clip rectangle and
// the pattern slots, and the line primitives.
//
// Every drawing call builds one GraphicsPen (graphics_pen.h), traces its shape through it and
// lets it finish; the pen clips and, for exclusive-or colours, inverts each pixel once. The
// other primitives live beside this file: shapes (circles, ellipses), fills, text and images.
#include "machine/graphics.h"

#include <algorithm>
#include <cstdlib>

#include "machine/graphics_pen.h"

namespace machine {

Graphics::Graphics()
    : shape_mask_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0),
      copy_scratch_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT, 0) {
  shape_pixels_.reserve(4096);
  fill_spans_.reserve(1024);
  fill_stack_.reserve(1024);
  open();
}

void Graphics::open() {
  note_written(0, SCREEN_HEIGHT - 1);
  video_.fill(0);
  for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = static_cast<uint16_t>(i);
  clip_x0_ = 0;
  clip_y0_ = 0;
  clip_x1_ = SCREEN_WIDTH - 1;
  clip_y1_ = SCREEN_HEIGHT - 1;
  clipping_ = false;
}

void Graphics::close() {}

void Graphics::set_clip_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  clip_x0_ = std::min(x0, x1);
  clip_x1_ = std::max(x0, x1);
  clip_y0_ = std::min(y0, y1);
  clip_y1_ = std::max(y0, y1);
}

void Graphics::set_clipping(bool on) {
  clipping_ = on;
}

void Graphics::set_palette_entry(uint16_t index, uint16_t colour) {
  if (index >= palette_.size()) return;
  palette_[index] = static_cast<uint16_t>(colour & 0x0F);
}

void Graphics::define_pattern(uint16_t slot, std::span<const std::byte, 8> bytes) {
  if (slot >= PATTERN_SLOTS) return;
  for (std::size_t row = 0; row < 4; ++row) {
    const auto word = static_cast<uint16_t>(std::to_integer<unsigned>(bytes[2 * row]) |
                                            std::to_integer<unsigned>(bytes[2 * row + 1]) << 8);
    for (std::size_t column = 0; column < 4; ++column) {
      patterns_[slot][row * 4 + column] = static_cast<uint8_t>((word >> (12 - 4 * column)) & 0x0F);
    }
  }
}

uint16_t Graphics::read_pixel(int16_t x, int16_t y) const {
  if (x < 0 || x >= SCREEN_WIDTH || y < 0 || y >= SCREEN_HEIGHT) return 0;
  return pixel(x, y);
}

void Graphics::draw_marker(uint16_t colour, Point at) {
  GraphicsPen pen(*this, colour);
  pen.plot(at.x, at.y);
}

// Bresenham, both end points drawn. Off-screen stretches are traced too (the pen drops their
// pixels), so the pixels that do show are the ones the whole line would have.
void Graphics::draw_line(GraphicsPen& pen, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int step_x = x0 < x1 ? 1 : -1;
  const int step_y = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    pen.plot(x0, y0);
    if (x0 == x1 && y0 == y1) return;
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y0 += step_y;
    }
  }
}

void Graphics::draw_polyline(const Paint& paint, std::span<const Point> points) {
  GraphicsPen pen(*this, paint);
  if (!pen.draws() || points.empty()) return;
  if (points.size() == 1) pen.plot(points[0].x, points[0].y);
  for (std::size_t i = 1; i < points.size(); ++i) {
    draw_line(pen, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
  }
}

}  // namespace machine
