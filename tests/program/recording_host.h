// A headless host that keeps every frame the machine shows, so a test can see what was on the
// display for a moment: a flash, a rubber band. Once it watches the machine's screen it also
// keeps the screen as it stands at every call that takes in input or reads the scan, whether a
// frame is due then or not: what is drawn between two waits for the display shows there even
// when drawing takes no machine time.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/headless/headless_host.h"
#include "machine/graphics.h"
#include "machine/host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/program_state.h"

// Frames keep the machine's order: top row first.
class RecordingHost : public headless::HeadlessHost {
 public:
  void present(const machine::Frame& frame) override {
    HeadlessHost::present(frame);
    frames.emplace_back(frame.indices.begin(), frame.indices.end());
  }

  // The palette index of screen pixel (x, y), y from the bottom, in a recorded frame.
  static uint8_t frame_pixel(const std::vector<uint8_t>& frame, int x, int y) {
    const auto top_row = static_cast<std::size_t>(machine::SCREEN_HEIGHT - 1 - y);
    return frame[top_row * machine::SCREEN_WIDTH + static_cast<std::size_t>(x)];
  }

  void watch(const machine::Graphics& graphics) { watched_ = &graphics; }
  bool pump(machine::HostInput& input) override {
    if (watched_ != nullptr) {
      const auto video = watched_->video();
      if (samples.empty() || !std::equal(video.begin(), video.end(), samples.back().begin()))
        samples.emplace_back(video.begin(), video.end());
    }
    return HeadlessHost::pump(input);
  }
  // The palette index of screen pixel (x, y) in a sample, which is stored bottom row first.
  static uint8_t sample_pixel(const std::vector<uint8_t>& sample, int x, int y) {
    return sample[static_cast<std::size_t>(y) * machine::SCREEN_WIDTH +
                  static_cast<std::size_t>(x)];
  }

  std::vector<std::vector<uint8_t>> frames;
  std::vector<std::vector<uint8_t>> samples;  // each differs from the one before

 private:
  const machine::Graphics* watched_ = nullptr;
};

// The program's state reset and the firmware bound to a fresh machine on a recording host.
struct RecordedMachine {
  RecordedMachine() {
    program::reset_program_state();
    machine = std::make_unique<machine::Machine>(host);
    platform::bind_machine(*machine);
  }

  RecordingHost host;
  std::unique_ptr<machine::Machine> machine;
};
