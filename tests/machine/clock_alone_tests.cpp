// The clock on its own, over a graphics device, an input record and the fake host, with a pump
// that does the machine's part: frames come at the first look and then at the starts of
// refreshes, only when the picture changed; a display of the host's own holds a refresh back
// for input the program has not yet taken in, and shows what it drew once it has; an idle
// program's waits skip whole passes on a script's clock, landing where running every pass
// would have, and on a display of the host's own sleep until input comes.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fake_host.h"
#include "machine/clock.h"
#include "machine/firmware_functions.h"
#include "machine/graphics.h"

namespace {

using machine::BUTTON_LEFT;
using machine::Clock;
using machine::FRAME_PERIOD_US;
using machine::HostInput;
using machine::IDLE_WAIT_US;
using machine::InputMark;
using machine::SCAN_WAIT_LINE;
using machine_test::FakeHost;

constexpr uint64_t P = FRAME_PERIOD_US;
// The bottom left pixel in a frame, top row first.
constexpr std::size_t BOTTOM_LEFT =
    static_cast<std::size_t>(machine::SCREEN_HEIGHT - 1) * machine::SCREEN_WIDTH;

class TestHost : public FakeHost {
 public:
  bool prompt_display() const override { return prompt; }
  uint64_t next_input_us() override { return next_input; }
  bool prompt = false;
  uint64_t next_input = 0;  // 0: the host cannot tell
};

// The machine's part in a pump: the host's input taken in, and what came told to the clock.
class Pump final : public machine::InputPump {
 public:
  Pump(TestHost& host, HostInput& input) : host_(host), input_(input) {}
  void pump() override {
    const InputMark before = InputMark::of(input_);
    host_.pump(input_);
    clock->input_came(before);
  }
  Clock* clock = nullptr;

 private:
  TestHost& host_;
  HostInput& input_;
};

struct Rig {
  explicit Rig(bool prompt = false) {
    host.prompt = prompt;
    pump.clock = &clock;
  }
  // The bottom left pixel changed, so the picture differs from the frame shown.
  void draw() { graphics.video()[0] = static_cast<uint8_t>(1 + pixel() % 15); }
  uint8_t pixel() const { return graphics.pixel(0, 0); }
  // The program's wait for the display.
  void wait_for_scan() {
    int reads = 0;
    while (clock.scan_position_wait() < SCAN_WAIT_LINE) ASSERT_LT(++reads, 5) << "spins";
    reads = 0;
    while (clock.scan_position_wait() > SCAN_WAIT_LINE) ASSERT_LT(++reads, 5) << "spins";
  }
  // A pass of the main loop: the wait, a drawing, then a poll (a paced position read, the
  // buttons).
  void pass() {
    wait_for_scan();
    poll();
  }
  void poll() {
    clock.scan_moves_on_before_drawing();
    clock.pace(Clock::PacedRead::Position);
    clock.input_polled();
  }

  TestHost host;
  machine::Graphics graphics;
  HostInput input;
  Pump pump{host, input};
  Clock clock{host, graphics, input, pump};
};

TEST(ClockAlone, FramesComeAtTheFirstLookThenAtRefreshStartsOnlyWhenChanged) {
  Rig r;
  r.host.now = 5'000;
  r.clock.present_if_due();
  ASSERT_EQ(r.host.frames.size(), 1u) << "the first look shows the first frame";
  EXPECT_EQ(r.host.frames[0].time_us, 5'000u);
  // Each step: the time, whether something is drawn first, whether a frame comes.
  struct Step {
    uint64_t now;
    bool draw;
    bool frame;
  };
  const Step steps[] = {
      {10'000, true, false},        // drawn, but the next refresh starts at P
      {P - 1, false, false},        //
      {P, false, true},             // the refresh
      {P + 1, true, false},         // drawn at once after it: waits for the next
      {2 * P, false, true},         //
      {3 * P, false, false},        // nothing drawn: no frame
      {4 * P, true, true},          //
      {10 * P + 123, true, true},   // after a stall, one frame, and the deadlines stay
      {10 * P + 124, true, false},  // on the starts of refreshes, no burst to catch up
      {11 * P - 1, false, false},   //
      {11 * P, false, true},        //
  };
  std::size_t frames = 1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.now);
    r.host.now = s.now;
    if (s.draw) r.draw();
    r.clock.present_if_due();
    if (s.frame) ++frames;
    ASSERT_EQ(r.host.frames.size(), frames);
    if (s.frame) {
      EXPECT_EQ(r.host.frames.back().time_us, s.now);
      EXPECT_EQ(r.host.frames.back().indices[BOTTOM_LEFT], r.pixel()) << "not the picture now";
    }
  }
}

// On a display of the host's own a refresh due while input has come that the program has not
// taken in is held back (the picture may lack the pointer, the paint not yet drawn), for at
// most a refresh. It shows as soon as the program waits for the display after a poll, or
// comes back for input after two polls.
TEST(ClockAlone, APromptDisplayHoldsARefreshUntilTheProgramHasTakenTheInput) {
  struct Case {
    const char* what;
    int polls;              // of the program's input, after the input came
    bool wait_for_display;  // then a read of the scan, or a pump as any other read makes
    uint64_t later;         // machine time after the input, before that read
    bool shown;
  };
  const Case cases[] = {
      {"no poll yet", 0, false, 0, false}, {"no poll yet, a wait", 0, true, 0, false},
      {"one poll", 1, false, 0, false},    {"one poll, then a wait", 1, true, 0, true},
      {"two polls", 2, false, 0, true},    {"no poll for a whole refresh", 0, false, P, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rig r(true);
    r.clock.present_if_due();
    ASSERT_EQ(r.host.frames.size(), 1u) << "the first frame is never held";
    const uint64_t arrives = 5 * P;
    r.host.at(arrives, [](HostInput& in) { in.pointer_x = 30; });
    r.host.now = arrives;
    r.clock.pump_and_present();
    r.draw();
    for (int i = 0; i < c.polls; ++i) r.clock.input_polled();
    r.host.now += c.later;
    if (c.wait_for_display) {
      r.clock.scan_position_wait();
    } else {
      r.clock.pump_and_present();
    }
    EXPECT_EQ(r.host.frames.size(), c.shown ? 2u : 1u);
    if (r.host.frames.size() == 2) {
      EXPECT_EQ(r.host.frames[1].time_us, arrives + c.later);
    }
  }
}

// Input that ends a wait for the display leaves the scan read at the wait's line; a drawing
// made while the scan is still in that line waits for the next (scan_moves_on_before_drawing).
// On a display of the host's own that wait comes right before the drawing and shows no frame:
// one there would lack the paint, and hold it back a whole refresh.
TEST(ClockAlone, APromptDisplayShowsThePaintDrawnRightAfterAPressThatEndedAWait) {
  Rig r(true);
  r.clock.present_if_due();
  for (int i = 0; i < 4; ++i) r.pass();
  // The press comes while the scan is in the wait's own line, as 1 press in SCAN_LINES does.
  const uint64_t frame_start = (r.host.now / P + 2) * P;
  const uint64_t arrives = machine::line_start_us(frame_start, SCAN_WAIT_LINE) + 5;
  ASSERT_EQ(machine::scan_line_at(arrives + 20), SCAN_WAIT_LINE);
  r.host.at(arrives, [](HostInput& in) { in.buttons = BUTTON_LEFT; });
  r.wait_for_scan();
  ASSERT_EQ(r.host.now, arrives);
  const std::size_t frames = r.host.frames.size();
  // The program polls, erases its pointer, polls again (its stroke's), then paints.
  r.clock.input_polled();
  r.draw();
  r.clock.input_polled();
  r.host.now += 20;
  r.clock.scan_moves_on_before_drawing();
  r.draw();
  r.clock.pump_and_present();  // the stroke's next read of input
  ASSERT_EQ(r.host.frames.size(), frames + 1);
  EXPECT_EQ(r.host.frames.back().indices[BOTTOM_LEFT], r.pixel()) << "a frame without the paint";
  EXPECT_LT(r.host.frames.back().time_us, arrives + 100);
}

// The times at which the waits for the display end from a little before the next input on.
struct Waits {
  std::vector<uint64_t> wait_ends;
  int passes = 0;
};

constexpr uint64_t INPUT_AT = 10'000'000 + 1'234;  // ten seconds on

Waits run_until_input(bool foreseen, bool held) {
  Rig r;
  r.host.next_input = foreseen ? INPUT_AT : 0;
  if (held) r.host.now_then([](HostInput& in) { in.buttons = BUTTON_LEFT; });
  r.host.at(INPUT_AT, [](HostInput& in) { in.pointer_x = 99; });
  r.clock.present_if_due();
  Waits run;
  while (r.host.now < INPUT_AT + 5 * P) {
    r.wait_for_scan();
    if (r.host.now + 5 * P >= INPUT_AT) run.wait_ends.push_back(r.host.now);
    r.poll();
    ++run.passes;
  }
  return run;
}

TEST(ClockAlone, AnIdleProgramSkipsWholePassesAndLandsWhereEveryPassWouldHave) {
  const Waits every = run_until_input(false, false);
  const Waits skipped = run_until_input(true, false);
  EXPECT_GT(every.passes, 500);
  EXPECT_LT(skipped.passes, 20) << "the idle passes were run, not skipped";
  // The skip lands before the input, and from there on the waits end where they would have.
  ASSERT_FALSE(skipped.wait_ends.empty());
  EXPECT_LT(skipped.wait_ends.front(), INPUT_AT);
  ASSERT_LE(skipped.wait_ends.size(), every.wait_ends.size());
  EXPECT_EQ(skipped.wait_ends,
            std::vector<uint64_t>(every.wait_ends.end() - skipped.wait_ends.size(),
                                  every.wait_ends.end()));

  // A button held down is not idle: every pass is run.
  EXPECT_EQ(run_until_input(true, true).passes, run_until_input(false, true).passes);
}

TEST(ClockAlone, OnAPromptDisplayAnIdleProgramSleepsUntilInputComes) {
  Rig r(true);
  r.clock.present_if_due();
  for (int i = 0; i < 4; ++i) r.pass();
  // Idle now: the next wait sleeps until input, however far off within IDLE_WAIT_US.
  const uint64_t arrives = r.host.now + 700'003;
  r.host.at(arrives, [](HostInput& in) { in.buttons = BUTTON_LEFT; });
  const uint64_t waits = r.host.waits;
  r.wait_for_scan();
  EXPECT_EQ(r.host.now, arrives);
  EXPECT_LE(r.host.waits - waits, 3u) << "the sleep woke before the input came";

  // With no input at all it wakes after IDLE_WAIT_US, and goes on sleeping.
  r.host.now_then([](HostInput& in) { in.buttons = 0; });
  for (int i = 0; i < 4; ++i) r.pass();
  const uint64_t before = r.host.now;
  r.wait_for_scan();
  EXPECT_GE(r.host.now - before, IDLE_WAIT_US);
  EXPECT_LE(r.host.now - before, 2 * IDLE_WAIT_US + P);
}

}  // namespace
