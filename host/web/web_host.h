// The web host: the machine's screen on a canvas in a browser page, its pointer and keyboard
// from the page's events, its clock the page's monotonic clock.
//
// The program's nested loops run as written; the machine's waits yield to the browser (the
// wasm stack is set aside until the wait is over) with a timer at the machine's deadline, and
// any input event ends the wait at once, so an idle page sleeps. The page's
// script (page.js) owns the canvas, the events, full screen, pointer lock and the leave
// prompt; it calls the web_* functions below with what happened, and this host hands the
// machine its input, frames and waits.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "host/pointer_events.h"
#include "host/web/web_keys.h"
#include "host/web/web_printer.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace web {

// How far machine time may run ahead of the page's clock. Each wait through the browser costs
// a timer task, and the machine's loops wait several times a refresh (a pointer read, a key
// poll, the display); a wait that fits in the allowance returns at once with the clock moved
// on, and the next wait that does not fit sleeps off the allowance too. While the child works
// the machine runs at most half a refresh ahead, so every change is seen; once nothing has
// come in and nothing has changed on the screen for a while, the page wakes only a few times
// a second (any event still wakes it at once, and what the machine ran ahead then is not slept
// off, so the first press after a pause is answered at once).
inline constexpr uint64_t MAX_AHEAD_US = 8'000;
inline constexpr uint64_t IDLE_AHEAD_US = 150'000;
inline constexpr uint64_t IDLE_AFTER_US = 1'000'000;

class WebHost : public machine::Host {
 public:
  WebHost();
  ~WebHost() override;
  WebHost(const WebHost&) = delete;
  WebHost& operator=(const WebHost&) = delete;

  uint64_t now_us() override;
  bool pump(machine::HostInput& input) override;
  void wait_until(uint64_t deadline_us) override;
  void present(const machine::Frame& frame) override;
  // The canvas's bytes are made from the palette indices, only where the frame changed.
  bool wants_argb() const override { return false; }
  void set_pointer_captured(bool captured) override;
  void bell() override;
  machine::PrinterSink& printer() override { return printer_; }

  // What the page saw. Positions are screen pixels from the top left, clamped here; motion
  // is in screen pixels too, used while the pointer is captured.
  void pointer_at(int x, int y);
  void pointer_motion(int dx, int dy);
  void button(uint8_t button, bool down);
  void key_down(const char* key, const char* code, KeyModifiers modifiers);
  void key_up(const char* code);
  void focus_lost();  // keys held while the page lost focus are let go
  void woken();       // an event came: be quick again

  // The machine's call counts, to see when the program has finished writing to the disk:
  // the page saves drive C:'s folder to the browser's storage after each file closed, deleted
  // or replaced.
  void attach(const machine::CallCounts& counts) { counts_ = &counts; }

  // The one host of the page, for the page's calls.
  static WebHost* current() { return current_; }

 private:
  static WebHost* current_;

  uint64_t page_us() const;  // the page's own monotonic clock since the host started
  bool idle() const;

  double start_ms_ = 0;
  uint64_t ahead_us_ = 0;   // how far now_us() is ahead of page_us() and will be slept off
  uint64_t offset_us_ = 0;  // how far it is ahead for good: allowances forgiven after a pause
  uint64_t last_activity_us_ = 0;  // page_us() of the last event or changed frame
  hosts::PointerEvents pointer_;
  HeldKeys held_;
  std::deque<uint8_t> console_keys_;
  std::vector<uint32_t> rgba_;
  const machine::CallCounts* counts_ = nullptr;
  uint64_t disk_changes_seen_ = 0;
  WebPrinter printer_;
};

}  // namespace web
