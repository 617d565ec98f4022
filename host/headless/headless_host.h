// The headless host: a virtual clock and input from a script. A scripted session of minutes
// runs in milliseconds and gives the same pixels every time.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <istream>
#include <memory>
#include <string_view>
#include <vector>

#include "host/headless/script.h"
#include "host/printer/printer.h"
#include "machine/graphics.h"
#include "machine/host.h"

namespace headless {

// Plays a script's steps one at a time. Each step lasts at least STEP_GAP_MS of machine time
// (a wait step its milliseconds more) and until the program has read one kind of input twice
// since the step began, that is, until it has been once round whatever polling loop it is in
// and so has taken the step in, as it would a person's input; a program that reads no input
// for STEP_LIMIT_MS more is not waited for.
class HeadlessHost : public machine::Host {
 public:
  HeadlessHost() = default;
  // Steps read from a script as the run needs them.
  explicit HeadlessHost(std::unique_ptr<std::istream> script);

  // More steps after those already queued.
  void add_steps(const std::vector<Step>& steps);
  void add_script(std::string_view text);  // parse_script, then add_steps

  // Folder that relative snapshot names are written into (default: the working directory).
  void set_snapshot_dir(std::filesystem::path dir) { snapshot_dir_ = std::move(dir); }

  uint64_t now_us() override { return now_us_; }
  bool pump(machine::HostInput& input) override;
  void wait_until(uint64_t deadline_us) override;
  uint64_t next_input_us() override;
  void present(const machine::Frame& frame) override;
  bool wants_argb() const override { return false; }  // snapshots are palette images
  machine::PrinterSink& printer() override { return printer_; }
  void bell() override { ++bells_; }
  void attach_screen(const machine::Graphics& screen) override { screen_ = &screen; }
  void detach_screen(const machine::Graphics& screen) override {
    if (screen_ == &screen) screen_ = nullptr;
  }

  // Every step has been played and the last one is over.
  bool script_done() const { return !step_running_ && pending_.empty() && !reader_; }
  std::size_t steps_applied() const { return steps_applied_; }
  uint64_t frames_presented() const { return frames_presented_; }
  uint64_t bells() const { return bells_; }
  // The printer behind the port: by default ready and keeping what it is sent in memory; the
  // executable sets it up from its options. set-printer steps make it ready or not.
  printer::Printer& host_printer() { return printer_; }

 private:
  // The program has read one kind of input enough times since the step began.
  bool taken_in(const machine::HostInput& input) const;
  bool step_over(const machine::HostInput& input) const;
  bool next_step(Step& step);
  void apply(const Step& step, machine::HostInput& input);

  std::deque<Step> pending_;
  std::unique_ptr<ScriptReader> reader_;
  std::vector<Step> read_steps_;  // scratch for the reader
  // The step being played: when it may end at the earliest, when it ends at the latest, and
  // the program's input reads when it began.
  bool step_running_ = false;
  bool step_taken_in_ = false;  // the program has read its input enough since it began
  uint64_t step_end_us_ = 0;
  uint64_t step_limit_us_ = 0;
  std::array<uint64_t, machine::INPUT_READ_KINDS> reads_at_step_{};
  std::size_t steps_applied_ = 0;
  uint64_t now_us_ = 0;
  uint64_t frames_presented_ = 0;
  uint64_t bells_ = 0;
  const machine::Graphics* screen_ = nullptr;
  std::filesystem::path snapshot_dir_;
  printer::Printer printer_;
};

}  // namespace headless
