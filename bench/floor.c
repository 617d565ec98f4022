/* The floor of the stack, for bench/measure_desktop.sh: the least an SDL2 program does to show
 * a press. A 960 x 750 window (the desktop window's size at scale 3) drawn in its own surface;
 * it sleeps in SDL_WaitEvent, a press paints a 3 x 3 dot where it lands and a drag paints
 * along, each dot's rectangle alone sent to the window system. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); /* SDL's software path, as Daubster */
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 750, 0);
  SDL_Surface* surface = window != NULL ? SDL_GetWindowSurface(window) : NULL;
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 0, 0, 128));
  SDL_UpdateWindowSurface(window); /* the first frame: a dark blue page */
  const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
  SDL_Event event;
  while (SDL_WaitEvent(&event) && event.type != SDL_QUIT) {
    SDL_Rect dot = {0, 0, 3, 3};
    if (event.type == SDL_MOUSEBUTTONDOWN) {
      dot.x = event.button.x - 1, dot.y = event.button.y - 1;
    } else if (event.type == SDL_MOUSEMOTION && (event.motion.state & SDL_BUTTON_LMASK)) {
      dot.x = event.motion.x - 1, dot.y = event.motion.y - 1;
    } else {
      continue;
    }
    SDL_FillRect(surface, &dot, white);
    SDL_UpdateWindowSurfaceRects(window, &dot, 1);
  }
  SDL_Quit();
  return 0;
}
