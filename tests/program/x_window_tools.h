// Talking to the X server the way a window manager would, for the window tests: what the
// command-line X tools cannot do.
#pragma once

#include <optional>
#include <string>

namespace test_support {

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool request_window_close(const std::string& display, unsigned long window);

// A top-level window with exactly this name other than `except`, if one is mapped.
std::optional<unsigned long> find_other_window(const std::string& display, const std::string& name,
                                               unsigned long except);

}  // namespace test_support
