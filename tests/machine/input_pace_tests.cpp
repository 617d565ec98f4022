// The input paces (a pointer read takes POINTER_READ_US, an empty key read CONSOLE_IDLE_US) on
// a display of the host's own: new input (a press, a release, a key) ends them, as it ends a
// wait for the display; with no new input, movement included, they hold to the microsecond.
// A virtual display keeps the fixed pace, so scripts replay exactly.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using machine::BUTTON_LEFT;
using machine::CONSOLE_IDLE_US;
using machine::HostInput;
using machine::POINTER_READ_US;
using machine::pointer_functions::READ_BUTTONS;
using machine::pointer_functions::READ_POSITION;

// The fake host, with a display of its own or not.
class PacedHost : public machine_test::FakeHost {
 public:
  explicit PacedHost(bool prompt) : prompt_(prompt) {}
  bool prompt_display() const override { return prompt_; }

 private:
  bool prompt_;
};

// The program's poll of its input, as a stroke or a held airbrush makes it over and over: a key
// read, the position, the buttons.
struct Poll {
  uint64_t key_read_us;       // when the key read returned
  uint64_t position_read_us;  // when the position read returned
  uint16_t buttons;
};

class InputPace : public ::testing::TestWithParam<bool> {
 protected:
  Poll poll() {
    Poll p{};
    machine::DosRegisters in;
    in.ax = machine::dos_functions::DIRECT_CONSOLE << 8;
    in.dx = 0xFF;
    m.dos(in);
    p.key_read_us = host.now;
    std::array<uint16_t, 2> position{};
    m.firmware(machine::SUBSYSTEM_POINTER, READ_POSITION, 0, position);
    p.position_read_us = host.now;
    std::array<uint16_t, 1> buttons{};
    m.firmware(machine::SUBSYSTEM_POINTER, READ_BUTTONS, 0, buttons);
    p.buttons = buttons[0];
    return p;
  }
  std::vector<Poll> polls(int n) {
    std::vector<Poll> out;
    for (int i = 0; i < n; ++i) out.push_back(poll());
    return out;
  }
  bool prompt() const { return GetParam(); }

  PacedHost host{GetParam()};
  machine::Machine m{host};
};

// The time from one poll to the next with no new input: on a display of the host's own the key
// read's pace is over by the time the position read's has run, so the polls come at one pace.
uint64_t period(bool prompt) {
  return prompt ? POINTER_READ_US : POINTER_READ_US + CONSOLE_IDLE_US;
}

void expect_steady(const std::vector<Poll>& p, bool prompt, const std::string& what) {
  for (std::size_t i = 1; i < p.size(); ++i) {
    EXPECT_EQ(p[i].position_read_us - p[i - 1].position_read_us, period(prompt))
        << what << ", poll " << i;
  }
}

TEST_P(InputPace, AHeldButtonMovedOrStillKeepsThePaceExactly) {
  host.now = 100'000;
  host.now_then([](HostInput& in) { in.buttons = BUTTON_LEFT; });
  polls(3);
  // Held still, then moved on every poll: a held airbrush sprays at one steady rate.
  expect_steady(polls(100), prompt(), "held still");
  for (int i = 0; i < 100; ++i) {
    host.at(host.now + 700 + 2'000 * static_cast<uint64_t>(i), [i](HostInput& in) {
      in.pointer_x = static_cast<int16_t>(10 + i);
      in.motion_x += 1;
    });
  }
  const std::vector<Poll> moved = polls(100);
  expect_steady(moved, prompt(), "moved");
  for (const Poll& p : moved) EXPECT_EQ(p.buttons, BUTTON_LEFT);
}

struct NewInput {
  const char* name;
  std::function<void(HostInput&)> change;
  bool ends_pace;  // on a prompt display
};

TEST_P(InputPace, NewInputEndsThePaceOnlyOnADisplayOfTheHostsOwn) {
  const NewInput cases[] = {
      {"a press",
       [](HostInput& in) {
         in.buttons = BUTTON_LEFT;
         in.pressed = BUTTON_LEFT;
       },
       true},
      {"a release", [](HostInput& in) { in.buttons = 0; }, true},
      {"a key typed", [](HostInput& in) { in.console_keys.push_back('d'); }, true},
      {"a held key",
       [](HostInput& in) { machine::set_held_key(in.key_state, machine::OP_KEY, true); }, true},
      {"movement", [](HostInput& in) { in.pointer_x = 77; }, false},
  };
  for (const NewInput& c : cases) {
    SCOPED_TRACE(c.name);
    host.now += 1'000'000;
    const bool release = std::string(c.name) == "a release";
    host.now_then([release](HostInput& in) { in.buttons = release ? BUTTON_LEFT : 0; });
    host.now_then([](HostInput& in) {
      in.console_keys.clear();
      in.key_state = {};
    });
    polls(3);
    const uint64_t last = poll().position_read_us;
    // In the middle of the next position read's pace.
    const uint64_t arrives = last + CONSOLE_IDLE_US + 600;
    host.at(arrives, c.change);
    const std::vector<Poll> after = polls(3);
    if (c.ends_pace && prompt()) {
      EXPECT_EQ(after[0].position_read_us, arrives) << "the read in its pace ends when it comes";
      // Taken in by that poll or the next (a key by its key read, the rest at once), the
      // reads after it come at once; then the pace is back.
      EXPECT_EQ(after[1].key_read_us, arrives);
      EXPECT_EQ(after[1].position_read_us, arrives);
      EXPECT_EQ(after[2].position_read_us - after[1].position_read_us, POINTER_READ_US);
    } else {
      EXPECT_EQ(after[0].position_read_us - last, period(prompt())) << "the pace was cut short";
      if (prompt()) expect_steady(after, true, "movement");
    }
  }
}

// The press as a person makes it: the program asleep in a long wait, woken by the press, polls
// once (the main loop's pass), then again in the stroke before it paints. Nothing paces the
// second poll on a display of the host's own.
TEST_P(InputPace, AfterAPressTheStrokesFirstPollComesAtOnce) {
  host.now = 500'000;
  polls(2);
  host.now += 300'000;  // asleep meanwhile
  host.now_then([](HostInput& in) {
    in.buttons = BUTTON_LEFT;
    in.pressed = BUTTON_LEFT;
  });
  const Poll pass = poll();
  ASSERT_EQ(pass.buttons, BUTTON_LEFT);
  const Poll stroke = poll();
  if (prompt()) {
    EXPECT_EQ(stroke.position_read_us, pass.position_read_us) << "the stroke waited out the pace";
  } else {
    EXPECT_EQ(stroke.position_read_us - pass.position_read_us, POINTER_READ_US + CONSOLE_IDLE_US);
  }
}

INSTANTIATE_TEST_SUITE_P(Displays, InputPace, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& shown) {
                           return std::string(shown.param ? "HostsOwn" : "Virtual");
                         });

}  // namespace
