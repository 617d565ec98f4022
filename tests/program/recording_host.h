// A headless host that keeps every frame the machine shows, so a test can see what was on the
// display for a moment: a flash, a rubber band.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/headless/headless_host.h"
#include "machine/host.h"
#include "machine/machine.h"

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

  std::vector<std::vector<uint8_t>> frames;
};
