// The window surface: scaling the changed parts of a frame into the window's own pixels.
#include "host/sdl/window_surface.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace desktop {
namespace {

using machine::SCREEN_HEIGHT;
using machine::SCREEN_WIDTH;

// Rounds towards minus infinity where plain division rounds towards zero: floor_div(-1, 3) is -((1
// + 2) / 3) = -1, not 0. The divisor must be positive; callers here pass a layout's scale, which
// is at least 1.
int floor_div(int a, int b) {
  return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Ceiling through the floor of the negated value: ceil_div(7, 3) is -floor_div(-7, 3) = 3.
int ceil_div(int a, int b) {
  return -floor_div(-a, b);
}

// The parts of one screen's indices (top row first) into another's, each clipped to the screen.
void copy_parts(const uint8_t* from, std::span<const machine::FrameRect> parts, uint8_t* to) {
  for (const machine::FrameRect& part : parts) {
    const int x0 = std::max<int>(part.x, 0);
    const int x1 = std::min<int>(part.x + part.width, SCREEN_WIDTH);
    const int y0 = std::max<int>(part.y, 0);
    const int y1 = std::min<int>(part.y + part.height, SCREEN_HEIGHT);
    // Only x needs this test: an empty y range runs the loop no times, but a negative width cast
    // to size_t would become a huge memcpy length.
    if (x0 >= x1) continue;
    for (int y = y0; y < y1; ++y) {
      const std::size_t at =
          static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(x0);
      std::memcpy(to + at, from + at, static_cast<std::size_t>(x1 - x0));
    }
  }
}

}  // namespace

// A 1000 x 600 window gives min(3, 2) = 2, so the 640 x 500 picture sits at left 180, top 50. The
// scale never drops below 1, so a smaller window gets negative offsets: 300 x 200 gives left -10,
// top -25, and the picture's edges are cut off.
ScreenLayout layout_for(int window_width, int window_height) {
  ScreenLayout layout;
  layout.scale = std::max(1, std::min(window_width / SCREEN_WIDTH, window_height / SCREEN_HEIGHT));
  layout.left = (window_width - SCREEN_WIDTH * layout.scale) / 2;
  layout.top = (window_height - SCREEN_HEIGHT * layout.scale) / 2;
  return layout;
}

void scale_parts(const uint8_t* indices, const std::array<uint32_t, 16>& colours,
                 std::span<const machine::FrameRect> parts, const ScreenLayout& layout,
                 SDL_Surface* surface, std::vector<SDL_Rect>& out) {
  const int s = layout.scale;
  // The screen pixels whose scaled squares lie wholly inside the surface.
  const int x_min = std::max(0, ceil_div(-layout.left, s));
  // With left -10 at scale 1 in a surface 300 wide, x_min is 10 and x_end is min(320, 310) = 310.
  // These bounds keep the unchecked pixel writes below inside the surface.
  const int x_end = std::min(SCREEN_WIDTH, floor_div(surface->w - layout.left, s));
  const int y_min = std::max(0, ceil_div(-layout.top, s));
  const int y_end = std::min(SCREEN_HEIGHT, floor_div(surface->h - layout.top, s));
  auto* pixels = static_cast<uint8_t*>(surface->pixels);
  for (const machine::FrameRect& part : parts) {
    const int x0 = std::max<int>(part.x, x_min);
    const int x1 = std::min<int>(part.x + part.width, x_end);
    const int y0 = std::max<int>(part.y, y_min);
    const int y1 = std::min<int>(part.y + part.height, y_end);
    // A part wholly clipped away also adds no rectangle to out.
    if (x0 >= x1 || y0 >= y1) continue;
    const auto bytes = static_cast<std::size_t>((x1 - x0) * s) * sizeof(uint32_t);
    for (int y = y0; y < y1; ++y) {
      const uint8_t* from = indices + static_cast<std::size_t>(y) * SCREEN_WIDTH;
      // Lines are stepped by pitch, which counts bytes and may exceed the width times 4.
      uint8_t* first_line = pixels +
                            static_cast<std::ptrdiff_t>(layout.top + y * s) * surface->pitch +
                            static_cast<std::ptrdiff_t>(layout.left + x0 * s) * 4;
      auto* to = reinterpret_cast<uint32_t*>(first_line);
      for (int x = x0; x < x1; ++x) {
        // The mask keeps the lookup within the 16 colours whatever the index byte holds.
        const uint32_t colour = colours[from[x] & 0x0F];
        for (int k = 0; k < s; ++k) *to++ = colour;
      }
      // The other lines of the scaled row are the same.
      for (int k = 1; k < s; ++k) std::memcpy(first_line + k * surface->pitch, first_line, bytes);
    }
    out.push_back(
        SDL_Rect{layout.left + x0 * s, layout.top + y0 * s, (x1 - x0) * s, (y1 - y0) * s});
  }
}

// Fetched anew for each operation rather than stored, since a resize can invalidate the pointer.
// Surfaces without 4 bytes a pixel count as none, because scale_parts and pixel read and write
// 32-bit words.
SDL_Surface* WindowSurface::surface() {
  // The window system's surface is made afresh after a resize; SDL keeps it until then.
  SDL_Surface* s = SDL_GetWindowSurface(window_);
  if (s == nullptr || s->format->BytesPerPixel != 4) return nullptr;
  return s;
}

bool WindowSurface::usable() {
  return surface() != nullptr;
}

// Drops the alpha byte and lets SDL place red, green and blue as the surface's format wants them.
uint32_t WindowSurface::mapped(const SDL_Surface* s, uint32_t argb) const {
  const uint32_t rgb = argb & 0xFFFFFF;
  return SDL_MapRGB(s->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                    static_cast<Uint8>(rgb));
}

std::array<uint32_t, 16> WindowSurface::mapped_colours(const SDL_Surface* s) const {
  std::array<uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = mapped(s, palette_argb_[i]);
  return colours;
}

// Takes the frame into the kept copy before asking for a surface, so a later redraw has the
// picture even if there is none now.
void WindowSurface::show(const machine::Frame& frame) {
  // A frame with too few indices is ignored entirely, as the copy below would read past its end.
  if (frame.indices.size() < indices_.size()) return;
  // The copy kept for redrawing differs from the frame only where it changed.
  if (frame.whole || !have_frame_) {
    std::memcpy(indices_.data(), frame.indices.data(), indices_.size());
  } else {
    copy_parts(frame.indices.data(), frame.changed, indices_.data());
  }
  // Must be worked out before screen_argb_ and have_frame_ are overwritten below. Palette entries
  // are not compared; frame.whole is what forces the full redraw for them.
  const bool new_colours = frame.whole || !have_frame_ || frame.screen_colour_argb != screen_argb_;
  std::copy(frame.palette_argb.begin(), frame.palette_argb.end(), palette_argb_.begin());
  screen_argb_ = frame.screen_colour_argb;
  have_frame_ = true;
  SDL_Surface* s = surface();
  if (s == nullptr) return;
  // The flash may cover part of the picture (a frame inside the edge): redrawn whole meanwhile.
  if (new_colours || flashing_ || s->w != drawn_width_ || s->h != drawn_height_) {
    // The drawn size starts at 0 x 0, so the first picture comes this way too; redraw records the
    // new size.
    redraw();
    return;
  }
  rects_.clear();
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  scale_parts(indices_.data(), mapped_colours(s), frame.changed, layout_for(s->w, s->h), s, rects_);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  // Empty when all the changed parts were clipped away; then there is nothing to send.
  if (!rects_.empty())
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

// Paints in layers, each over the last: the screen colour everywhere, the picture, then the flash.
// The window is updated once at the end, so no half-drawn stage is sent.
void WindowSurface::redraw() {
  SDL_Surface* s = surface();
  if (s == nullptr) return;
  drawn_width_ = s->w;
  drawn_height_ = s->h;
  SDL_FillRect(s, nullptr, mapped(s, screen_argb_));
  // Before the first frame only the screen colour is shown.
  if (have_frame_) {
    rects_.clear();
    const machine::FrameRect whole{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
    scale_parts(indices_.data(), mapped_colours(s), std::span(&whole, 1), layout_for(s->w, s->h), s,
                rects_);
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  }
  if (flashing_) {
    const BellFlash flash = bell_flash_for(s->w, s->h, screen_argb_);
    const uint32_t grey = SDL_MapRGB(s->format, flash.level, flash.level, flash.level);
    for (const SDL_Rect& r : flash.rects) SDL_FillRect(s, &r, grey);
  }
  SDL_UpdateWindowSurface(window_);
}

// The failure value 0xFFFFFFFF cannot be mistaken for a pixel, whose top byte is 0.
uint32_t WindowSurface::pixel(int x, int y) {
  SDL_Surface* s = surface();
  if (s == nullptr || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xFFFFFFFFu;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  uint32_t value = 0;
  std::memcpy(&value, static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  Uint8 r = 0, g = 0, b = 0;
  SDL_GetRGB(value, s->format, &r, &g, &b);
  return static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 | b;
}

// Flooring keeps points just outside the picture outside: with left 180 and scale 2, x = 179 gives
// -1, where plain division would give column 0.
SDL_Point WindowSurface::screen_point(int x, int y) const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const ScreenLayout layout = layout_for(w, h);
  return SDL_Point{floor_div(x - layout.left, layout.scale),
                   floor_div(y - layout.top, layout.scale)};
}

// At scale 2 a move of 3 gives 1.5: 1 is returned and 0.5 kept, so a following move of 1 gives
// another whole pixel. Truncation treats both directions alike: -3 returns -1 and keeps -0.5.
SDL_Point WindowSurface::screen_motion(int dx, int dy) {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  const auto scale = static_cast<float>(layout_for(w, h).scale);
  const float x = motion_rest_x_ + static_cast<float>(dx) / scale;
  const float y = motion_rest_y_ + static_cast<float>(dy) / scale;
  const float whole_x = std::trunc(x);
  const float whole_y = std::trunc(y);
  motion_rest_x_ = x - whole_x;
  motion_rest_y_ = y - whole_y;
  return SDL_Point{static_cast<int>(whole_x), static_cast<int>(whole_y)};
}

}  // namespace desktop
