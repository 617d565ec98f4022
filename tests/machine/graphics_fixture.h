// A graphics device on its own, with a busy picture and helpers to compare the screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "machine/graphics.h"

class GraphicsTest : public ::testing::Test {
 protected:
  using Paint = machine::Paint;
  using Point = machine::Point;

  static Paint solid(uint16_t colour) { return Paint{Paint::Kind::Solid, colour, 0}; }
  static Paint pattern(uint8_t slot) { return Paint{Paint::Kind::Pattern, 0, slot}; }

  // Every pixel a random index (fixed seed), so a wrongly inverted pixel cannot hide.
  void busy_picture(uint32_t seed = 1234) {
    std::mt19937 random(seed);
    for (uint8_t& p : gfx().video()) p = static_cast<uint8_t>(random() & 0x0F);
  }

  std::vector<uint8_t> screen() const {
    return {graphics_->video().begin(), graphics_->video().end()};
  }

  // Loads a pattern from its four row words (top row first, leftmost pixel in bits 15..12).
  void define_pattern(uint16_t slot, std::array<uint16_t, 4> rows) {
    std::array<std::byte, 8> bytes{};
    for (std::size_t r = 0; r < 4; ++r) {
      bytes[2 * r] = std::byte(static_cast<uint8_t>(rows[r] & 0xFF));
      bytes[2 * r + 1] = std::byte(static_cast<uint8_t>(rows[r] >> 8));
    }
    gfx().define_pattern(slot, bytes);
  }

  int count(uint8_t index) const {
    int n = 0;
    for (uint8_t p : graphics_->video()) n += p == index;
    return n;
  }

  machine::Graphics& gfx() { return *graphics_; }
  const machine::Graphics& gfx() const { return *graphics_; }

  std::unique_ptr<machine::Graphics> graphics_ = std::make_unique<machine::Graphics>();
};
