// The clock: the scan-position wait sleeps instead of spinning, frames are shown at most once
// per refresh and only when the picture changed, and the busy delay keeps time.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using machine::FRAME_PERIOD_US;
using machine::Machine;
using machine::graphics_functions::READ_SCAN_POSITION;
using machine::graphics_functions::SET_PALETTE_ENTRY;
using machine::graphics_functions::SET_SCREEN_COLOUR;
using machine::pointer_functions::READ_BUTTONS;
using machine::pointer_functions::READ_POSITION;
using machine_test::FakeHost;

class ClockTest : public ::testing::Test {
 protected:
  uint16_t read_scan() {
    ++scan_reads;
    std::array<uint16_t, 1> block{0xFFFF};
    m.firmware(machine::SUBSYSTEM_GRAPHICS, READ_SCAN_POSITION, 0, block);
    return block[0];
  }
  // The program's wait for the display, with a guard against spinning.
  void wait_for_scan() {
    int reads = 0;
    while (read_scan() < 51) ASSERT_LT(++reads, 5) << "the first loop spins";
    reads = 0;
    while (read_scan() > 51) ASSERT_LT(++reads, 5) << "the second loop spins";
  }
  void poll() {
    std::array<uint16_t, 2> block{};
    m.firmware(machine::SUBSYSTEM_POINTER, READ_POSITION, 0, block);
  }
  // One marker dot at (7, 7) in the colour, through the firmware as the program draws.
  void draw_dot(uint16_t colour) {
    const std::array<uint16_t, 6> attributes{1, 1, 1, colour, 0, 0};
    const std::array<uint16_t, 2> point{7, 7};
    std::memcpy(marker_attributes.data(), attributes.data(), sizeof attributes);
    std::memcpy(dot.data(), point.data(), sizeof point);
    const machine::FarAddress a = m.memory().map(marker_attributes);
    const machine::FarAddress p = m.memory().map(dot);
    std::array<uint16_t, 5> block{a.offset, a.segment, p.offset, p.segment, 1};
    m.firmware(machine::SUBSYSTEM_GRAPHICS, machine::graphics_functions::DRAW_MARKERS, 0, block);
  }
  void set_pixel(int x, int y, uint8_t index) {
    m.graphics().video()[static_cast<std::size_t>(y) * machine::SCREEN_WIDTH + x] = index;
  }

  FakeHost host;
  Machine m{host};
  int scan_reads = 0;
  std::array<std::byte, 12> marker_attributes{};
  std::array<std::byte, 4> dot{};
};

TEST_F(ClockTest, ScanPositionRunsThroughTheLinesOfAFrame) {
  // A read after one in an earlier frame that was below the waiting line sees the true
  // position: no sleeping rule applies to it.
  const uint64_t offsets[] = {0, 1'000, 3'244, 3'245, 8'000, 16'000, 16'666};
  uint64_t base = 0;
  for (const uint64_t offset : offsets) {
    base += 10 * FRAME_PERIOD_US;
    host.now = base + 10;
    EXPECT_EQ(read_scan(), 0);
    host.now = base + FRAME_PERIOD_US + offset;
    const uint64_t before = host.now;
    EXPECT_EQ(read_scan(), offset * machine::SCAN_LINES / FRAME_PERIOD_US) << offset;
    EXPECT_EQ(host.now, before);
  }
}

TEST_F(ClockTest, AWaitEndsWithinAFrameFromAnywhere) {
  // Start at many points of a frame, each after different earlier reads: none lately, one at
  // the start of the same frame, one late in the frame before.
  uint64_t base = 0;
  for (uint64_t offset = 0; offset < FRAME_PERIOD_US; offset += 197) {
    for (int earlier = 0; earlier < 3; ++earlier) {
      SCOPED_TRACE(testing::Message() << "offset " << offset << " earlier " << earlier);
      base += 40 * FRAME_PERIOD_US;
      host.now = base;
      if (earlier == 1) {
        host.now = base + FRAME_PERIOD_US;
        read_scan();
      } else if (earlier == 2) {
        host.now = base + 10'000;
        read_scan();
      }
      host.now = std::max(host.now, base + FRAME_PERIOD_US + offset);
      const uint64_t before = host.now;
      scan_reads = 0;
      wait_for_scan();
      EXPECT_LE(host.now - before, FRAME_PERIOD_US + 3'300);
      EXPECT_LE(scan_reads, 4);
      // It ends on the line it waits for, or at the start of a frame.
      const uint64_t in_frame = host.now % FRAME_PERIOD_US;
      EXPECT_TRUE(in_frame == 0 || (in_frame * machine::SCAN_LINES / FRAME_PERIOD_US == 51))
          << in_frame;
    }
  }
}

TEST_F(ClockTest, MainLoopPassesTakeAboutOneFrameEach) {
  // A pass as the main loop makes it: wait, draw, poll, wait, erase.
  wait_for_scan();
  const uint64_t start = host.now;
  const int passes = 120;
  scan_reads = 0;
  for (int i = 0; i < passes; ++i) {
    wait_for_scan();
    poll();
    wait_for_scan();
  }
  const uint64_t elapsed = host.now - start;
  EXPECT_GE(elapsed, (passes - 1) * FRAME_PERIOD_US);
  EXPECT_LE(elapsed, (passes + 1) * FRAME_PERIOD_US);
  EXPECT_LE(scan_reads, passes * 2 * 4);
}

TEST_F(ClockTest, FramesAreShownAtMostOncePerRefreshWhilePicturesChange) {
  for (int i = 0; i < 1'000; ++i) {  // two seconds of polling, a new pixel every poll
    set_pixel(i % 320, (i / 320) % 250, static_cast<uint8_t>(1 + i % 15));
    poll();
  }
  const uint64_t elapsed = host.now;
  ASSERT_FALSE(host.frames.empty());
  EXPECT_LE(host.frames.size(), elapsed / FRAME_PERIOD_US + 1);
  EXPECT_GE(host.frames.size(), elapsed / FRAME_PERIOD_US - 1);
  for (std::size_t i = 1; i < host.frames.size(); ++i) {
    EXPECT_GT(host.frames[i].time_us / FRAME_PERIOD_US,
              host.frames[i - 1].time_us / FRAME_PERIOD_US)
        << "two frames in one refresh";
  }
}

TEST_F(ClockTest, FramesAreShownOnlyWhenThePictureChanged) {
  for (int i = 0; i < 50; ++i) poll();
  ASSERT_EQ(host.frames.size(), 1u);  // the first frame, then nothing new to show

  set_pixel(5, 5, 9);
  for (int i = 0; i < 50; ++i) poll();
  EXPECT_EQ(host.frames.size(), 2u);

  // Drawn and erased between two refreshes: the same picture, no frame.
  set_pixel(6, 6, 9);
  set_pixel(6, 6, 0);
  for (int i = 0; i < 50; ++i) poll();
  EXPECT_EQ(host.frames.size(), 2u);

  std::array<uint16_t, 2> palette{0, 4};  // index 0 shows red: every pixel of it changes
  m.firmware(machine::SUBSYSTEM_GRAPHICS, SET_PALETTE_ENTRY, 0, palette);
  for (int i = 0; i < 50; ++i) poll();
  ASSERT_EQ(host.frames.size(), 3u);
  EXPECT_EQ(host.frames.back().palette_argb[0], machine::HARDWARE_COLOURS[4]);
}

TEST_F(ClockTest, AFrameCarriesTheIndicesTopRowFirst) {
  set_pixel(0, 249, 5);  // top left
  set_pixel(319, 0, 7);  // bottom right
  poll();
  ASSERT_EQ(host.frames.size(), 1u);
  const auto& frame = host.frames[0];
  ASSERT_EQ(frame.indices.size(), static_cast<std::size_t>(320 * 250));
  EXPECT_EQ(frame.indices[0], 5);
  EXPECT_EQ(frame.indices.back(), 7);
  EXPECT_EQ(frame.argb[0], machine::HARDWARE_COLOURS[5]);
  EXPECT_EQ(frame.argb.back(), machine::HARDWARE_COLOURS[7]);
  EXPECT_EQ(frame.palette_argb[15], machine::HARDWARE_COLOURS[15]);
}

// The display's surround (the window host's letterbox) shows the screen colour, a palette
// index seen through the palette like any pixel; a change to it alone is a new picture.
TEST_F(ClockTest, AFrameCarriesTheScreenColourThroughThePalette) {
  poll();
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_EQ(host.frames[0].screen_colour_argb, machine::HARDWARE_COLOURS[0]);

  std::array<uint16_t, 1> colour{6};
  m.firmware(machine::SUBSYSTEM_GRAPHICS, SET_SCREEN_COLOUR, 0, colour);
  for (int i = 0; i < 20; ++i) poll();
  ASSERT_EQ(host.frames.size(), 2u) << "a new screen colour alone is shown";
  EXPECT_EQ(host.frames[1].screen_colour_argb, 0xFFAA5500u);  // brown

  std::array<uint16_t, 2> palette{6, 1};  // index 6 now shows blue
  m.firmware(machine::SUBSYSTEM_GRAPHICS, SET_PALETTE_ENTRY, 0, palette);
  for (int i = 0; i < 20; ++i) poll();
  ASSERT_EQ(host.frames.size(), 3u);
  EXPECT_EQ(host.frames[2].screen_colour_argb, machine::HARDWARE_COLOURS[1]);

  colour[0] = 0x0106;  // only the index counts
  m.firmware(machine::SUBSYSTEM_GRAPHICS, SET_SCREEN_COLOUR, 0, colour);
  for (int i = 0; i < 20; ++i) poll();
  EXPECT_EQ(host.frames.size(), 3u) << "the same colour shown is no new picture";
}

TEST_F(ClockTest, AFarBehindDeadlineShowsNoBurstAndKeepsToFrameStarts) {
  poll();
  host.now += 10 * FRAME_PERIOD_US + 123;  // a long stall
  set_pixel(1, 1, 1);
  poll();
  set_pixel(1, 1, 2);
  poll();
  set_pixel(1, 1, 3);
  poll();
  // No burst of catching-up frames: just the one after the stall.
  EXPECT_EQ(host.frames.size(), 2u);
  // Refreshes keep to the starts of the scan's frames, so waits for the display stay in step.
  for (int i = 0; i < 40; ++i) {
    set_pixel(2, 2, static_cast<uint8_t>(1 + i % 15));
    wait_for_scan();
  }
  ASSERT_GT(host.frames.size(), 2u);
  for (std::size_t i = 2; i < host.frames.size(); ++i)
    EXPECT_EQ(host.frames[i].time_us % FRAME_PERIOD_US, 0u) << "frame " << i;
}

// A shape drawn after one wait for the display and taken away after the next is on show in a
// frame, wherever in a frame the first wait began, even though drawing takes no machine time.
TEST_F(ClockTest, WhatIsDrawnBetweenTwoWaitsReachesTheDisplay) {
  constexpr std::size_t DOT = (249 - 7) * machine::SCREEN_WIDTH + 7;  // top row first
  for (uint64_t offset = 0; offset < FRAME_PERIOD_US; offset += 331) {
    SCOPED_TRACE(testing::Message() << "offset " << offset);
    host.now = (host.now / FRAME_PERIOD_US + 30) * FRAME_PERIOD_US + offset;
    wait_for_scan();
    const std::size_t before = host.frames.size();
    draw_dot(9);
    wait_for_scan();
    draw_dot(0);
    bool shown = false;
    for (std::size_t i = before; i < host.frames.size(); ++i)
      shown = shown || host.frames[i].indices[DOT] == 9;
    EXPECT_TRUE(shown);
  }
}

TEST_F(ClockTest, BusyDelayTakesItsUnitsAndKeepsShowingFrames) {
  poll();
  const std::size_t frames_before = host.frames.size();
  set_pixel(10, 10, 4);
  const uint64_t before = host.now;
  m.busy_delay(25);  // 100 ms
  EXPECT_EQ(host.now - before, 25 * machine::DELAY_UNIT_US);
  EXPECT_EQ(host.frames.size(), frames_before + 1);
  EXPECT_EQ(host.frames.back().indices[static_cast<std::size_t>(239) * 320 + 10], 4);

  const uint64_t pumps = host.pumps;
  m.busy_delay(0);
  EXPECT_EQ(host.now - before, 25 * machine::DELAY_UNIT_US);
  EXPECT_GT(host.pumps, pumps);
}

TEST_F(ClockTest, BusyDelayShorterThanARefreshStillShowsWhatWasDrawnBeforeIt) {
  // A flash: on for one unit, off for one unit, each shorter than a refresh period.
  poll();
  for (const uint8_t shown : {uint8_t{5}, uint8_t{0}, uint8_t{5}, uint8_t{0}}) {
    const std::size_t frames_before = host.frames.size();
    const uint64_t before = host.now;
    set_pixel(20, 30, shown);
    m.busy_delay(1);
    ASSERT_EQ(host.frames.size(), frames_before + 1) << "the change never reached the display";
    EXPECT_EQ(host.frames.back().indices[static_cast<std::size_t>(249 - 30) * 320 + 20], shown);
    EXPECT_GE(host.now - before, machine::DELAY_UNIT_US);
    EXPECT_LE(host.now - before, machine::FRAME_PERIOD_US + machine::DELAY_UNIT_US);
  }
}

TEST_F(ClockTest, SleepsStopForInputAndGoOn) {
  // Input due in the middle of a delay is taken at its time, and the delay still ends on time.
  host.at(5'000, [](machine::HostInput& in) { in.buttons = machine::BUTTON_LEFT; });
  m.busy_delay(3);
  EXPECT_EQ(host.now, 12'000u);
  EXPECT_GE(host.waits, 2u);
  std::array<uint16_t, 1> buttons{};
  m.firmware(machine::SUBSYSTEM_POINTER, READ_BUTTONS, 0, buttons);
  EXPECT_EQ(buttons[0], machine::BUTTON_LEFT);
}

}  // namespace
