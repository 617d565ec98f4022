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
#include "machine/host.h"

namespace app {

// How often the chores are looked at, in machine time.
inline constexpr uint64_t CHORES_EVERY_US = 250'000;

class ChoresHost : public machine::Host {
 public:
  ChoresHost(machine::Host& inner, printer::Printer& printer, bool end_on_signals = false)
      : inner_(inner), printer_(printer), end_on_signals_(end_on_signals) {}

  uint64_t now_us() override { return inner_.now_us(); }
  bool pump(machine::HostInput& input) override {
    if (end_on_signals_ && end_signal_received()) return false;
    const bool go_on = inner_.pump(input);
    const uint64_t now = inner_.now_us();
    if (now - last_chores_us_ >= CHORES_EVERY_US) {
      last_chores_us_ = now;
      printer_.poll();
      if (dropped) {
        for (const std::string& file : dropped()) open_picture(file);
      }
    }
    return go_on;
  }
  void wait_until(uint64_t deadline_us) override { inner_.wait_until(deadline_us); }
  void present(const machine::Frame& frame) override { inner_.present(frame); }
  bool wants_argb() const override { return inner_.wants_argb(); }
  bool prompt_display() const override { return inner_.prompt_display(); }
  uint64_t next_input_us() override { return inner_.next_input_us(); }
  void set_pointer_captured(bool captured) override { inner_.set_pointer_captured(captured); }
  void bell() override { inner_.bell(); }
  void attach_screen(const machine::Graphics& screen) override { inner_.attach_screen(screen); }
  void detach_screen(const machine::Graphics& screen) override { inner_.detach_screen(screen); }
  void file_replaced(const std::filesystem::path& host_path, std::string_view dos_name) override {
    inner_.file_replaced(host_path, dos_name);
  }
  machine::PrinterSink& printer() override { return inner_.printer(); }

  // The files dropped since it was last asked, and what opens each (the window sets both).
  std::function<std::vector<std::string>()> dropped;
  std::function<void(const std::string&)> open_picture;

 private:
  machine::Host& inner_;
  printer::Printer& printer_;
  bool end_on_signals_;
  uint64_t last_chores_us_ = 0;
};

}  // namespace app
