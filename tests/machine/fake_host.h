// A host for machine tests: a virtual clock, input changes queued at given times, and a
// record of everything the machine asked of it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "machine/host.h"

namespace machine_test {

// A printer the test controls: written bytes pile up in order, and ready_ can be set to false to
// make ready() report a busy printer. write() keeps the byte whatever ready_ says.
class TestPrinter : public machine::PrinterSink {
 public:
  bool ready() override { return ready_; }
  void write(uint8_t byte) override { bytes.push_back(byte); }
  bool ready_ = true;
  std::vector<uint8_t> bytes;
};

struct PresentedFrame {
  uint64_t time_us;
  std::vector<uint8_t> indices;
  std::vector<uint32_t> argb;
  std::vector<uint32_t> palette_argb;
  uint32_t screen_colour_argb;
  std::vector<machine::FrameRect> changed;
  bool whole;
};

// Time stands still between calls and moves on in wait_until(), so a run depends on the queued
// changes and the machine's own waits, not on real time.
class FakeHost : public machine::Host {
 public:
  using Change = std::function<void(machine::HostInput&)>;

  // Applies the change at the first pump at or after the time.
  void at(uint64_t time_us, Change change) {
    changes_.push_back({time_us, std::move(change)});
    // The stable sort keeps changes queued for the same time in the order they were added.
    std::stable_sort(changes_.begin(), changes_.end(),
                     [](const Timed& a, const Timed& b) { return a.time_us < b.time_us; });
  }
  void now_then(Change change) { at(now, std::move(change)); }
  // pump() reports the host stopping from this time on.
  void stop_at(uint64_t time_us) { stop_time_us = time_us; }

  uint64_t now_us() override { return now; }
  bool pump(machine::HostInput& input) override {
    ++pumps;
    // One pump applies every change that is due, earliest first, and drops each after use.
    while (!changes_.empty() && changes_.front().time_us <= now) {
      changes_.front().change(input);
      changes_.erase(changes_.begin());
    }
    // The stop time itself counts as stopped: after stop_at(100), a pump at 99 returns true and
    // one at 100 returns false.
    return now < stop_time_us;
  }
  void wait_until(uint64_t deadline_us) override {
    ++waits;
    if (deadline_us <= now) return;
    uint64_t until = deadline_us;
    if (!changes_.empty()) until = std::min(until, changes_.front().time_us);
    // The wait ends early at a queued change: at 100 with deadline 500 and a change at 300, the
    // clock goes to 300. If that change is already due but not yet pumped, the clock still gains
    // 1, so a loop of waits cannot stall.
    now = std::max(until, now + 1);
  }
  void present(const machine::Frame& frame) override {
    // The pixel ranges are copied into vectors, so a record stays as presented when the machine
    // draws on.
    frames.push_back({frame.time_us,
                      {frame.indices.begin(), frame.indices.end()},
                      {frame.argb.begin(), frame.argb.end()},
                      {frame.palette_argb.begin(), frame.palette_argb.end()},
                      frame.screen_colour_argb,
                      {frame.changed.begin(), frame.changed.end()},
                      frame.whole});
  }
  void set_pointer_captured(bool is_captured) override {
    captured = is_captured;
    // Counts calls, including those that repeat the current state.
    ++capture_changes;
  }
  void bell() override { ++bells; }
  void file_replaced(const std::filesystem::path& host_path, std::string_view dos_name) override {
    replaced.emplace_back(host_path, dos_name);
  }
  machine::PrinterSink& printer() override { return printer_sink; }

  uint64_t now = 0;
  uint64_t stop_time_us = std::numeric_limits<uint64_t>::max();
  uint64_t pumps = 0;
  uint64_t waits = 0;
  int bells = 0;
  bool captured = false;
  int capture_changes = 0;
  std::vector<PresentedFrame> frames;
  std::vector<std::pair<std::filesystem::path, std::string>> replaced;  // host path, DOS name
  TestPrinter printer_sink;

 private:
  struct Timed {
    uint64_t time_us;
    Change change;
  };
  std::vector<Timed> changes_;
};

}  // namespace machine_test
