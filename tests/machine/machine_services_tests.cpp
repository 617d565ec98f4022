// The pointer, keyboard-state, printer and DOS services, driven through the interrupts the
// program raises.
#include <gtest/gtest.h>
#include <sys/statvfs.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>

#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using machine::DosRegisters;
using machine::DosResult;
using machine::Machine;
using machine::MachineHalt;
using machine::keyboard_functions::GET_KEY_STATE_TABLE;
using machine::pointer_functions::POINTER_CLOSE;
using machine::pointer_functions::POINTER_OPEN;
using machine::pointer_functions::READ_BUTTONS;
using machine::pointer_functions::READ_POSITION;
using machine::pointer_functions::SET_LIMITS;
using machine::pointer_functions::SET_RATIO;
using machine::printer_functions::PRINTER_OUTPUT;
using machine::printer_functions::PRINTER_STATUS;
using machine_test::FakeHost;

class ServicesTest : public ::testing::Test {
 protected:
  void pointer(uint16_t function, std::span<uint16_t> block) {
    m.firmware(machine::SUBSYSTEM_POINTER, function, 0, block);
  }
  std::array<int16_t, 2> position() {
    std::array<uint16_t, 2> block{0xAAAA, 0xAAAA};
    pointer(READ_POSITION, block);
    return {static_cast<int16_t>(block[0]), static_cast<int16_t>(block[1])};
  }
  void limits(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    std::array<uint16_t, 4> block{static_cast<uint16_t>(x0), static_cast<uint16_t>(y0),
                                  static_cast<uint16_t>(x1), static_cast<uint16_t>(y1)};
    pointer(SET_LIMITS, block);
  }
  void ratio(uint16_t x, uint16_t y) {
    std::array<uint16_t, 2> block{x, y};
    pointer(SET_RATIO, block);
  }
  void host_pointer(int16_t x, int16_t y) {
    host.now_then([x, y](machine::HostInput& in) {
      in.motion_x += x - in.pointer_x;
      in.motion_y += y - in.pointer_y;
      in.pointer_x = x;
      in.pointer_y = y;
    });
  }
  DosResult dos(uint8_t function, uint16_t dx = 0, uint16_t al = 0) {
    DosRegisters in;
    in.ax = static_cast<uint16_t>((function << 8) | al);
    in.dx = dx;
    return m.dos(in);
  }
  uint8_t read_key() { return static_cast<uint8_t>(dos(0x06, 0xFF).ax & 0xFF); }

  // Declared before the machine that is built on it, so it is constructed first and destroyed
  // last.
  FakeHost host;
  Machine m{host};
};

// --- pointer ---------------------------------------------------------------------------------

TEST_F(ServicesTest, PointerLimitsClampThePosition) {
  struct Case {
    int16_t x0, y0, x1, y1;  // limits as the program gives them
    int16_t host_x, host_y;
    int16_t want_x, want_y;
  };
  const Case cases[] = {
      {0, 0, 319, 249, 319, 249, 319, 249},    // the program's own limits: every pixel reachable
      {10, 20, 100, 120, 300, 200, 100, 120},  // beyond the top right corner
      {10, 20, 100, 120, 0, 0, 10, 20},        // beyond the bottom left corner
      {10, 20, 100, 120, 50, 60, 50, 60},      // inside: untouched
      {100, 120, 10, 20, 0, 200, 10, 120},     // corners given the other way round
      {-50, -50, 999, 999, 319, 0, 319, 0},    // limits past the screen stay on it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "limits " << c.x0 << "," << c.y0 << " " << c.x1 << ","
                                    << c.y1 << " host " << c.host_x << "," << c.host_y);
    // Every row sets all four limits, since those of the previous row are still in force on the
    // same machine.
    limits(c.x0, c.y0, c.x1, c.y1);
    host_pointer(c.host_x, c.host_y);
    const auto [x, y] = position();
    EXPECT_EQ(x, c.want_x);
    EXPECT_EQ(y, c.want_y);
    // The machine's own accessors must agree with the position handed to the program.
    EXPECT_EQ(m.pointer_x(), c.want_x);
    EXPECT_EQ(m.pointer_y(), c.want_y);
  }
}

TEST_F(ServicesTest, NarrowerLimitsPullInAPointerAlreadyOutside) {
  host_pointer(300, 200);
  // Makes the machine take up (300, 200) before the limits shrink. No read follows the new limits,
  // so setting them has to move the pointer by itself.
  position();
  limits(0, 0, 100, 100);
  EXPECT_EQ(m.pointer_x(), 100);
  EXPECT_EQ(m.pointer_y(), 100);
}

TEST_F(ServicesTest, DirectRatioTracksTheHostPointer) {
  const std::array<std::array<int16_t, 2>, 4> path{{{5, 7}, {200, 31}, {199, 30}, {0, 249}}};
  for (const auto& p : path) {
    host_pointer(p[0], p[1]);
    EXPECT_EQ(position(), p);
  }
  EXPECT_FALSE(host.captured);
}

TEST_F(ServicesTest, HalvedRatioMovesHalfTheHandMotionAndKeepsTheRest) {
  host_pointer(100, 100);
  position();
  ratio(2, 2);
  EXPECT_TRUE(host.captured);

  host_pointer(110, 100);  // 10 right: 5
  EXPECT_EQ(position(), (std::array<int16_t, 2>{105, 100}));
  host_pointer(113, 97);  // 3 right, 3 down: 1 each, a half pixel kept on both
  EXPECT_EQ(position(), (std::array<int16_t, 2>{106, 99}));
  host_pointer(116, 94);  // 3 more: the kept halves make 2
  EXPECT_EQ(position(), (std::array<int16_t, 2>{108, 97}));
  // The six units moved in the last two steps made exactly three pixels, so no remainder is left
  // and this unit starts a new half in the other direction.
  host_pointer(115, 95);  // one back: a half pixel, no move yet
  EXPECT_EQ(position(), (std::array<int16_t, 2>{108, 97}));
  // The second unit back completes a pixel on each axis: 108 - 1 = 107 and 97 + 1 = 98.
  host_pointer(114, 96);
  EXPECT_EQ(position(), (std::array<int16_t, 2>{107, 98}));

  ratio(1, 1);
  EXPECT_FALSE(host.captured);
  EXPECT_EQ(position(), (std::array<int16_t, 2>{114, 96}));  // back under the host pointer
}

TEST_F(ServicesTest, HalvedRatioStaysInsideTheLimits) {
  host_pointer(310, 5);
  position();
  ratio(2, 2);
  host_pointer(319, 0);
  // Only the motion grows here; the host position stays at the edge. Together with the move before
  // it that is 109 to the right, and half of it would carry 310 well past 319.
  host.now_then([](machine::HostInput& in) {
    in.motion_x += 100;  // a captured mouse keeps moving past the window edge
    in.motion_y -= 100;
  });
  EXPECT_EQ(position(), (std::array<int16_t, 2>{319, 0}));
}

TEST_F(ServicesTest, DirectRatioAlwaysGivesTheLargerMovement) {
  const int16_t hand[] = {1, 2, 3, 7, 40};
  for (const int16_t dx : hand) {
    SCOPED_TRACE(dx);
    int moved[2] = {0, 0};
    for (int halved = 0; halved < 2; ++halved) {
      ratio(halved ? 2 : 1, halved ? 2 : 1);
      host_pointer(100, 100);
      // Read instead of assumed to be 100: under the halved ratio the pointer follows motion and
      // needn't be where the host pointer is.
      const int16_t start = position()[0];
      host_pointer(static_cast<int16_t>(100 + dx), 100);
      moved[halved] = position()[0] - start;
    }
    EXPECT_EQ(moved[0], dx);
    // Strictly greater even for the smallest movement: a single unit moves one pixel directly and
    // none when halved.
    EXPECT_GT(moved[0], moved[1]);
  }
}

TEST_F(ServicesTest, ChangingRatioToTheSameValueDoesNotRecapture) {
  ratio(2, 2);
  ratio(2, 2);
  ratio(1, 1);
  ratio(1, 1);
  // One capture at the first ratio(2, 2) and one release at the first ratio(1, 1); the repeats add
  // none.
  EXPECT_EQ(host.capture_changes, 2);
}

TEST_F(ServicesTest, PositionReadTakesThePollPace) {
  for (int i = 0; i < 3; ++i) {
    const uint64_t before = host.now;
    position();
    // A range rather than an exact value: the read must last its full pace but may add less than
    // 100 microseconds.
    EXPECT_GE(host.now - before, machine::POINTER_READ_US);
    EXPECT_LT(host.now - before, machine::POINTER_READ_US + 100);
  }
}

TEST_F(ServicesTest, PositionReadSeesInputThatArrivesDuringIt) {
  // The event falls one millisecond into the read, so the input has to be taken up after the wait
  // and not just at its start.
  host.at(host.now + 1'000, [](machine::HostInput& in) { in.pointer_x = 42; });
  EXPECT_EQ(position()[0], 42);
}

TEST_F(ServicesTest, ButtonsReportLeftAsTwoAndRightAsOne) {
  struct Case {
    uint8_t host_buttons;
    uint16_t want;
  };
  const Case cases[] = {{0, 0},
                        {machine::BUTTON_LEFT, 2},
                        {machine::BUTTON_RIGHT, 1},
                        {machine::BUTTON_LEFT | machine::BUTTON_RIGHT, 3},
                        {0xF0 | machine::BUTTON_LEFT, 2}};
  for (const Case& c : cases) {
    const uint8_t b = c.host_buttons;
    // The last row also sets bits that belong to no known button; they must not leak into the
    // reported value.
    host.now_then([b](machine::HostInput& in) { in.buttons = b; });
    std::array<uint16_t, 1> block{0xFFFF};
    pointer(READ_BUTTONS, block);
    EXPECT_EQ(block[0], c.want) << "host buttons " << int{b};
  }
}

TEST_F(ServicesTest, AClickBetweenTwoPollsIsSeenOnceWhereItHappened) {
  // The host saw the button go down at (40, 20) and come up again, and the pointer move on
  // to (200, 150), all before the program's next poll.
  host.now_then([](machine::HostInput& in) {
    in.pointer_x = 200;
    in.pointer_y = 150;
    in.buttons = 0;
    in.pressed = machine::BUTTON_LEFT;
    in.pressed_x = 40;
    in.pressed_y = 20;
  });
  auto buttons = [this] {
    std::array<uint16_t, 1> block{0xFFFF};
    pointer(READ_BUTTONS, block);
    return block[0];
  };
  // Reading the position leaves the press pending, so the button read that follows still reports
  // it.
  EXPECT_EQ(position(), (std::array<int16_t, 2>{40, 20}));
  EXPECT_EQ(buttons(), machine::BUTTON_LEFT);
  // Read once, the click is over: the pointer is where it went, the button up.
  EXPECT_EQ(position(), (std::array<int16_t, 2>{200, 150}));
  EXPECT_EQ(buttons(), 0);
}

TEST_F(ServicesTest, AClickIsHeldForTheButtonsOnlyWhileTheProgramPollsThem) {
  // Reads between the click and the next read of the buttons: 'k' a console read, 'p' a
  // position read. A poll reads the console once before the buttons; a second console read
  // means the program reads keys only, and the click is let go.
  struct Case {
    const char* reads;
    uint16_t buttons;
  };
  const Case cases[] = {
      {"", machine::BUTTON_LEFT},
      {"k", machine::BUTTON_LEFT},
      {"kp", machine::BUTTON_LEFT},
      {"pp", machine::BUTTON_LEFT},
      {"kk", 0},
      {"kpkp", 0},
      {"kkkkkk", 0},
  };
  auto buttons = [this] {
    std::array<uint16_t, 1> block{0xFFFF};
    pointer(READ_BUTTONS, block);
    return block[0];
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reads);
    buttons();  // the last poll's read, before the click
    host.now_then([](machine::HostInput& in) {
      in.buttons = 0;
      in.pressed = machine::BUTTON_LEFT;
    });
    for (const char* r = c.reads; *r != '\0'; ++r) *r == 'k' ? (void)read_key() : (void)position();
    EXPECT_EQ(buttons(), c.buttons);
  }
  // Held down, the button is reported however long the program went without reading it.
  host.now_then([](machine::HostInput& in) {
    in.buttons = machine::BUTTON_LEFT;
    in.pressed = machine::BUTTON_LEFT;
  });
  for (int i = 0; i < 5; ++i) read_key();
  EXPECT_EQ(buttons(), machine::BUTTON_LEFT);
}

TEST_F(ServicesTest, PointerOpenTwiceIsHarmlessAndCloseEndsIt) {
  pointer(POINTER_OPEN, {});
  pointer(POINTER_OPEN, {});
  EXPECT_TRUE(m.pointer_open());
  host_pointer(12, 34);
  EXPECT_EQ(position(), (std::array<int16_t, 2>{12, 34}));
  // Gives the close something to undo: a halved ratio is what captures the mouse.
  ratio(2, 2);
  pointer(POINTER_CLOSE, {});
  EXPECT_FALSE(m.pointer_open());
  EXPECT_FALSE(host.captured);  // a closed pointer lets the mouse go
}

TEST_F(ServicesTest, ShortPointerBlocksDoNothing) {
  host_pointer(50, 50);
  position();
  // One word is too short for a position or a ratio, and the 7 shows whether the call wrote to it.
  std::array<uint16_t, 1> one{7};
  const uint64_t before = host.now;
  pointer(READ_POSITION, one);
  EXPECT_EQ(one[0], 7);
  // The clock hasn't moved either, so a rejected read gives up before its wait.
  EXPECT_EQ(host.now, before);
  std::array<uint16_t, 3> three{0, 0, 10};
  pointer(SET_LIMITS, three);
  // A place that a limit of 10 would have cut off, had the three words been accepted.
  host_pointer(300, 200);
  EXPECT_EQ(position(), (std::array<int16_t, 2>{300, 200}));  // the old limits still hold
  pointer(READ_BUTTONS, {});
  pointer(SET_RATIO, one);
  EXPECT_FALSE(host.captured);
}

// --- keyboard state and printer -------------------------------------------------------------

TEST_F(ServicesTest, KeyStateTableIsReadableAtItsFarAddressAndKeptCurrent) {
  std::array<uint16_t, 2> block{0, 0};
  m.firmware(machine::SUBSYSTEM_KEYBOARD, GET_KEY_STATE_TABLE, 1, block);
  const machine::FarAddress table{block[0], block[1]};
  // This view is taken once and reread after later input, so the machine must update the table in
  // place and not move it.
  const std::span<const std::byte> bytes = m.memory().readable_from(table);
  ASSERT_GE(bytes.size(), machine::KEY_STATE_BYTES);
  EXPECT_TRUE(m.memory().writable_from(table).empty());  // the program only reads it

  host.now_then([](machine::HostInput& in) {
    in.key_state[3] = 0x20;
    in.key_state[6] = 0x10;
  });
  read_key();  // every poll pumps
  EXPECT_EQ(std::to_integer<uint8_t>(bytes[3]), 0x20);
  EXPECT_EQ(std::to_integer<uint8_t>(bytes[5]), 0x00);
  EXPECT_EQ(std::to_integer<uint8_t>(bytes[6]), 0x10);

  // Released keys must be cleared as well, and a position read has to refresh the table just as a
  // key read does.
  host.now_then([](machine::HostInput& in) { in.key_state[3] = 0; });
  position();
  EXPECT_EQ(std::to_integer<uint8_t>(bytes[3]), 0x00);
}

TEST_F(ServicesTest, PrinterStatusFollowsTheSinkAndOutputSendsTheLowByte) {
  std::array<uint16_t, 1> status{0xABCD};
  m.firmware(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS, 1, status);
  // Just the low byte carries the answer; the high byte of the block isn't checked.
  EXPECT_EQ(status[0] & 0xFF, 1);
  host.printer_sink.ready_ = false;
  m.firmware(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS, 1, status);
  EXPECT_EQ(status[0] & 0xFF, 0);

  // High bytes that aren't zero show that they are dropped: 0x0140 reaches the printer as 0x40.
  for (const uint16_t word : {uint16_t{0x001B}, uint16_t{0x0140}, uint16_t{0xFF0C}}) {
    std::array<uint16_t, 1> out{word};
    m.firmware(machine::SUBSYSTEM_PRINTER, PRINTER_OUTPUT, 1, out);
  }
  EXPECT_EQ(host.printer_sink.bytes, (std::vector<uint8_t>{0x1B, 0x40, 0x0C}));
  m.firmware(machine::SUBSYSTEM_PRINTER, PRINTER_OUTPUT, 1, {});  // no block: nothing sent
  EXPECT_EQ(host.printer_sink.bytes.size(), 3u);
}

TEST_F(ServicesTest, APrintTakesThePrintersTimeNotAnIdleReadPerByte) {
  // The print's pattern: a key read, a status reading, a byte, over and over.
  constexpr int BYTES = 10'000;
  const uint64_t before = host.now;
  for (int i = 0; i < BYTES; ++i) {
    EXPECT_EQ(read_key(), 0);
    std::array<uint16_t, 1> word{0};
    m.firmware(machine::SUBSYSTEM_PRINTER, 1, 1, word);
    word[0] = 0x3F;
    m.firmware(machine::SUBSYSTEM_PRINTER, 2, 1, word);
  }
  const uint64_t took = host.now - before;
  // The first read finds no byte before it and waits as a read does; the rest are the
  // printer's pace, slept in pieces.
  EXPECT_GE(took, BYTES * machine::PRINTER_BYTE_US - machine::PRINTER_SLEEP_US);
  EXPECT_LE(took, BYTES * machine::PRINTER_BYTE_US + machine::CONSOLE_IDLE_US +
                      machine::PRINTER_SLEEP_US);
  EXPECT_EQ(host.printer_sink.bytes.size(), std::size_t{BYTES});

  // The read after the last byte is still the print's; once no byte comes between two reads,
  // a read is a wait again.
  const uint64_t idle_from = host.now;
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(read_key(), 0);
  // Three reads but two waits: the first still follows a printed byte and costs nothing.
  EXPECT_EQ(host.now - idle_from, 2 * machine::CONSOLE_IDLE_US);
}

TEST_F(ServicesTest, EveryFirmwareCallIsCountedByFunction) {
  position();
  position();
  std::array<uint16_t, 1> word{0};
  pointer(READ_BUTTONS, word);
  m.firmware(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS, 1, word);
  m.firmware(machine::SUBSYSTEM_POINTER, 40, 0, word);  // no such function: counted, ignored
  m.firmware(77, 1000, 0, word);                        // outside the table: ignored
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_POINTER, READ_POSITION), 2u);
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_POINTER, READ_BUTTONS), 1u);
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS), 1u);
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_POINTER, 40), 1u);
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_PRINTER, PRINTER_OUTPUT), 0u);
  // Asking for a count outside the table gives 0, just as the call itself was ignored.
  EXPECT_EQ(m.counts().firmware(77, 1000), 0u);
  m.counts().clear();
  EXPECT_EQ(m.counts().firmware(machine::SUBSYSTEM_POINTER, READ_POSITION), 0u);
}

// --- DOS ----------------------------------------------------------------------------------

TEST_F(ServicesTest, ConsoleOutputIsRecordedInOrderAndTheBellRings) {
  for (const uint8_t c : std::vector<uint8_t>{'H', 'i', 7, '\r', 7}) {
    const DosResult out = dos(0x02, c);
    EXPECT_EQ(out.ax & 0xFF, c);
    EXPECT_FALSE(out.carry);
  }
  EXPECT_EQ(m.console_output(), (std::vector<uint8_t>{'H', 'i', 7, '\r', 7}));
  EXPECT_EQ(host.bells, 2);
  EXPECT_EQ(m.counts().dos(0x02), 5u);
}

TEST_F(ServicesTest, StringAndHandleOutputReachTheConsole) {
  std::array<char, 12> text{};
  std::memcpy(text.data(), "ab\a$cd", 6);
  const machine::FarAddress at = m.memory().map(std::as_writable_bytes(std::span(text)));

  DosRegisters in;
  in.ax = 0x0900;
  in.ds = at.segment;
  in.dx = at.offset;
  m.dos(in);  // up to the '$'
  in.ax = 0x4000;
  in.bx = 1;
  in.cx = 5;
  DosResult out = m.dos(in);  // five bytes, '$' and all
  EXPECT_FALSE(out.carry);
  EXPECT_EQ(out.ax, 5);
  in.bx = 2;
  in.cx = 500;  // more than the region holds: only what is there
  out = m.dos(in);
  EXPECT_EQ(out.ax, 12);

  std::vector<uint8_t> want{'a', 'b', 7, 'a', 'b', 7, '$', 'c'};
  for (const char c : text) want.push_back(static_cast<uint8_t>(c));
  EXPECT_EQ(m.console_output(), want);
  EXPECT_EQ(host.bells, 3);

  in.bx = 5;  // a file handle: the disk has none open
  out = m.dos(in);
  EXPECT_TRUE(out.carry);
  EXPECT_EQ(out.ax, 6);
}

TEST_F(ServicesTest, DirectConsoleInputGivesKeysInOrderThenZero) {
  // F1 arrives from the host as the two bytes DOS gives it: 0, then 0x3B.
  host.now_then([](machine::HostInput& in) {
    for (const uint8_t k : std::vector<uint8_t>{'a', 27, 0, 0x3B, 8}) in.console_keys.push_back(k);
  });
  std::vector<uint8_t> got;
  // Seven reads for five bytes: the zero in third place is data, the last two mean that the queue
  // is empty.
  for (int i = 0; i < 7; ++i) got.push_back(read_key());
  EXPECT_EQ(got, (std::vector<uint8_t>{'a', 27, 0, 0x3B, 8, 0, 0}));
  EXPECT_TRUE(m.console_output().empty());  // no echo
  EXPECT_EQ(m.counts().dos(0x06), 7u);
}

TEST_F(ServicesTest, AKeyReadReturnsAtOnceAndAnEmptyOneLetsTimePass) {
  host.now_then([](machine::HostInput& in) { in.console_keys.push_back('x'); });
  uint64_t before = host.now;
  EXPECT_EQ(read_key(), 'x');
  // A read that finds a key must not move the clock at all.
  EXPECT_EQ(host.now, before);
  before = host.now;
  EXPECT_EQ(read_key(), 0);
  EXPECT_EQ(host.now - before, machine::CONSOLE_IDLE_US);

  // A loop that only waits for a key reaches a key typed later.
  host.at(host.now + 50'000, [](machine::HostInput& in) { in.console_keys.push_back('k'); });
  // The count bounds the loop. The key only arrives because empty reads move the clock on; if they
  // stopped doing so, this would fail instead of hanging.
  int reads = 0;
  while (read_key() == 0) ASSERT_LT(++reads, 1000);
  EXPECT_GE(host.now, 50'000u);
}

TEST_F(ServicesTest, DirectConsoleWithAnotherCodeWritesIt) {
  dos(0x06, 'Q');
  EXPECT_EQ(m.console_output(), (std::vector<uint8_t>{'Q'}));
}

TEST_F(ServicesTest, FreeSpaceAnswersForTheDefaultDriveAndC) {
  ASSERT_TRUE(m.disk().mount('C', "."));
  struct statvfs fs {};
  ASSERT_EQ(statvfs(".", &fs), 0);
  const uint64_t block = fs.f_frsize;
  const auto saturated = [](uint64_t v) {
    return static_cast<uint16_t>(std::min<uint64_t>(v, 0xFFFF));
  };
  for (const uint8_t drive : {uint8_t{0}, uint8_t{3}}) {
    SCOPED_TRACE(int{drive});
    const DosResult out = dos(0x36, drive);
    EXPECT_FALSE(out.carry);
    ASSERT_NE(out.ax, 0xFFFF);
    EXPECT_EQ(static_cast<uint64_t>(out.ax) * out.cx, block);  // a cluster is a host block
    EXPECT_EQ(out.bx, saturated(fs.f_bavail));
    EXPECT_EQ(out.dx, saturated(fs.f_blocks));
    EXPECT_LE(out.bx, out.dx);
  }
  for (const uint8_t drive : {uint8_t{1}, uint8_t{2}, uint8_t{4}, uint8_t{26}}) {
    EXPECT_EQ(dos(0x36, drive).ax, 0xFFFF) << "drive " << int{drive};
  }
}

TEST_F(ServicesTest, ExitHaltsWithTheReturnCode) {
  try {
    // The halt arrives as an exception, so the call doesn't return; reaching the next statement is
    // the failure.
    dos(0x4C, 0, 3);
    FAIL() << "no halt";
  } catch (const MachineHalt& halt) {
    EXPECT_EQ(halt.reason, MachineHalt::Reason::ProcessExit);
    EXPECT_EQ(halt.status, 3);
  }
  // The call is counted although it ended in a halt.
  EXPECT_EQ(m.counts().dos(0x4C), 1u);
}

TEST_F(ServicesTest, UnknownFunctionSetsCarryWithInvalidFunction) {
  DosRegisters in;
  in.ax = 0x9912;
  in.bx = 0x1234;
  DosResult out = m.dos(in);
  EXPECT_TRUE(out.carry);
  EXPECT_EQ(out.ax, 1);
  EXPECT_EQ(out.bx, 0x1234);
  EXPECT_EQ(m.counts().dos(0x99), 1u);

  in.ax = 0x0241;
  in.carry = true;  // a carry left over from before does not survive a call that works
  out = m.dos(in);
  EXPECT_FALSE(out.carry);
}

TEST_F(ServicesTest, AHostThatStopsHaltsTheRunUnlessTurnedOff) {
  // The stop comes at 10 ms. Four reads of about 2 ms stay below it, and the ten that follow are
  // more than enough to cross it.
  host.stop_at(10'000);
  for (int i = 0; i < 4; ++i) position();  // 8 ms: still going
  try {
    for (int i = 0; i < 10; ++i) position();
    FAIL() << "no halt";
  } catch (const MachineHalt& halt) {
    EXPECT_EQ(halt.reason, MachineHalt::Reason::HostStopped);
  }
  // The host remains stopped, so each call below must now run through without throwing: a pointer
  // read, a key read and a delay.
  m.set_halt_when_host_stops(false);
  position();
  read_key();
  m.busy_delay(2);
}

}  // namespace
