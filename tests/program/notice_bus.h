// A session bus of the test's own (dbus-run-session) with the stand-in notification service
// on it (tests/tools/notification_watcher.cpp): what the daubster it is given to tells the
// desktop is read back a line per notification.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"

namespace test_support {

struct Notice {
  std::string app, icon, summary, body;
};

class NoticeBus {
 public:
  // Nothing when the watcher was not built (no libdbus-1) or the bus could not be started.
  static std::unique_ptr<NoticeBus> start(const std::filesystem::path& folder) {
#ifdef DAUBSTER_NOTIFICATION_WATCHER
    if (!on_path("dbus-run-session")) return nullptr;
    auto bus = std::unique_ptr<NoticeBus>(new NoticeBus(folder));
    Child::Setup setup;
    setup.argv = {"dbus-run-session", "--", DAUBSTER_NOTIFICATION_WATCHER,
                  bus->address_file_.string(), bus->record_.string()};
    setup.stderr_file = folder / "bus.err";
    bus->session_ = std::make_unique<Child>(setup);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(bus->address_file_)) {
      if (!bus->session_->running() || std::chrono::steady_clock::now() > end) return nullptr;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    bus->address_ = read_whole_file(bus->address_file_);
    return bus;
#else
    (void)folder;
    return nullptr;
#endif
  }

  // Ends the watcher, after which dbus-run-session ends its bus and itself.
  ~NoticeBus() {
    if (session_) {
      const std::string pid = read_whole_file(address_file_.string() + ".pid");
      if (!pid.empty()) ::kill(std::stoi(pid), SIGTERM);
      session_->wait_for_exit(std::chrono::seconds(5));
    }
  }

  const std::string& address() const {
    return address_;
  }

  // The notifications so far.
  std::vector<Notice> notices() const {
    std::vector<Notice> out;
    std::istringstream lines(read_whole_file(record_));
    std::string line;
    while (std::getline(lines, line)) {
      Notice n;
      std::istringstream fields(line);
      std::getline(fields, n.app, '\t');
      std::getline(fields, n.icon, '\t');
      std::getline(fields, n.summary, '\t');
      std::getline(fields, n.body);
      out.push_back(n);
    }
    return out;
  }

  // Waits until there are at least count notifications (up to the limit) and gives them.
  std::vector<Notice> wait_for(std::size_t count, std::chrono::milliseconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    std::vector<Notice> got = notices();
    while (got.size() < count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      got = notices();
    }
    return got;
  }

 private:
  explicit NoticeBus(const std::filesystem::path& folder)
      : address_file_(folder / "bus.address"), record_(folder / "notices.txt") {}

  std::filesystem::path address_file_;
  std::filesystem::path record_;
  std::string address_;
  std::unique_ptr<Child> session_;
};

}  // namespace test_support
