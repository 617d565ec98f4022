// The window's picture drawn straight into the window's own surface, without a renderer.
//
// The 320 x 250 screen is scaled by the largest whole factor that fits, centred, the rest of
// the window in the screen colour. A frame names the parts that changed: only those are
// copied, scaled and sent to the window system. A new palette or screen colour, a new window size
// and the bell's flash redraw it all.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/host.h"

namespace desktop {

// Where the screen sits in a window of the given size.
struct ScreenLayout {
  int scale = 1;
  int left = 0;  // window pixels from the window's left to the screen's
  int top = 0;
};
ScreenLayout layout_for(int window_width, int window_height);

// Where the bell flashes in a window of this size, and in what grey: the surround of the
// picture, or a frame inside the window's edge when there is hardly any surround (bell.cpp).
struct BellFlash {
  std::array<SDL_Rect, 4> rects{};
  uint8_t level = 255;
};
BellFlash bell_flash_for(int w, int h, uint32_t surround_argb);

// Scales the parts of the screen (indices top row first, through the 16 colours already in
// the surface's format) into a 32-bit surface; the parts, in window pixels, are added to out.
// Only whole screen pixels inside the surface are drawn.
void scale_parts(const uint8_t* indices, const std::array<uint32_t, 16>& colours,
                 std::span<const machine::FrameRect> parts, const ScreenLayout& layout,
                 SDL_Surface* surface, std::vector<SDL_Rect>& out);

class WindowSurface {
 public:
  explicit WindowSurface(SDL_Window* window) : window_(window) {}

  // Whether the window has a surface of 32-bit pixels to draw in.
  bool usable();
  // Takes the frame in and sends the window what changed.
  void show(const machine::Frame& frame);
  // Draws and sends everything again (exposed, resized, the bell's flash on or off).
  void redraw();
  void set_flashing(bool on) { flashing_ = on; }
  // The pixel at window coordinates (x, y) as 0xRRGGBB, read back from the surface.
  uint32_t pixel(int x, int y);
  // Window coordinates to screen pixels (x from the left, y from the top, not clamped), and
  // hand movement in window pixels to screen pixels, the fractions kept for the next move.
  SDL_Point screen_point(int x, int y) const;
  SDL_Point screen_motion(int dx, int dy);

 private:
  SDL_Surface* surface();
  std::array<uint32_t, 16> mapped_colours(const SDL_Surface* surface) const;
  uint32_t mapped(const SDL_Surface* surface, uint32_t argb) const;

  SDL_Window* window_;
  std::vector<uint8_t> indices_ = std::vector<uint8_t>(
      static_cast<std::size_t>(machine::SCREEN_WIDTH) * machine::SCREEN_HEIGHT);
  std::array<uint32_t, 16> palette_argb_{};
  uint32_t screen_argb_ = 0xFF000000;
  bool have_frame_ = false;
  bool flashing_ = false;
  int drawn_width_ = 0;  // the surface size last drawn whole
  int drawn_height_ = 0;
  float motion_rest_x_ = 0;
  float motion_rest_y_ = 0;
  std::vector<SDL_Rect> rects_;
};

}  // namespace desktop
