// Filled polygons and the flood fill of the graphics device.
//
// A polygon is its interior (scan lines crossing the edges, each edge counted on the half-open
// range of its rows, pairs of crossings filled) together with its Bresenham edges, so the
// filled shape always covers its own outline. Rectangles, the program's usual polygon, take a
// direct path. The flood fill finds the whole region before it paints any of it.
#include <algorithm>
#include <cstring>

#include "machine/graphics.h"
#include "machine/graphics_pen.h"

namespace machine {

namespace {

// Rounds num / den (den > 0) to the nearest whole number, halves upward.
int64_t round_div(int64_t num, int64_t den) {
  const int64_t twice = 2 * num + den;
  const int64_t q = twice / (2 * den);
  return (twice % (2 * den) < 0) ? q - 1 : q;
}

// Whether the four points are the four corners of one upright rectangle, in any order.
// Outlined: only shapes that are not boxes in turn come here, and inlined it crowds the box path.
[[gnu::noinline]] bool is_rectangle_in_any_order(std::span<const Point> p, int& x0, int& y0,
                                                 int& x1, int& y1) {
  x0 = x1 = p[0].x;
  y0 = y1 = p[0].y;
  for (const Point& q : p) {
    x0 = std::min<int>(x0, q.x);
    x1 = std::max<int>(x1, q.x);
    y0 = std::min<int>(y0, q.y);
    y1 = std::max<int>(y1, q.y);
  }
  // Every point a corner of the bounding box, and every corner among the points.
  unsigned corners = 0;
  for (const Point& q : p) {
    const bool left = q.x == x0, right = q.x == x1, low = q.y == y0, high = q.y == y1;
    if (!(left || right) || !(low || high)) return false;
    if (left && low) corners |= 1;
    if (right && low) corners |= 2;
    if (right && high) corners |= 4;
    if (left && high) corners |= 8;
  }
  return corners == 15;
}

// Whether the four points are the four corners of one upright rectangle, in any order. The
// corners in turn round the edge, as the binding sends every box, take four comparisons.
bool is_upright_rectangle(std::span<const Point> p, int& x0, int& y0, int& x1, int& y1) {
  if (p.size() != 4) return false;
  const bool vertical_first =
      p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  const bool horizontal_first =
      p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  if (!vertical_first && !horizontal_first) return is_rectangle_in_any_order(p, x0, y0, x1, y1);
  x0 = std::min<int>(p[0].x, p[2].x);
  x1 = std::max<int>(p[0].x, p[2].x);
  y0 = std::min<int>(p[0].y, p[2].y);
  y1 = std::max<int>(p[0].y, p[2].y);
  return true;
}

}  // namespace

void Graphics::fill_polygon(const Paint& paint, std::span<const Point> points) {
  GraphicsPen pen(*this, paint);
  if (!pen.draws() || points.empty()) return;
  int x0, y0, x1, y1;
  if (is_upright_rectangle(points, x0, y0, x1, y1)) {
    pen.box(x0, y0, x1, y1);
    return;
  }
  fill_any_polygon(pen, points);
}

// Outlined, so a box does not pay for the scan-line path's registers and set-up.
[[gnu::noinline]] void Graphics::fill_any_polygon(GraphicsPen& pen, std::span<const Point> points) {
  const std::size_t n = points.size();
  int top = points[0].y;
  int bottom = points[0].y;
  for (const Point& q : points) {
    top = std::max<int>(top, q.y);
    bottom = std::min<int>(bottom, q.y);
  }
  const PixelArea& area = pen.area();
  for (int y = std::max(bottom, area.y0); y <= std::min(top, area.y1); ++y) {
    crossings_.clear();
    for (std::size_t i = 0; i < n; ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % n];
      if (a.y == b.y) continue;
      const Point& low = a.y < b.y ? a : b;
      const Point& high = a.y < b.y ? b : a;
      if (y < low.y || y >= high.y) continue;
      crossings_.push_back(low.x +
                           round_div(int64_t{y - low.y} * (high.x - low.x), high.y - low.y));
    }
    std::sort(crossings_.begin(), crossings_.end());
    for (std::size_t i = 0; i + 1 < crossings_.size(); i += 2) {
      pen.span(y, crossings_[i], crossings_[i + 1]);
    }
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % n];
    draw_line(pen, a.x, a.y, b.x, b.y);
  }
}

// Scan-line region search with an explicit stack. Each found run is marked in shape_mask_ and
// recorded in fill_spans_; the rows above and below are then searched for runs still unmarked.
void Graphics::find_region(int seed_x, int seed_y, const PixelArea& area) {
  const uint8_t target = video_[static_cast<std::size_t>(seed_y) * SCREEN_WIDTH + seed_x];
  fill_spans_.clear();
  fill_stack_.clear();
  fill_stack_.push_back({seed_y, seed_x, seed_x});
  const auto open = [&](const uint8_t* line, const uint8_t* mask, int x) {
    return line[x] == target && !mask[x];
  };
  while (!fill_stack_.empty()) {
    const FillSpan seed = fill_stack_.back();
    fill_stack_.pop_back();
    const std::size_t row = static_cast<std::size_t>(seed.y) * SCREEN_WIDTH;
    const uint8_t* line = video_.data() + row;
    uint8_t* mask = shape_mask_.data() + row;
    if (!open(line, mask, seed.x0)) continue;
    int left = seed.x0;
    int right = seed.x0;
    while (left > area.x0 && open(line, mask, left - 1)) --left;
    while (right < area.x1 && open(line, mask, right + 1)) ++right;
    std::memset(mask + left, 1, static_cast<std::size_t>(right - left + 1));
    fill_spans_.push_back({seed.y, left, right});
    for (int next_y : {seed.y - 1, seed.y + 1}) {
      if (next_y < area.y0 || next_y > area.y1) continue;
      const std::size_t next_row = static_cast<std::size_t>(next_y) * SCREEN_WIDTH;
      const uint8_t* next_line = video_.data() + next_row;
      const uint8_t* next_mask = shape_mask_.data() + next_row;
      for (int x = left; x <= right; ++x) {
        if (!open(next_line, next_mask, x)) continue;
        fill_stack_.push_back({next_y, x, x});
        while (x < right && open(next_line, next_mask, x + 1)) ++x;
      }
    }
  }
  for (const FillSpan& s : fill_spans_) {
    std::memset(shape_mask_.data() + static_cast<std::size_t>(s.y) * SCREEN_WIDTH + s.x0, 0,
                static_cast<std::size_t>(s.x1 - s.x0 + 1));
  }
}

void Graphics::flood_fill(const Paint& paint, Point seed) {
  GraphicsPen pen(*this, paint);
  if (!pen.draws() || !pen.area().contains(seed.x, seed.y)) return;
  const uint8_t target = pixel(seed.x, seed.y);
  if (pen.mode() == GraphicsPen::Mode::Solid && pen.index() == target) return;
  find_region(seed.x, seed.y, pen.area());
  // The runs are disjoint, so each pixel is painted (or inverted) once.
  for (const FillSpan& s : fill_spans_) pen.span(s.y, s.x0, s.x1);
}

}  // namespace machine
