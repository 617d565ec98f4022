// A virtual X display for the window tests, and the window read back from it.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace test_support {

// A virtual X server on the first free display from :97 on, its screen WIDTHxHEIGHTxDEPTH;
// it tells us its number on a pipe once it accepts clients.
class VirtualDisplay {
 public:
  static std::unique_ptr<VirtualDisplay> start(const std::string& screen = "1024x768x24") {
    if (!test_support::on_path("Xvfb")) return nullptr;
    for (int number = 97; number <= 120; ++number) {
      auto display = std::unique_ptr<VirtualDisplay>(new VirtualDisplay);
      if (display->try_start(number, screen)) return display;
    }
    return nullptr;
  }
  const std::string& name() const { return name_; }

 private:
  VirtualDisplay() = default;

  bool try_start(int number, const std::string& screen) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    // Built piece by piece: ":" + std::string trips a false -Wrestrict in GCC 12 at -O3.
    std::string display = ":";
    display += std::to_string(number);
    Child::Setup setup;
    setup.argv = {"Xvfb", display,      "-screen",
                  "0",    screen,       "-nolisten",
                  "tcp",  "-displayfd", std::to_string(fds[1])};
    setup.extra_fd = fds[1];
    server_ = std::make_unique<Child>(setup);
    close(fds[1]);
    // The number arrives when the server is ready; end of file when it gave up (the
    // display was taken).
    std::string answer;
    char c = 0;
    while (read(fds[0], &c, 1) == 1 && c != '\n') answer += c;
    close(fds[0]);
    if (answer.empty() || !server_->running()) {
      server_.reset();
      return false;
    }
    name_ = ":";
    name_ += answer;
    return true;
  }

  std::unique_ptr<Child> server_;
  std::string name_;
};

// The window as xwd reads it: 0xRRGGBB pixels, top row first.
struct WindowShot {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> rgb;

  // The 320 x 250 screen sits scaled by the largest whole factor, centred.
  int scale() const { return std::min(width / 320, height / 250); }
  int left() const { return (width - 320 * scale()) / 2; }
  int top() const { return (height - 250 * scale()) / 2; }
  // Window point at the centre of screen pixel (x from the left, y from the bottom).
  std::pair<int, int> window_point(int x, int y) const {
    return {left() + x * scale() + scale() / 2, top() + (249 - y) * scale() + scale() / 2};
  }
  uint32_t screen_pixel(int x, int y) const {
    auto [wx, wy] = window_point(x, y);
    return rgb[static_cast<std::size_t>(wy * width + wx)];
  }
  int cell_pixels(int column, int row, uint32_t colour) const {
    int n = 0;
    for (int y = row * 10; y < row * 10 + 10; ++y)
      for (int x = column * 8; x < column * 8 + 8; ++x) n += screen_pixel(x, y) == colour;
    return n;
  }
};

// An XWD dump of a 24- or 32-bit true-colour window; nothing for anything else.
std::optional<WindowShot> parse_xwd(const std::string& data);

}  // namespace test_support
