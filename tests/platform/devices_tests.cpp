// The DOS call, pointer, keyboard-state and printer bindings against a scripted host.
#include "platform_fixture.h"

namespace {

using machine::pointer_functions::SET_RATIO;
using machine::printer_functions::PRINTER_STATUS;
using platform::firmware_state;

using DosTest = PlatformTest;

TEST_F(DosTest, FailingFunctionReturnsMinusOneAndKeepsTheErrorCode) {
  // Function 0x36 reports disk space, and DOS marks a bad drive there with AX 0xFFFF, which is -1
  // as an int16_t. The mounted drive gives the successful call further down a positive answer to
  // return.
  ASSERT_TRUE(machine().disk().mount('C', "."));
  EXPECT_EQ(platform::call_dos({.function = 0xEE}), -1);
  EXPECT_EQ(machine().counts().dos(0xEE), 1u);
  const uint16_t error = firmware_state.dos_error_code;
  EXPECT_NE(error, 0);
  // The wrapper's -1 says only that the call failed. The code itself is the AX of that call, held
  // in dos_error_code so that a later success, which overwrites dos_result, does not lose it.
  EXPECT_EQ(error, firmware_state.dos_result.ax);

  // A call that succeeds returns AX and leaves the error code alone.
  const int16_t sectors = platform::call_dos({.function = 0x36});
  EXPECT_EQ(sectors, static_cast<int16_t>(firmware_state.dos_result.ax));
  EXPECT_GT(sectors, 0);
  EXPECT_GT(firmware_state.dos_result.cx, 0) << "bytes per sector kept";
  EXPECT_EQ(firmware_state.dos_error_code, error);
}

TEST_F(DosTest, TheFunctionGoesInTheHighByteAndAlInTheLow) {
  platform::call_dos({.function = 0x36});
  EXPECT_EQ(machine().counts().dos(0x36), 1u);
  // With the two bytes the wrong way round the call would be counted under 0x00, so this zero is
  // what proves the order.
  EXPECT_EQ(machine().counts().dos(0x00), 0u);
  platform::call_dos({.function = 0x36, .al = 0});
  EXPECT_EQ(machine().counts().dos(0x36), 2u);
  // AL carries the exit status.
  try {
    // The call does not return: the halt is thrown out through call_dos, and the next line is
    // reached only if that fails to happen.
    platform::call_dos({.function = 0x4C, .al = 3});
    ADD_FAILURE() << "ending the process halts the machine";
  } catch (const machine::MachineHalt& halt) {
    EXPECT_EQ(halt.reason, machine::MachineHalt::Reason::ProcessExit);
    EXPECT_EQ(halt.status, 3);
  }
}

TEST_F(DosTest, MachineDelayTakesItsUnitsOfMachineTime) {
  const uint64_t before = host_.now_us();
  platform::machine_delay(5);
  const uint64_t taken = host_.now_us() - before;
  // Five units are the least allowed. The upper bound of ten leaves room for the cost of the call
  // but still catches a unit counted twice.
  EXPECT_GE(taken, 5 * machine::DELAY_UNIT_US);
  EXPECT_LT(taken, 10 * machine::DELAY_UNIT_US);
}

class PointerTest : public PlatformTest {
 protected:
  // SetUp waits for the first three steps, the move, the button and the key. The wait after them
  // is a fourth, which it does not count.
  PointerTest() : PlatformTest("move 100 50\ndown left\nkeydown op\nwait 3600000") {}
  void SetUp() override {
    PlatformTest::SetUp();
    platform::pointer_open();
    // Polls, as the program makes them, until the three steps have come (a step waits for
    // the program to read its input).
    int16_t x = 0, y = 0;
    while (host_.steps_applied() < 3) platform::read_pointer_position(x, y);
  }
};

TEST_F(PointerTest, PositionButtonsAndLimits) {
  int16_t x = 0, y = 0;
  platform::read_pointer_position(x, y);
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 50);
  EXPECT_EQ(platform::read_pointer_buttons(), machine::BUTTON_LEFT);
  platform::set_pointer_limits(0, 0, 60, 40);
  // The pointer has not moved since the last read: the new limits alone pull (100, 50) back to
  // their corner (60, 40).
  platform::read_pointer_position(x, y);
  EXPECT_EQ(x, 60);
  EXPECT_EQ(y, 40);
}

TEST_F(PointerTest, KeyStateBytesReadThroughTheTableAddress) {
  platform::read_pointer_buttons();  // a poll, so the table is current
  const machine::FarAddress table = platform::get_key_state_table();
  EXPECT_NE(table.segment, 0);
  // The script still holds the key down, so its bit 0x20 in byte 3 is set, while byte 5 has no key
  // down.
  EXPECT_EQ(platform::read_far_byte(table, 3) & 0x20, 0x20);  // the op key
  EXPECT_EQ(platform::read_far_byte(table, 5), 0);
  // KEY_STATE_BYTES is the first offset past the table. Reads there, at the far end of the segment
  // or in segment 3 give 0 instead of failing.
  EXPECT_EQ(platform::read_far_byte(table, machine::KEY_STATE_BYTES), 0);
  EXPECT_EQ(platform::read_far_byte(table, 0xFFFF), 0);
  EXPECT_EQ(platform::read_far_byte(machine::FarAddress{3, 0}, 0), 0);
}

// Records each change of movement ratio the machine passes on to its host.
class RatioHost : public headless::HeadlessHost {
 public:
  void set_pointer_captured(bool captured) override { captured_.push_back(captured); }
  std::vector<bool> captured_;
};

TEST(PointerRatio, TwoTwoHalvesTheMovementAndOneOneGivesItBack) {
  // There is no fixture here, so the test clears the shared firmware state and binds its own
  // machine before the first platform call.
  RatioHost host;
  host.add_script("wait 3600000");
  machine::Machine m(host);
  platform::firmware_state = {};
  platform::bind_machine(m);
  platform::pointer_open();
  platform::set_pointer_ratio(2, 2);
  platform::set_pointer_ratio(2, 2);  // no change: the host hears nothing more
  platform::set_pointer_ratio(1, 1);
  EXPECT_EQ(host.captured_, (std::vector<bool>{true, false}));
  // All three calls are counted, the repeated one too, though only two of them changed anything
  // for the host.
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_POINTER, SET_RATIO), 3u);
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_GRAPHICS, SET_RATIO), 0u)
      << "counted as the pointer's function, not the graphics one of the same number";
}

using PrinterTest = PlatformTest;

TEST_F(PrinterTest, StatusFollowsTheSinkAndBytesArriveInOrder) {
  EXPECT_NE(platform::printer_status(), 0);
  platform::printer_output(0x1B);
  platform::printer_output(0x40);
  EXPECT_EQ(host_.host_printer().bytes(), (std::vector<uint8_t>{0x1B, 0x40}));
  host_.host_printer().set_ready(false);
  EXPECT_EQ(platform::printer_status(), 0);
  EXPECT_EQ(machine().counts().firmware(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS), 2u);
}

}  // namespace
