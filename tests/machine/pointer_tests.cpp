// The pointer on its own, given the host's input record directly: the halved ratio keeps the
// odd pixel with its sign and starts afresh when the ratio changes, the limits bound every
// position it reports (a press's place too), and a quick click is held for one read of the
// buttons, let go (place and all) once the program reads keys only, each read saying whether
// it took in a press or a release.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fake_host.h"
#include "machine/pointer.h"

namespace {

using machine::BUTTON_LEFT;
using machine::HostInput;
using machine::Pointer;
using machine_test::FakeHost;

std::array<int16_t, 2> at(const Pointer& pointer) {
  return {pointer.x(), pointer.y()};
}

TEST(PointerTest, HalvedMotionKeepsTheOddPixelWithItsSign) {
  FakeHost host;
  HostInput input;
  Pointer pointer(host);
  input.pointer_x = 100;
  input.pointer_y = 100;
  pointer.take_position(input);
  pointer.set_ratio(2, 2, input);
  ASSERT_TRUE(host.captured);
  struct Step {
    int32_t motion_x, motion_y;
    int16_t want_x, want_y;
  };
  const Step steps[] = {
      {1, -1, 100, 100},   // half a pixel each way, kept
      {1, -1, 101, 99},    // the halves make a pixel
      {-1, 1, 101, 99},    // back half a pixel: nothing yet
      {-1, 1, 100, 100},   //
      {3, -3, 101, 99},    // one and a half
      {-1, 1, 101, 99},    // the half taken back
      {-5, 0, 99, 99},     // two and a half back
      {1, 0, 99, 99},      // the half left over cancelled
      {40, 21, 119, 109},  //
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.motion_x << "," << s.motion_y);
    input.motion_x = s.motion_x;
    input.motion_y = s.motion_y;
    input.pointer_x = 0;  // the host's own place plays no part when halved
    pointer.take_position(input);
    EXPECT_EQ(at(pointer), (std::array<int16_t, 2>{s.want_x, s.want_y}));
    EXPECT_EQ(input.motion_x, 0) << "the motion is taken";
    EXPECT_EQ(input.motion_y, 0);
  }
}

TEST(PointerTest, ARatioChangeDropsTheOddPixelAndTheMotionNotYetTaken) {
  FakeHost host;
  HostInput input;
  Pointer pointer(host);
  pointer.set_ratio(2, 1, input);  // either word above 1 halves
  ASSERT_TRUE(host.captured);
  input.motion_x = 41;  // to 20, a half pixel kept
  pointer.take_position(input);
  ASSERT_EQ(pointer.x(), 20);
  input.motion_x = 7;  // moved but not yet read when the ratio changes
  pointer.set_ratio(1, 1, input);
  pointer.set_ratio(2, 2, input);
  EXPECT_EQ(host.capture_changes, 3);
  input.motion_x = 1;
  pointer.take_position(input);
  EXPECT_EQ(pointer.x(), 20) << "an old half pixel or old motion moved it";
  input.motion_x = 1;
  pointer.take_position(input);
  EXPECT_EQ(pointer.x(), 21);
}

TEST(PointerTest, TheLimitsBoundEveryPlaceReported) {
  struct Case {
    const char* what;
    std::array<uint16_t, 4> limits;  // the words as the program gives them
    bool halved;
    int16_t host_x, host_y;
    uint8_t pressed;
    int16_t pressed_x, pressed_y;
    int16_t want_x, want_y;
  };
  const Case cases[] = {
      {"the host pointer", {10, 20, 100, 120}, false, 300, 5, 0, 0, 0, 100, 20},
      {"a press not yet read", {10, 20, 100, 120}, false, 50, 50, BUTTON_LEFT, 200, 0, 100, 20},
      {"negative words", {0xFFFF, 0xFF00, 30, 40}, false, -7, -9, 0, 0, 0, 0, 0},
      {"corners swapped, past the screen", {999, 999, 300, 200}, false, 0, 0, 0, 0, 0, 300, 200},
      {"halved from the middle", {0, 0, 319, 249}, true, 0, 0, 0, 0, 0, 319, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeHost host;
    HostInput input;
    Pointer pointer(host);
    if (c.halved) {
      input.pointer_x = 160;
      input.pointer_y = 125;
      pointer.take_position(input);
      pointer.set_ratio(2, 2, input);
      input.motion_x = 1'000;
      input.motion_y = -1'000;
    }
    pointer.set_limits(c.limits[0], c.limits[1], c.limits[2], c.limits[3]);
    input.pointer_x = c.host_x;
    input.pointer_y = c.host_y;
    input.pressed = c.pressed;
    input.pressed_x = c.pressed_x;
    input.pressed_y = c.pressed_y;
    pointer.take_position(input);
    EXPECT_EQ(at(pointer), (std::array<int16_t, 2>{c.want_x, c.want_y}));
  }
}

TEST(PointerTest, AQuickClickIsHeldForOneReadAndLetGoAfterTwoConsoleReads) {
  FakeHost host;
  HostInput input;
  Pointer pointer(host);
  input.pointer_x = 200;
  input.pointer_y = 150;
  auto click = [&input] {
    input.buttons = 0;
    input.pressed = BUTTON_LEFT;
    input.pressed_x = 40;
    input.pressed_y = 20;
  };

  // A poll: one console read, the position, the buttons. The click is seen once, in its place,
  // and both its press and its release are news.
  click();
  pointer.console_read(input);
  pointer.take_position(input);
  EXPECT_EQ(at(pointer), (std::array<int16_t, 2>{40, 20}));
  Pointer::Buttons b = pointer.read_buttons(input);
  EXPECT_EQ(b.word, BUTTON_LEFT);
  EXPECT_TRUE(b.changed);
  pointer.console_read(input);
  pointer.take_position(input);
  EXPECT_EQ(at(pointer), (std::array<int16_t, 2>{200, 150}));
  b = pointer.read_buttons(input);
  EXPECT_EQ(b.word, 0);
  EXPECT_TRUE(b.changed);
  b = pointer.read_buttons(input);
  EXPECT_FALSE(b.changed) << "the same word again is no news";

  // Keys read only: the second console read lets the click go, its place with it, and the
  // buttons never report it.
  click();
  pointer.console_read(input);
  pointer.take_position(input);
  EXPECT_EQ(at(pointer), (std::array<int16_t, 2>{40, 20}));
  pointer.console_read(input);
  pointer.take_position(input);
  EXPECT_EQ(at(pointer), (std::array<int16_t, 2>{200, 150}));
  b = pointer.read_buttons(input);
  EXPECT_EQ(b.word, 0);
  EXPECT_FALSE(b.changed);

  // A button held down is no held click: many console reads leave it reported.
  input.buttons = BUTTON_LEFT;
  input.pressed = BUTTON_LEFT;
  for (int i = 0; i < 4; ++i) pointer.console_read(input);
  b = pointer.read_buttons(input);
  EXPECT_EQ(b.word, BUTTON_LEFT);
  EXPECT_TRUE(b.changed);
}

}  // namespace
