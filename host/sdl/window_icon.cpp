// The window's icon: Daubster's icon drawn at the window size and handed to SDL as an RGBA
// surface over the pixels (SDL copies them into the window system's property).
#include "host/sdl/window_icon.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/icon/icon_art.h"

namespace desktop {

void show_window_icon(SDL_Window* window) {
  std::vector<uint8_t> pixels = icon::icon_rgba(icon::WINDOW_SIZE);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon::WINDOW_SIZE, icon::WINDOW_SIZE, 32,
                                         icon::WINDOW_SIZE * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace desktop
