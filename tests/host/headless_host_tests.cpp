// The headless host on its own (step times, the virtual clock) and driving a machine: reads
// see the steps in order, nested polling loops run to their ends, and the end of a script
// stops a run from any depth.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using headless::HeadlessHost;
using machine::HostInput;
using machine::Machine;
using machine::MachineHalt;
using machine::keyboard_functions::GET_KEY_STATE_TABLE;
using machine::pointer_functions::READ_BUTTONS;
using machine::pointer_functions::READ_POSITION;
using machine::printer_functions::PRINTER_STATUS;

constexpr uint64_t GAP_US = headless::STEP_GAP_MS * 1000;
constexpr uint64_t LIMIT_US = headless::STEP_LIMIT_MS * 1000;

// The program's reads, as the machine counts them.
void read(HostInput& in, machine::InputRead kind) {
  ++in.reads[static_cast<std::size_t>(kind)];
}
using machine::InputRead;

TEST(HeadlessHost, AStepLastsUntilOneKindOfInputIsReadTwiceAndItsGapHasPassed) {
  HeadlessHost host;
  host.add_script("move 10 10\nmove 20 20\nmove 30 30\nmove 40 40\n");
  HostInput in;
  EXPECT_TRUE(host.pump(in));
  EXPECT_EQ(host.steps_applied(), 1u);  // the first step comes at once
  EXPECT_EQ(in.pointer_x, 10);

  // One read of each kind is not yet a second look at anything.
  read(in, InputRead::ConsoleKey);
  read(in, InputRead::Position);
  read(in, InputRead::Buttons);
  read(in, InputRead::KeyState);
  host.wait_until(GAP_US);
  host.pump(in);
  EXPECT_EQ(host.steps_applied(), 1u) << "one pass of a polling loop is not yet over";
  read(in, InputRead::ConsoleKey);
  host.pump(in);
  EXPECT_EQ(host.steps_applied(), 2u);
  EXPECT_EQ(in.pointer_x, 20);

  // Read twice at once, but the gap has not passed: the step waits for it.
  read(in, InputRead::Position);
  read(in, InputRead::Position);
  host.wait_until(GAP_US + GAP_US / 2);
  host.pump(in);
  EXPECT_EQ(host.steps_applied(), 2u) << "a step lasts its gap of machine time";
  host.wait_until(2 * GAP_US);
  EXPECT_EQ(host.now_us(), 2 * GAP_US) << "a wait stops where the step may end";
  host.pump(in);
  EXPECT_EQ(host.steps_applied(), 3u);

  // A program that reads nothing (say a loop that only waits for the display) is waited for
  // no longer than the limit, and a wait stops there.
  host.wait_until(10 * LIMIT_US);
  EXPECT_EQ(host.now_us(), 3 * GAP_US) << "first the step's gap";
  host.pump(in);
  host.wait_until(10 * LIMIT_US);
  EXPECT_EQ(host.now_us(), 3 * GAP_US + LIMIT_US);
  host.pump(in);
  EXPECT_EQ(host.steps_applied(), 4u);
  EXPECT_EQ(in.pointer_x, 40);

  // The last step lasts as the others do; then the script is over.
  read(in, InputRead::Buttons);
  read(in, InputRead::Buttons);
  host.wait_until(host.now_us() + GAP_US - 1);
  EXPECT_TRUE(host.pump(in));
  EXPECT_FALSE(host.script_done());
  host.wait_until(host.now_us() + 1);
  EXPECT_FALSE(host.pump(in));
  EXPECT_TRUE(host.script_done());
}

TEST(HeadlessHost, AWaitStepAddsItsTime) {
  HeadlessHost host;
  host.add_script("wait 100\nmove 5 5\n");
  HostInput in;
  host.pump(in);
  read(in, InputRead::ConsoleKey);
  read(in, InputRead::ConsoleKey);
  host.wait_until(1'000'000);
  EXPECT_EQ(host.now_us(), 100'000 + GAP_US);
  host.pump(in);
  EXPECT_EQ(in.pointer_x, 5);
}

TEST(HeadlessHost, AnEmptyScriptEndsAtOnce) {
  HeadlessHost host;
  HostInput in;
  EXPECT_FALSE(host.pump(in));
  EXPECT_TRUE(host.script_done());
}

TEST(HeadlessHost, WaitingAlwaysMovesOn) {
  HeadlessHost host;
  host.add_script("move 1 1\n");
  HostInput in;
  host.pump(in);
  host.wait_until(GAP_US);
  EXPECT_EQ(host.now_us(), GAP_US);
  host.wait_until(GAP_US);  // a deadline already reached: no move
  EXPECT_EQ(host.now_us(), GAP_US);
  // The step may end but has not been seen to: a wait still moves on by at least a
  // microsecond, and no further than the step's limit.
  host.wait_until(GAP_US);
  host.wait_until(GAP_US + 1);
  EXPECT_EQ(host.now_us(), GAP_US + 1);
  host.wait_until(GAP_US + 10 * LIMIT_US);
  EXPECT_EQ(host.now_us(), GAP_US + LIMIT_US);
  EXPECT_FALSE(host.pump(in));
  host.wait_until(GAP_US + 10 * LIMIT_US);  // nothing more due: straight to the deadline
  EXPECT_EQ(host.now_us(), GAP_US + 10 * LIMIT_US);
}

TEST(HeadlessHost, MoreStepsFollowOnFromTheLastAndComeAtOnce) {
  HeadlessHost host;
  host.add_script("wait 10\n");
  HostInput in;
  host.pump(in);
  read(in, InputRead::ConsoleKey);
  read(in, InputRead::ConsoleKey);
  host.wait_until(5'000'000);
  host.pump(in);
  host.wait_until(5'000'000);
  EXPECT_FALSE(host.pump(in));
  host.add_script("move 7 8\nmove 9 9\n");
  EXPECT_TRUE(host.pump(in));
  EXPECT_EQ(in.pointer_x, 7);  // now, not in the past all at once
  read(in, InputRead::Position);
  read(in, InputRead::Position);
  host.wait_until(5'000'000 + GAP_US);
  host.pump(in);
  EXPECT_EQ(in.pointer_x, 9);
}

TEST(HeadlessHost, StepsComeFromAStreamALineAtATime) {
  auto text = std::make_unique<std::istringstream>("move 1 2\n# note\n\ndrag 3 4 5 6 2\nbad 1\n");
  HeadlessHost host(std::move(text));
  HostInput in;
  try {
    for (int i = 0; i < 100; ++i) {
      host.pump(in);
      read(in, InputRead::Buttons);
      host.wait_until(host.now_us() + GAP_US);
    }
    ADD_FAILURE() << "the bad line was never reached";
  } catch (const headless::ScriptError& error) {
    EXPECT_EQ(error.line(), 5);
  }
  // Every step of the good lines was played before the bad line was read.
  EXPECT_EQ(host.steps_applied(), 6u);  // move; move, down, two moves, up
  EXPECT_EQ(in.pointer_x, 5);
  EXPECT_EQ(in.buttons, 0);
}

TEST(HeadlessHost, ASnapshotWithNoScreenFailsWithItsLine) {
  HeadlessHost host;
  { Machine gone(host); }  // its screen went with it
  host.add_script("# first\nsnapshot x.png\n");
  HostInput in;
  try {
    host.pump(in);
    ADD_FAILURE() << "a snapshot with no screen went unnoticed";
  } catch (const headless::ScriptError& e) {
    EXPECT_EQ(std::string(e.what()), "line 2: no screen to take a snapshot of");
  }
}

TEST(HeadlessHost, StepsWriteTheHostInput) {
  HeadlessHost host;
  host.add_script(
      "move 100 50\nmove 90 60\ndown left\ndown right\nup left\n"
      "keydown op\nkeydown jar0\nkeydown jar1\nkeyup jar0\n"
      "type a\\r\nset-printer off\n");
  HostInput in;
  while (host.pump(in)) host.wait_until(host.now_us() + 1'000'000);
  EXPECT_EQ(in.pointer_x, 90);
  EXPECT_EQ(in.pointer_y, 60);
  EXPECT_EQ(in.motion_x, 90);  // motion builds up until the machine takes it
  EXPECT_EQ(in.motion_y, 60);
  EXPECT_EQ(in.buttons, machine::BUTTON_RIGHT);
  EXPECT_EQ(in.key_state[3], 0x20);
  EXPECT_EQ(in.key_state[5], 0x00);
  EXPECT_EQ(in.key_state[6], 0x10);
  EXPECT_EQ(in.console_keys, (std::deque<uint8_t>{'a', 13}));
  EXPECT_FALSE(host.printer().ready());
}

// A machine on a headless host, reading as the program's polls do.
class HeadlessRun : public ::testing::Test {
 protected:
  struct Poll {
    uint8_t key;
    int16_t x, y;
    uint16_t buttons;
    bool op;
    friend bool operator==(const Poll&, const Poll&) = default;
  };
  Poll poll() {
    Poll p{};
    machine::DosRegisters in;
    in.ax = 0x0600;
    in.dx = 0xFF;
    p.key = static_cast<uint8_t>(m.dos(in).ax & 0xFF);
    std::array<uint16_t, 2> position{};
    m.firmware(machine::SUBSYSTEM_POINTER, READ_POSITION, 0, position);
    p.x = static_cast<int16_t>(position[0]);
    p.y = static_cast<int16_t>(position[1]);
    std::array<uint16_t, 1> buttons{};
    m.firmware(machine::SUBSYSTEM_POINTER, READ_BUTTONS, 0, buttons);
    p.buttons = buttons[0];
    std::array<uint16_t, 2> table{};
    m.firmware(machine::SUBSYSTEM_KEYBOARD, GET_KEY_STATE_TABLE, 1, table);
    const auto bytes = m.memory().readable_from(machine::FarAddress{table[0], table[1]});
    p.op = (std::to_integer<uint8_t>(bytes[3]) & 0x20) != 0;
    return p;
  }

  HeadlessHost host;
  Machine m{host};
};

TEST_F(HeadlessRun, ReadsSeeEachStepInOrder) {
  host.add_script("move 10 20\nclick 30 40\nkeydown op\ntype hi\nkeyup op\nmove 319 0\n");
  std::vector<Poll> seen;
  try {
    for (int i = 0; i < 10'000; ++i) {
      const Poll p = poll();
      // Keep the polls that show something new; a key shows once.
      if (seen.empty() || p.key != 0 || !(Poll{0, p.x, p.y, p.buttons, p.op} == seen.back())) {
        seen.push_back(p);
        if (p.key != 0) seen.push_back(Poll{0, p.x, p.y, p.buttons, p.op});
      }
    }
    FAIL() << "the script did not end the run";
  } catch (const MachineHalt& halt) {
    EXPECT_EQ(halt.reason, MachineHalt::Reason::HostStopped);
  }
  const std::vector<Poll> want{
      {0, 10, 20, 0, false}, {0, 30, 40, 0, false},  {0, 30, 40, 2, false}, {0, 30, 40, 0, false},
      {0, 30, 40, 0, true},  {'h', 30, 40, 0, true}, {0, 30, 40, 0, true},  {'i', 30, 40, 0, true},
      {0, 30, 40, 0, true},  {0, 30, 40, 0, false},  {0, 319, 0, 0, false},
  };
  ASSERT_EQ(seen.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_TRUE(seen[i] == want[i])
        << "poll " << i << ": key " << int{seen[i].key} << " at " << seen[i].x << "," << seen[i].y
        << " buttons " << seen[i].buttons << " op " << seen[i].op;
  }
  EXPECT_EQ(host.steps_applied(), 8u);  // a click is three steps
}

// An outer loop that, on a press, enters an inner loop until the release, as a modal panel
// does; it counts what it saw.
struct NestedLoops {
  int presses = 0;
  int releases = 0;
  int inner_polls = 0;
};

TEST_F(HeadlessRun, NestedLoopsRunToTheirEndsAndTheScriptStopsTheRun) {
  host.add_script("drag 10 10 100 100 4\nwait 200\nclick 50 50\nwait 100\n");
  NestedLoops loops;
  std::optional<MachineHalt> halt;
  try {
    for (;;) {
      if (poll().buttons & machine::BUTTON_LEFT) {
        ++loops.presses;
        while (poll().buttons & machine::BUTTON_LEFT) ++loops.inner_polls;
        ++loops.releases;
      }
    }
  } catch (const MachineHalt& h) {
    halt = h;
  }
  ASSERT_TRUE(halt.has_value());
  EXPECT_EQ(halt->reason, MachineHalt::Reason::HostStopped);
  EXPECT_EQ(loops.presses, 2);
  EXPECT_EQ(loops.releases, 2);
  EXPECT_GE(loops.inner_polls, 4 * 8);  // four moves of a drag, each a gap of 20 ms: 2 ms polls
  EXPECT_TRUE(host.script_done());
}

TEST_F(HeadlessRun, TheScriptEndingInsideTheInnerLoopStopsTheRunFromThere) {
  host.add_script("move 5 5\ndown left\nwait 50\n");  // never let go
  int depth_at_halt = 0;
  int depth = 0;
  try {
    for (;;) {
      depth = 1;
      if (poll().buttons & machine::BUTTON_LEFT) {
        depth = 2;
        while (poll().buttons & machine::BUTTON_LEFT) {
        }
        depth = 1;
      }
    }
  } catch (const MachineHalt& halt) {
    depth_at_halt = depth;
    EXPECT_EQ(halt.reason, MachineHalt::Reason::HostStopped);
  }
  EXPECT_EQ(depth_at_halt, 2);
  // After the run a tidy-up can still call the machine without being halted again.
  m.set_halt_when_host_stops(false);
  EXPECT_EQ(poll().buttons, machine::BUTTON_LEFT);
}

TEST_F(HeadlessRun, ScriptTimeRunsFasterThanRealTime) {
  host.add_script("wait 60000\n");  // a minute of machine time
  const auto start = std::chrono::steady_clock::now();
  try {
    for (;;) poll();
  } catch (const MachineHalt&) {
  }
  EXPECT_GE(host.now_us(), 60'000'000u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

TEST_F(HeadlessRun, FramesArePresentedAsThePictureChanges) {
  host.add_script("wait 1000\n");
  try {
    for (int i = 0;; ++i) {
      if (i % 50 == 0) m.graphics().video()[static_cast<std::size_t>(i / 50)] = 3;
      poll();
    }
  } catch (const MachineHalt&) {
  }
  // The first frame, then one for each of the changes (they are 100 ms apart).
  EXPECT_GE(host.frames_presented(), 5u);
  EXPECT_LE(host.frames_presented(), 1 + host.now_us() / machine::FRAME_PERIOD_US);
}

TEST_F(HeadlessRun, SnapshotStepsWritePngFiles) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("headless-snapshots-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  host.set_snapshot_dir(dir);
  host.add_script("snapshot first.png\nwait 10\n");
  try {
    for (;;) poll();
  } catch (const MachineHalt&) {
  }
  EXPECT_TRUE(std::filesystem::exists(dir / "first.png"));
  EXPECT_GT(std::filesystem::file_size(dir / "first.png"), 8u);

  host.add_script("snapshot no-such-folder/x.png\n");
  try {
    poll();
    ADD_FAILURE() << "a snapshot that cannot be written went unnoticed";
  } catch (const headless::ScriptError& e) {
    EXPECT_EQ(e.line(), 1);
  }
  std::filesystem::remove_all(dir);
}

TEST_F(HeadlessRun, PrinterFollowsSetPrinterSteps) {
  host.add_script("set-printer off\nwait 100\nset-printer ready\n");
  std::vector<uint16_t> states;
  try {
    for (;;) {
      poll();
      std::array<uint16_t, 1> status{};
      m.firmware(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS, 1, status);
      if (states.empty() || states.back() != status[0]) states.push_back(status[0]);
    }
  } catch (const MachineHalt&) {
  }
  EXPECT_EQ(states, (std::vector<uint16_t>{0, 1}));
}

}  // namespace
