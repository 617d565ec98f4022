// The program on a display of the host's own, as in the desktop window, but on a virtual clock
// so machine time can be read exactly: the start screen is shown at once, a press is drawn
// without waiting out the input paces, and a held airbrush with no new input sprays at the
// pointer's pace, read for read.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/panels.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_state.h"
#include "program/script_steps.h"

namespace {

using machine::InputRead;

constexpr int X = 100, Y = 150;  // a pixel of the canvas
constexpr std::size_t AT = static_cast<std::size_t>(249 - Y) * machine::SCREEN_WIDTH + X;

class OwnDisplayHost : public headless::HeadlessHost {
 public:
  bool prompt_display() const override { return true; }
  bool pump(machine::HostInput& input) override {
    const uint8_t buttons = input.buttons;
    if (first_pump_us == ~uint64_t{0}) first_pump_us = now_us();
    const bool go_on = HeadlessHost::pump(input);
    if (input.buttons != buttons)
      (input.buttons != 0 ? presses_us : releases_us).push_back(now_us());
    const uint64_t reads = input.reads[static_cast<std::size_t>(InputRead::Position)];
    // Nothing passes between a position read and the buttons read after it, which pumps.
    if (reads != position_reads_) position_reads_us.push_back(now_us());
    position_reads_ = reads;
    return go_on;
  }
  void present(const machine::Frame& frame) override {
    HeadlessHost::present(frame);
    if (frames_us.empty()) first_pump_before_frame_us = first_pump_us;
    frames_us.push_back(now_us());
    if (frame.indices[AT] != 0 && painted_us == 0) painted_us = now_us();
  }

  std::vector<uint64_t> presses_us, releases_us, position_reads_us, frames_us;
  uint64_t painted_us = 0;  // the first frame with the pixel painted
  uint64_t first_pump_us = ~uint64_t{0};
  uint64_t first_pump_before_frame_us = 0;

 private:
  uint64_t position_reads_ = 0;
};

void run(OwnDisplayHost& host, const std::string& script) {
  program::reset_program_state();
  machine::Machine machine(host);
  platform::bind_machine(machine);
  host.add_script(script);
  try {
    program::run_program();
  } catch (const machine::MachineHalt&) {
  }
}

// The window shows nothing until the first picture comes: input that comes with the start (the
// pointer where the mouse is) does not hold it back, as it holds back later refreshes until the
// program has drawn what follows it.
TEST(OwnDisplay, TheStartScreenIsShownAtTheProgramsFirstLookForInput) {
  OwnDisplayHost host;
  run(host, "move " + xy(X, Y) + "\nwait 100\n");
  ASSERT_FALSE(host.frames_us.empty());
  EXPECT_EQ(host.frames_us.front(), host.first_pump_before_frame_us);
}

TEST(OwnDisplay, APressIsDrawnWithoutWaitingOutTheInputPaces) {
  OwnDisplayHost host;
  run(host, "move " + xy(X, Y) + "\nwait 500\ndown left\nwait 100\nup left\nwait 100\n");
  ASSERT_EQ(host.presses_us.size(), 1u);
  ASSERT_NE(host.painted_us, 0u) << "Draw painted nothing where pressed";
  // The stroke's first poll takes no pace after the press: not the key read's, nor the
  // pointer's.
  EXPECT_LT(host.painted_us - host.presses_us[0], machine::CONSOLE_IDLE_US);
}

TEST(OwnDisplay, AHeldAirbrushWithNoNewInputSpraysAtThePointersPace) {
  OwnDisplayHost host;
  run(host, press(core::PANEL_MAIN, MAIN_BRUSH) + press(core::PANEL_BRUSH, BRUSH_AIRBRUSH) +
                press(core::PANEL_BRUSH, BRUSH_VAST) + "move " + xy(X, Y) +
                "\nwait 300\ndown left\nwait 300\nmove 120 140\nwait 200\nup left\nwait 100\n");
  ASSERT_FALSE(host.presses_us.empty());
  ASSERT_FALSE(host.releases_us.empty());
  const uint64_t pressed = host.presses_us.back();
  const uint64_t released = host.releases_us.back();
  ASSERT_NE(host.painted_us, 0u) << "the airbrush sprayed nothing";
  // The main loop's poll takes the press at once; the program waits for the display before
  // it takes the airbrush's pointer away (its own pace), then the stroke reads once a dab, one
  // read every POINTER_READ_US until the release, the move halfway included.
  std::vector<uint64_t> held;
  for (const uint64_t t : host.position_reads_us)
    if (t >= pressed && t < released) held.push_back(t);
  ASSERT_GT(held.size(), 200u);
  EXPECT_EQ(held.front(), pressed);
  for (std::size_t i = 2; i < held.size(); ++i)
    ASSERT_EQ(held[i] - held[i - 1], machine::POINTER_READ_US) << "read " << i;
  EXPECT_LE(released - held.back(), machine::POINTER_READ_US);
}

}  // namespace
