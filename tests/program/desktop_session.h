// One daubster window on a virtual X display of its own, for the tests of what the desktop
// host does around the program (notifications, rescued pictures, pictures given to it): start
// it, wait for its main panel, press keys, read its window back, end it.
#pragma once

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "child_process.h"
#include "x_display.h"
#include "x_window_tools.h"

namespace test_support {

class DesktopSession {
 public:
  // Why the window cannot be tried here, or nothing when it can.
  std::optional<std::string> unavailable() {
#ifndef DAUBSTER_HAVE_SDL
    return "daubster was built without the desktop window (DAUBSTER_SDL=OFF)";
#endif
    if (daubster_bin().empty()) return "no daubster executable (DAUBSTER_BIN)";
    for (const char* tool : {"xdotool", "xwd"})
      if (!on_path(tool)) return std::string(tool) + " is needed (scripts/install-deps.sh)";
    display_ = VirtualDisplay::start();
    if (!display_) return "no virtual X server (Xvfb) could be started here";
    return std::nullopt;
  }

  const std::filesystem::path& folder() const {
    return folder_.path();
  }
  std::filesystem::path err_file() const {
    return folder_.path() / "daubster.err";
  }
  std::string err() const {
    return read_whole_file(err_file());
  }
  Child& daubster() {
    return *daubster_;
  }
  const std::string& window() const {
    return window_;
  }
  const std::string& display() const {
    return display_->name();
  }

  // Starts daubster with these arguments and waits for its window; with wait_for_panel also
  // for the main panel with Draw marked. False (with the reason in *why) when it never came.
  bool start(const std::vector<std::string>& args,
             const std::vector<std::pair<std::string, std::string>>& env, std::string* why,
             bool wait_for_panel = true) {
    Child::Setup setup;
    setup.argv = {daubster_bin()};
    setup.argv.insert(setup.argv.end(), args.begin(), args.end());
    // The system's D-Bus and graphics libraries keep allocations until exit.
    setup.env = {{"DISPLAY", display_->name()},
                 {"SDL_VIDEODRIVER", "x11"},
#ifdef DAUBSTER_LSAN_SUPPRESSIONS
                 {"LSAN_OPTIONS", std::string("suppressions=") + DAUBSTER_LSAN_SUPPRESSIONS +
                                      ":print_suppressions=0"},
#endif
                 {"HOME", folder_.path().string()},
                 {"XDG_CONFIG_HOME", (folder_.path() / "config").string()},
                 // No bus unless the test gives one: never the real desktop's.
                 {"DBUS_SESSION_BUS_ADDRESS", ""},
                 {"XDG_RUNTIME_DIR", (folder_.path() / "runtime").string()}};
    for (const auto& e : env) {
      auto same = std::find_if(setup.env.begin(), setup.env.end(),
                               [&](const auto& have) { return have.first == e.first; });
      if (same != setup.env.end())
        same->second = e.second;
      else
        setup.env.push_back(e);
    }
    setup.cwd = folder_.path();
    setup.stderr_file = err_file();
    daubster_ = std::make_unique<Child>(setup);
    const std::string found = tool({"xdotool", "search", "--sync", "--name", "^Daubster$"});
    if (found.empty()) {
      *why = "no window titled Daubster appeared; stderr: " + err();
      return false;
    }
    window_ = found.substr(0, found.find('\n'));
    if (!wait_for_panel) return true;
    constexpr uint32_t LABEL_RGB = 0xFFFF55;
    if (!wait_for_shot([](const WindowShot& shot) {
          return shot.cell_pixels(0, 3, LABEL_RGB) > 0 && shot.cell_pixels(7, 3, LABEL_RGB) > 0;
        })) {
      *why = "the main panel with Draw marked was never shown";
      return false;
    }
    return true;
  }

  // Runs an X tool on the display; its standard output, "" if it failed.
  std::string tool(std::vector<std::string> argv) {
    Child::Setup setup;
    setup.argv = std::move(argv);
    setup.env = {{"DISPLAY", display_->name()}};
    setup.stdout_file = folder_.path() / "tool.out";
    Child child(setup);
    const auto status = child.wait_for_exit(std::chrono::seconds(10));
    if (!status || !status->exited || status->code != 0) return "";
    return read_whole_file(setup.stdout_file);
  }

  std::optional<WindowShot> shot() {
    return parse_xwd(tool({"xwd", "-silent", "-id", window_}));
  }

  bool wait_for_shot(const std::function<bool(const WindowShot&)>& check,
                     std::chrono::milliseconds limit = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      if (auto s = shot(); s && check(*s)) {
        last_shot_ = *s;
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }
  const WindowShot& last_shot() const {
    return last_shot_;
  }

  // Keys pressed one after another, a little apart, as a person types.
  void keys(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      tool({"xdotool", "key", name});
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
  }
  void drag(int x0, int y0, int x1, int y1) {
    auto [wx0, wy0] = last_shot_.window_point(x0, y0);
    auto [wx1, wy1] = last_shot_.window_point(x1, y1);
    tool({"xdotool",
          "mousemove",
          "--window",
          window_,
          std::to_string(wx0),
          std::to_string(wy0),
          "mousedown",
          "1",
          "sleep",
          "0.1",
          "mousemove",
          "--window",
          window_,
          std::to_string((wx0 + wx1) / 2),
          std::to_string((wy0 + wy1) / 2),
          "sleep",
          "0.1",
          "mousemove",
          "--window",
          window_,
          std::to_string(wx1),
          std::to_string(wy1),
          "sleep",
          "0.1",
          "mouseup",
          "1"});
  }
  void move_to(int x, int y) {
    auto [wx, wy] = last_shot_.window_point(x, y);
    tool({"xdotool", "mousemove", "--window", window_, std::to_string(wx), std::to_string(wy)});
  }

 private:
  std::unique_ptr<VirtualDisplay> display_;
  TempFolder folder_;
  std::unique_ptr<Child> daubster_;
  std::string window_;
  WindowShot last_shot_;
};

}  // namespace test_support
