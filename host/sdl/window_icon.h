// The window's own icon, so the window system shows Daubster's picture for it (in a task bar,
// a dock or Alt+Tab) rather than a generic one: the same pixels as the icons installed.
#pragma once

struct SDL_Window;

namespace desktop {

// Quietly does nothing where the window system takes no icon.
void show_window_icon(SDL_Window* window);

}  // namespace desktop
