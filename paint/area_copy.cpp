// What a drop and the flips do to the picture: copying the area, clearing the old place of a
// move, mirroring the marked area in place.
#include <cstdint>
#include <cstdlib>

#include "paint/area.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace paint {

namespace {

// Exchanges the strip (x0, y0)-(x1, y1) with the strip of the same size whose lower-left
// corner is (x, y). An image is kept in whole words of four pixels, so putting one back is
// clipped to the strip it belongs to: the pixels past its right end stay as they were.
void swap_strips(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x, int16_t y) {
  const auto x1_there = static_cast<int16_t>(x + x1 - x0);
  const auto y1_there = static_cast<int16_t>(y + y1 - y0);
  platform::save_image(area.flip_strip, x0, y0, x1, y1);
  platform::set_clip_box(x0, y0, x1, y1);
  platform::copy_rectangle(x, y, x1_there, y1_there, x0, y0, COPY_EVERY_PIXEL);
  platform::set_clip_box(x, y, x1_there, y1_there);
  platform::restore_image(area.flip_strip, x, y);
}

// The flips run with clipping off; they clip to each strip and leave the canvas's clip box.
void begin_strip_swaps() {
  platform::clip_on();
}
void end_strip_swaps() {
  platform::set_clip_box(core::canvas_rect.x0, core::canvas_rect.y0, core::canvas_rect.x1,
                         core::canvas_rect.y1);
  platform::clip_off();
}

}  // namespace

void copy_area() {
  const core::Rect& s = area.source_rect;
  const core::Rect& m = area.marked_rect;
  // The firmware reads the whole source before writing, so overlapping places copy right.
  platform::copy_rectangle(s.x0, s.y0, s.x1, s.y1, m.x0, m.y0, area.copy_key);
}

void move_area() {
  const core::Rect& s = area.source_rect;
  const core::Rect& m = area.marked_rect;  // the source moved by (dx, dy), not yet limited
  const int dx = m.x0 - s.x0;
  const int dy = m.y0 - s.y0;
  const int w = m.x1 - m.x0;
  const int h = m.y1 - m.y0;
  copy_area();
  if (std::abs(dx) > w || std::abs(dy) > h) {
    platform::fill_box(s.x0, s.y0, s.x1, s.y1, 0);
    return;
  }
  // Only what the new place does not cover: one strip for a straight move, two for a diagonal.
  const auto below = [](int v) { return static_cast<int16_t>(v - 1); };
  const auto above = [](int v) { return static_cast<int16_t>(v + 1); };
  if (dy > 0) platform::fill_box(s.x0, s.y0, s.x1, below(m.y0), 0);
  if (dy < 0) platform::fill_box(s.x0, above(m.y1), s.x1, s.y1, 0);
  if (dx > 0) platform::fill_box(s.x0, s.y0, below(m.x0), s.y1, 0);
  if (dx < 0) platform::fill_box(above(m.x1), s.y0, s.x1, s.y1, 0);
}

// Each flip swaps mirrored rows (or columns) whole: the one at b is kept aside, the one at t
// is copied over it, and the kept one is exchanged onto t. Pixel for pixel this is reading
// both and plotting each at the other's place, at a small part of the cost.
void flip_up_down() {
  const core::Rect& m = area.marked_rect;
  begin_strip_swaps();
  for (int b = m.y0, t = m.y1; b < t; ++b, --t) {
    swap_strips(m.x0, static_cast<int16_t>(b), m.x1, static_cast<int16_t>(b), m.x0,
                static_cast<int16_t>(t));
  }
  end_strip_swaps();
}

void flip_across() {
  const core::Rect& m = area.marked_rect;
  begin_strip_swaps();
  for (int l = m.x0, r = m.x1; l < r; ++l, --r) {
    swap_strips(static_cast<int16_t>(l), m.y0, static_cast<int16_t>(l), m.y1,
                static_cast<int16_t>(r), m.y0);
  }
  end_strip_swaps();
}

}  // namespace paint
