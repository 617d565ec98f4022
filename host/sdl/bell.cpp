// The bell as the person meets it: the surround of the picture flashes light (dark when the
// surround is light already), so the picture itself is never covered, and the window system's
// bell sounds where there is one. SDL has no bell of its own; on X11 Xlib rings it.
#include <algorithm>

#include "host/sdl/sdl_host.h"
// Last: they bring in Xlib, whose macros would clash with the project's names.
#include <SDL_syswm.h>
#ifdef DAUBSTER_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace desktop {
namespace {

using machine::SCREEN_HEIGHT;
using machine::SCREEN_WIDTH;

// Below this the surround is too thin to see flash, and a frame inside the window edge
// flashes instead.
constexpr int MIN_BAND = 4;

bool light(uint32_t argb) {
  const uint32_t r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
  return 299 * r + 587 * g + 114 * b >= 128'000;
}

}  // namespace

void SdlHost::bell() {
  flash_until_us_ = std::max<uint64_t>(now_us() + BELL_FLASH_US, 1);
  render();
  ring_system_bell();
}

BellFlash bell_flash_for(int w, int h, uint32_t surround_argb) {
  // Where the picture sits; a window smaller than the picture has no surround.
  const ScreenLayout layout = layout_for(w, h);
  const int scale = layout.scale;
  const int left = std::max(0, layout.left);
  const int top = std::max(0, layout.top);
  const int right = std::max(0, w - left - SCREEN_WIDTH * scale);
  const int bottom = std::max(0, h - top - SCREEN_HEIGHT * scale);
  BellFlash flash;
  flash.level = light(surround_argb) ? 0 : 255;
  if (std::max({left, top, right, bottom}) < MIN_BAND) {
    const int t = std::max(MIN_BAND, scale * 2);
    flash.rects = {SDL_Rect{0, 0, w, t}, SDL_Rect{0, h - t, w, t}, SDL_Rect{0, 0, t, h},
                   SDL_Rect{w - t, 0, t, h}};
  } else {
    flash.rects = {SDL_Rect{0, 0, w, top}, SDL_Rect{0, h - bottom, w, bottom},
                   SDL_Rect{0, top, left, h - top - bottom},
                   SDL_Rect{w - right, top, right, h - top - bottom}};
  }
  return flash;
}

void SdlHost::draw_bell_flash() {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) return;
  const BellFlash flash = bell_flash_for(w, h, letterbox_argb_);
  // In window pixels: the logical size keeps drawing inside the picture.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  SDL_SetRenderDrawColor(renderer_, flash.level, flash.level, flash.level, 255);
  SDL_RenderFillRects(renderer_, flash.rects.data(), static_cast<int>(flash.rects.size()));
  SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
}

void SdlHost::ring_system_bell() {
#ifdef DAUBSTER_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window_, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  XBell(info.info.x11.display, 0);
  XFlush(info.info.x11.display);
#endif
}

}  // namespace desktop
