// The headless host: a virtual clock and input from a script. A scripted session of minutes
// runs in milliseconds and gives the same pixels every time.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "host/headless/script.h"
#include "host/printer/printer.h"
#include "machine/graphics.h"
#include "machine/host.h"

namespace headless {

class HeadlessHost : public machine::Host {
 public:
  HeadlessHost() = default;
  explicit HeadlessHost(std::vector<Step> steps);

  // More steps after those already queued (their times follow on from the last one).
  void add_steps(const std::vector<Step>& steps);
  void add_script(std::string_view text);  // parse_script, then add_steps

  // The screen that snapshot steps write; attach the machine's graphics before running.
  void attach(const machine::Graphics& graphics) { graphics_ = &graphics; }
  // Folder that relative snapshot names are written into (default: the working directory).
  void set_snapshot_dir(std::filesystem::path dir) { snapshot_dir_ = std::move(dir); }

  uint64_t now_us() override { return now_us_; }
  bool pump(machine::HostInput& input) override;
  void wait_until(uint64_t deadline_us) override;
  void present(const machine::Frame& frame) override;
  bool wants_argb() const override { return false; }  // snapshots are palette images
  machine::PrinterSink& printer() override { return printer_; }
  void bell() override { ++bells_; }

  bool script_done() const;
  std::size_t steps_applied() const { return next_step_; }
  uint64_t frames_presented() const { return frames_presented_; }
  uint64_t bells() const { return bells_; }
  // The printer behind the port: by default ready and keeping what it is sent in memory; the
  // executable sets it up from its options. set-printer steps make it ready or not.
  printer::Printer& host_printer() { return printer_; }

 private:
  void apply(const Step& step, machine::HostInput& input);

  std::vector<Step> steps_;
  std::vector<uint64_t> step_times_us_;  // when each step is due
  uint64_t end_time_us_ = 0;             // when the script is over
  std::size_t next_step_ = 0;
  uint64_t now_us_ = 0;
  uint64_t frames_presented_ = 0;
  uint64_t bells_ = 0;
  const machine::Graphics* graphics_ = nullptr;
  std::filesystem::path snapshot_dir_;
  printer::Printer printer_;
};

}  // namespace headless
