// The window's size and place on the display: the largest whole scale at which the whole
// window, the window manager's frame included, lies in the display's usable area.
//
// The frame is known only once a window manager has framed the window, after it first shows;
// until then the window is sized for the usable area alone, and fitted again when the frame's
// extents come (on a 1366 x 768 screen a title bar is what takes the scale from 3 to 2).
#pragma once

#include <SDL.h>

namespace desktop {

// What a window manager's frame adds on each side of the window, in display pixels.
struct FrameExtents {
  int top = 0;
  int left = 0;
  int bottom = 0;
  int right = 0;
};

// The largest whole factor at which the screen, in a frame of these extents, fits the usable
// area of the first display (2 when the display cannot be asked).
int fitting_scale(const FrameExtents& frame = {});

// Once the frame is known, shrinks a window that with its frame does not fit its display's
// usable area to the largest whole scale that does, and moves it so the frame lies inside.
// Returns false while there is nothing to go on yet: no frame reported, or full screen.
bool fit_window_in_frame(SDL_Window* window);

}  // namespace desktop
