// Talking to the X server the way a window manager would, for the window tests: what the
// command-line X tools cannot do.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test_support {

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool request_window_close(const std::string& display, unsigned long window);

// A top-level window with exactly this name other than `except`, if one is mapped.
std::optional<unsigned long> find_other_window(const std::string& display, const std::string& name,
                                               unsigned long except);

// Whether some client holds the pointer grabbed: our own grab is refused (and let go at once
// when it is not).
std::optional<bool> pointer_grabbed_elsewhere(const std::string& display);

// Gives the keyboard focus to the root window, as switching to another program would take it
// from the window that had it.
bool focus_root(const std::string& display);

// The names of the states in the window's _NET_WM_STATE (what it asks a window manager for).
std::vector<std::string> window_states(const std::string& display, unsigned long window);

// The first icon in the window's _NET_WM_ICON, each pixel 0xAARRGGBB, top row first.
struct WindowIcon {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> argb;
};
std::optional<WindowIcon> window_icon(const std::string& display, unsigned long window);

// The class half of the window's WM_CLASS, which docks match to a launcher's StartupWMClass.
std::optional<std::string> window_class(const std::string& display, unsigned long window);

// Whether a window manager has announced itself on the display (_NET_SUPPORTING_WM_CHECK).
bool window_manager_running(const std::string& display);

// A window's place on the screen and the frame its window manager put round it, read from the
// X server: the window's own area in root coordinates and _NET_FRAME_EXTENTS (all 0 until the
// window manager has set them).
struct FramedWindow {
  int x = 0, y = 0, width = 0, height = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  int screen_width = 0, screen_height = 0;
  bool frame_known = false;
  // The whole window, frame included, lies on the screen.
  bool on_screen() const {
    return x - left >= 0 && y - top >= 0 && x + width + right <= screen_width &&
           y + height + bottom <= screen_height;
  }
};
std::optional<FramedWindow> framed_window(const std::string& display, unsigned long window);

}  // namespace test_support
