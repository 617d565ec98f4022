// Input polling: the canvas point and its grid, the Op button rule, keys and key states.
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "core/input.h"
#include "machine/firmware_functions.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

using machine::keyboard_functions::GET_KEY_STATE_TABLE;
using machine::pointer_functions::READ_BUTTONS;
using machine::pointer_functions::READ_POSITION;

// Runs core::poll_input() against scripted pointer and keyboard events and checks what it leaves
// in core::input. poll_through() queues a script, starts the pointer and then polls without end,
// so it is the end of the script that stops the run. Afterwards core::input holds the state of the
// last poll, while keys and held gather what was seen over the whole run. The table-driven tests
// that poll call restart() for each row and set their options after it, so that a row starts from
// a fresh program.
class InputTest : public ProgramTest {
 protected:
  // Polls over and over while the script runs; the input state is that of the last poll.
  void poll_through(const std::string& steps) {
    // Both collectors are emptied first: the loop below only adds to them, so a second run in the
    // same test would otherwise keep the first one's keys.
    keys.clear();
    for (bool& h : held) h = false;
    host_.add_script(steps);
    run([this] {
      program::start_pointer();
      for (;;) {
        core::poll_input();
        // A poll that finds no key leaves 0 in last_key. Skipping it gives one character per key
        // read, not one per poll.
        if (core::input.last_key != 0) keys.push_back(static_cast<char>(core::input.last_key));
        // The flag is latched: once a poll has seen the key down it stays true, even after the
        // script lets the key go.
        for (int n = 0; n < 3; ++n) held[n] = held[n] || core::key_state_held(n) != 0;
      }
    });
  }
  std::string keys;
  bool held[3] = {false, false, false};
};

struct ClampCase {
  int16_t x, y;
  bool grid;
  int16_t canvas_x, canvas_y;
};

TEST_F(InputTest, CanvasPointIsClampedIntoTheCanvasAndSnappedToTheGrid) {
  // x is limited to 0..287 and y to 42..249, then the grid rounds down in steps of 8, with y
  // counted from the canvas's bottom row 42. For 319,100 with the grid on, x becomes 287 and then
  // 280; y is 58 above row 42, which rounds to 56 and gives 98.
  const ClampCase cases[] = {
      {0, 0, false, 0, 42},        {0, 0, true, 0, 42},         // left of and below
      {100, 10, false, 100, 42},   {100, 10, true, 96, 42},     // below only
      {319, 100, false, 287, 100}, {319, 100, true, 280, 98},   // right of
      {319, 249, false, 287, 249}, {319, 249, true, 280, 242},  // right of and above
      {288, 208, false, 287, 208}, {287, 249, true, 280, 242},  // the last grid lines
      {13, 57, true, 8, 50},       {13, 57, false, 13, 57},
      {0, 42, true, 0, 42},        {7, 49, true, 0, 42},
  };
  for (const ClampCase& c : cases) {
    restart();
    core::set_grid(c.grid ? 1 : 0);
    poll_through("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\nwait 20");
    SCOPED_TRACE(testing::Message() << "pointer " << c.x << "," << c.y << " grid " << c.grid);
    // The raw pointer must stay unclamped, because find_button() and locate_pointer() need
    // positions outside the canvas.
    EXPECT_EQ(core::input.pointer_x, c.x);
    EXPECT_EQ(core::input.pointer_y, c.y);
    EXPECT_EQ(core::input.canvas_x, c.canvas_x);
    EXPECT_EQ(core::input.canvas_y, c.canvas_y);
  }
}

TEST_F(InputTest, SetGridChoosesTheMask) {
  core::set_grid(1);
  // As a bit mask, -8 clears the low three bits, so 13 becomes 8; -1 keeps every bit and so leaves
  // the point alone.
  EXPECT_EQ(core::input.grid_mask, -8);
  core::set_grid(0);
  EXPECT_EQ(core::input.grid_mask, -1);
  // Any non-zero setting has to turn the grid on, not just 1.
  core::set_grid(5);
  EXPECT_EQ(core::input.grid_mask, -8);
}

struct OpCase {
  uint8_t option;
  const char* steps;
  uint8_t press, op;
};

TEST_F(InputTest, OpButtonRule) {
  const OpCase cases[] = {
      {0, "wait 20", 0, 0},
      {0, "down left", 1, 0},
      {0, "down right", 1, 0},  // one-button use: the second button presses too
      {0, "keydown op", 0, 1},  // the op key is the op action, no pointer button needed
      {0, "down right\nkeydown op", 1, 1},
      {1, "down right", 0, 1},
      {1, "down left", 1, 0},
      {1, "keydown op", 0, 0},  // the key plays no part
      {1, "down left\ndown right", 1, 1},
  };
  for (const OpCase& c : cases) {
    restart();
    core::input.op_button_option = c.option;
    poll_through(std::string("move 100 100\n") + c.steps + "\nwait 20");
    SCOPED_TRACE(testing::Message() << "option " << int(c.option) << ": " << c.steps);
    EXPECT_EQ(core::input.press_button, c.press);
    EXPECT_EQ(core::input.op_button, c.op);
  }
}

TEST_F(InputTest, KeysArriveOnceEachAndNoKeyReadsAsZero) {
  // The script turns \e into the escape character 27. Letters keep their case here, as folding is
  // left to find_button(), and the wait leaves time for polls with no key, which bring last_key
  // back to 0.
  poll_through("type aB\\e\nwait 40");
  EXPECT_EQ(keys, std::string("aB\x1b"));
  EXPECT_EQ(core::input.last_key, 0);
}

TEST_F(InputTest, KeyStateBitsConsultedByTheProgram) {
  EXPECT_EQ(core::KEY_STATE_BITS[0].byte_offset, 5);
  EXPECT_EQ(core::KEY_STATE_BITS[0].mask, 0x04);
  EXPECT_EQ(core::KEY_STATE_BITS[1].byte_offset, 6);
  EXPECT_EQ(core::KEY_STATE_BITS[1].mask, 0x10);
  EXPECT_EQ(core::KEY_STATE_BITS[2].byte_offset, 3);
  EXPECT_EQ(core::KEY_STATE_BITS[2].mask, 0x20);
  // The entries nobody consults are kept as listed too, in their order.
  const std::pair<int, int> rest[] = {{10, 0x04}, {9, 0x80}, {10, 0x01}, {10, 0x02}, {9, 0x08},
                                      {9, 0x10},  {9, 0x20}, {8, 0x80},  {9, 0x01},  {9, 0x02}};
  // The size is asserted before the loop indexes the table: three consulted entries and the ten in
  // rest make 13.
  ASSERT_EQ(core::KEY_STATE_BITS.size(), 13u);
  for (std::size_t i = 0; i < std::size(rest); ++i) {
    EXPECT_EQ(core::KEY_STATE_BITS[i + 3].byte_offset, rest[i].first) << "entry " << i + 3;
    EXPECT_EQ(core::KEY_STATE_BITS[i + 3].mask, rest[i].second) << "entry " << i + 3;
  }
}

TEST_F(InputTest, OnePollMakesOneKeyReadOnePositionReadAndOneButtonRead) {
  for (uint8_t option : {uint8_t{0}, uint8_t{1}}) {
    restart();
    start_program();
    core::input.op_button_option = option;
    auto& counts = machine().counts();
    call([&] {
      // Cleared inside the call, right before the poll, so that what start-up read is not counted.
      counts.clear();
      core::poll_input();
    });
    SCOPED_TRACE(testing::Message() << "option " << int(option));
    EXPECT_EQ(counts.dos(6), 1u) << "one direct console read";
    EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_POINTER, READ_POSITION), 1u)
        << "one position read";
    EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_POINTER, READ_BUTTONS), 1u) << "one button read";
    EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_KEYBOARD, GET_KEY_STATE_TABLE), 0u)
        << "the key state table is fetched once at start-up, not per poll";
  }
}

TEST_F(InputTest, KeyStateHeldReadsTheFirmwareTable) {
  const struct {
    const char* key;
    int entry;
  } cases[] = {{"jar0", 0}, {"jar1", 1}, {"op", 2}};
  for (const auto& c : cases) {
    restart();
    // The key is already up when the script ends, so only the latched flags in held can show that
    // it was seen.
    poll_through(std::string("keydown ") + c.key + "\nwait 20\nkeyup " + c.key);
    SCOPED_TRACE(c.key);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(held[n], n == c.entry) << "entry " << n;
  }
}

}  // namespace
