// A machine on a headless host with the binding bound to it and graphics open, and a second,
// bare Graphics to draw the expected picture with the typed calls.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "host/headless/headless_host.h"
#include "machine/firmware_functions.h"
#include "machine/graphics.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/pens.h"

// Patterns for codes 16..47: code c has rows of c + 1, c + 2, ... so neighbouring codes differ
// and every pattern holds several indices.
inline std::array<std::byte, 8> test_pattern_bytes(uint16_t code) {
  std::array<std::byte, 8> bytes{};
  for (std::size_t row = 0; row < 4; ++row) {
    uint16_t word = 0;
    for (std::size_t column = 0; column < 4; ++column) {
      const auto index = static_cast<uint16_t>((code + row * 4 + column) % 15 + 1);
      word = static_cast<uint16_t>(word | (index << (12 - 4 * column)));
    }
    bytes[2 * row] = static_cast<std::byte>(word & 0xFF);
    bytes[2 * row + 1] = static_cast<std::byte>(word >> 8);
  }
  return bytes;
}

inline std::span<const std::byte, 8> test_pattern_lookup(uint16_t code) {
  static std::array<std::array<std::byte, 8>, 32> table = [] {
    std::array<std::array<std::byte, 8>, 32> t{};
    for (uint16_t i = 0; i < 32; ++i) t[i] = test_pattern_bytes(static_cast<uint16_t>(i + 16));
    return t;
  }();
  return table.at(code - 16u);
}

class PlatformTest : public ::testing::Test {
 protected:
  // The default script keeps the host running long past any test, so services that read
  // input never find the script over.
  explicit PlatformTest(std::string_view script = "wait 3600000") : script_(script) {}

  void SetUp() override {
    platform::firmware_state = {};
    platform::pen_state = {};
    platform::set_pattern_lookup(test_pattern_lookup);
    platform::set_scan_wait(nullptr);
    host_.add_script(script_);
    machine_ = std::make_unique<machine::Machine>(host_);
    platform::bind_machine(*machine_);
    platform::open_graphics();
    reference_.open();
    machine_->counts().clear();
  }

  machine::Machine& machine() { return *machine_; }
  const machine::Graphics& screen() const { return machine_->graphics(); }
  uint8_t pixel(int x, int y) const { return machine_->graphics().pixel(x, y); }

  uint64_t graphics_calls(uint16_t function) const {
    return machine_->counts().firmware(machine::SUBSYSTEM_GRAPHICS, function);
  }
  uint64_t all_firmware_calls() const {
    uint64_t total = 0;
    for (uint16_t subsystem : {machine::SUBSYSTEM_PRINTER, machine::SUBSYSTEM_POINTER,
                               machine::SUBSYSTEM_GRAPHICS, machine::SUBSYSTEM_KEYBOARD}) {
      for (uint16_t function = 0; function < 64; ++function) {
        total += machine_->counts().firmware(subsystem, function);
      }
    }
    return total;
  }

  // Empty when the two screens hold the same indices, else where they first differ.
  static std::string first_difference(const machine::Graphics& a, const machine::Graphics& b) {
    for (int y = 0; y < machine::SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < machine::SCREEN_WIDTH; ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) {
          std::ostringstream out;
          out << "(" << x << ", " << y << "): " << int{a.pixel(x, y)} << " vs "
              << int{b.pixel(x, y)};
          return out.str();
        }
      }
    }
    return {};
  }

  static int count_not(const machine::Graphics& g, uint8_t index) {
    int n = 0;
    for (uint8_t p : g.video()) n += p != index ? 1 : 0;
    return n;
  }

  std::string script_;
  headless::HeadlessHost host_;
  std::unique_ptr<machine::Machine> machine_;
  machine::Graphics reference_;
};
