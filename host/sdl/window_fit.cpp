// The window fitted, frame and all, into the display's usable area (window_fit.h).
#include "host/sdl/window_fit.h"

#include <algorithm>

#include "host/sdl/window_surface.h"
#include "machine/host.h"

namespace desktop {
namespace {

using machine::SCREEN_HEIGHT;
using machine::SCREEN_WIDTH;

// The frame's extents come off the usable area first, so the scale is worked out for the picture
// alone.
int scale_in(const SDL_Rect& usable, const FrameExtents& frame) {
  return layout_for(usable.w - frame.left - frame.right, usable.h - frame.top - frame.bottom).scale;
}

}  // namespace

int fitting_scale(const FrameExtents& frame) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  return scale_in(usable, frame);
}

bool fit_window_in_frame(SDL_Window* window) {
  // Borderless full screen carries the SDL_WINDOW_FULLSCREEN bit too, so both kinds stop here;
  // false keeps the host asking at later window events.
  if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0)
    return false;
  FrameExtents frame;
  // A window system that cannot tell has nothing more to come.
  if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0)
    return true;
  // All zeros is taken as not framed yet, so a window without a frame stays pending.
  if (frame.top == 0 && frame.left == 0 && frame.bottom == 0 && frame.right == 0) return false;
  SDL_Rect usable{};
  // A failed display lookup gives a negative index, which becomes the first display.
  if (SDL_GetDisplayUsableBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &usable) != 0)
    return true;

  int width = 0, height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const int scale = scale_in(usable, frame);
  // Only ever shrinks: with 1366 x 768 usable and a 30-pixel title bar, 738 / 250 gives scale 2,
  // so 960 x 750 becomes 640 x 500.
  if (width > SCREEN_WIDTH * scale || height > SCREEN_HEIGHT * scale) {
    width = SCREEN_WIDTH * scale;
    height = SCREEN_HEIGHT * scale;
    SDL_SetWindowSize(window, width, height);
  }
  // Positions are the window's own, inside its frame.
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const int outer_width = width + frame.left + frame.right;
  const int outer_height = height + frame.top + frame.bottom;
  const bool inside = x - frame.left >= usable.x && y - frame.top >= usable.y &&
                      x - frame.left + outer_width <= usable.x + usable.w &&
                      y - frame.top + outer_height <= usable.y + usable.h;
  if (!inside) {
    // Centres the framed window; if it is larger than the area, max keeps its top left corner
    // inside.
    SDL_SetWindowPosition(window, usable.x + frame.left + std::max(0, (usable.w - outer_width) / 2),
                          usable.y + frame.top + std::max(0, (usable.h - outer_height) / 2));
  }
  return true;
}

}  // namespace desktop
