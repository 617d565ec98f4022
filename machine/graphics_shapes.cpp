// Circles, discs and ellipses of the graphics device.
//
// Outlines come from the midpoint algorithms, one octant (circle) or quadrant (ellipse)
// traced and mirrored; the mirrored copies meet on the axes and diagonals, and the pen
// inverts such shared pixels once. A disc fills each row between the outline's own pixels, so
// a disc and its outline cover the same edge.
#include <algorithm>
#include <cstdint>

#include "machine/graphics.h"
#include "machine/graphics_pen.h"

namespace machine {

namespace {

template <typename Visit>
void trace_circle_octant(int radius, Visit&& visit) {
  int x = radius;
  int y = 0;
  int decision = 1 - radius;
  while (x >= y) {
    visit(x, y);
    ++y;
    if (decision < 0) {
      decision += 2 * y + 1;
    } else {
      --x;
      decision += 2 * (y - x) + 1;
    }
  }
}

}  // namespace

void Graphics::draw_circle(const Paint& paint, bool disc, Point centre, int16_t radius) {
  GraphicsPen pen(*this, paint);
  if (!pen.draws() || radius <= 0) return;
  const int cx = centre.x;
  const int cy = centre.y;
  if (!disc) {
    trace_circle_octant(radius, [&](int x, int y) {
      pen.plot(cx + x, cy + y);
      pen.plot(cx - x, cy + y);
      pen.plot(cx + x, cy - y);
      pen.plot(cx - x, cy - y);
      pen.plot(cx + y, cy + x);
      pen.plot(cx - y, cy + x);
      pen.plot(cx + y, cy - x);
      pen.plot(cx - y, cy - x);
    });
    return;
  }
  // Half width of each row offset: the outermost outline pixel on that row.
  extents_.assign(static_cast<std::size_t>(radius) + 1, 0);
  trace_circle_octant(radius, [&](int x, int y) {
    extents_[static_cast<std::size_t>(y)] = std::max(extents_[static_cast<std::size_t>(y)], x);
    extents_[static_cast<std::size_t>(x)] = std::max(extents_[static_cast<std::size_t>(x)], y);
  });
  for (int dy = 0; dy <= radius; ++dy) {
    const int half = extents_[static_cast<std::size_t>(dy)];
    pen.span(cy + dy, cx - half, cx + half);
    if (dy != 0) pen.span(cy - dy, cx - half, cx + half);
  }
}

void Graphics::draw_ellipse(const Paint& paint, Point centre, int16_t radius_x, int16_t radius_y) {
  GraphicsPen pen(*this, paint);
  if (!pen.draws() || radius_x <= 0 || radius_y <= 0) return;
  const int64_t cx = centre.x;
  const int64_t cy = centre.y;
  const auto plot4 = [&](int64_t x, int64_t y) {
    pen.plot(cx + x, cy + y);
    pen.plot(cx - x, cy + y);
    pen.plot(cx + x, cy - y);
    pen.plot(cx - x, cy - y);
  };
  const int64_t rx2 = int64_t{radius_x} * radius_x;
  const int64_t ry2 = int64_t{radius_y} * radius_y;
  int64_t x = 0;
  int64_t y = radius_y;
  int64_t slope_x = 0;            // 2 ry^2 x
  int64_t slope_y = 2 * rx2 * y;  // 2 rx^2 y
  // Decisions are kept at four times their value so the half pixel stays whole.
  int64_t decision = 4 * ry2 - 4 * rx2 * radius_y + rx2;
  while (slope_x < slope_y) {
    plot4(x, y);
    ++x;
    slope_x += 2 * ry2;
    if (decision < 0) {
      decision += 4 * (ry2 + slope_x);
    } else {
      --y;
      slope_y -= 2 * rx2;
      decision += 4 * (ry2 + slope_x - slope_y);
    }
  }
  // 4 (ry^2 (x + 1/2)^2 + rx^2 (y - 1)^2 - rx^2 ry^2). Its terms can pass the range of a
  // signed 64-bit value for the largest radii while the sum stays small, so it is summed
  // modulo 2^64, which is exact for the in-range result.
  const auto u = [](int64_t v) { return static_cast<uint64_t>(v); };
  decision = static_cast<int64_t>(u(ry2) * u(2 * x + 1) * u(2 * x + 1) +
                                  4 * u(rx2) * u(y - 1) * u(y - 1) - 4 * u(rx2) * u(ry2));
  while (y >= 0) {
    plot4(x, y);
    --y;
    slope_y -= 2 * rx2;
    if (decision > 0) {
      decision += 4 * (rx2 - slope_y);
    } else {
      ++x;
      slope_x += 2 * ry2;
      decision += 4 * (rx2 - slope_y + slope_x);
    }
  }
}

}  // namespace machine
