// A run with what goes on beside the program: a Host that passes everything through to the
// window's (or a script's) and, between its events, looks after the printer commands that have
// ended, so a failed one is told while the child is still painting, and opens the pictures
// dropped onto the window into the store; for a headless run that
// rescues its canvas it also ends the run on SIGINT, SIGTERM and SIGHUP (end_signals.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/end_signals.h"
#include "host/printer/printer.h"
#include "machine/passing_host.h"

namespace app {

// How often the chores are looked at, in machine time.
inline constexpr uint64_t CHORES_EVERY_US = 250'000;

class ChoresHost : public machine::PassingHost {
 public:
  ChoresHost(machine::Host& inner, printer::Printer& printer, bool end_on_signals = false)
      : PassingHost(inner), printer_(printer), end_on_signals_(end_on_signals) {}

  bool pump(machine::HostInput& input) override {
    if (end_on_signals_ && end_signal_received()) return false;
    const bool go_on = inner().pump(input);
    const uint64_t now = inner().now_us();
    if (now - last_chores_us_ >= CHORES_EVERY_US) {
      last_chores_us_ = now;
      printer_.poll();
      if (dropped) {
        for (const std::string& file : dropped()) open_picture(file);
      }
    }
    return go_on;
  }

  // The files dropped since it was last asked, and what opens each (the window sets both).
  std::function<std::vector<std::string>()> dropped;
  std::function<void(const std::string&)> open_picture;

 private:
  printer::Printer& printer_;
  bool end_on_signals_;
  uint64_t last_chores_us_ = 0;
};

}  // namespace app
