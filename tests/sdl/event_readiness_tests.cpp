// Whether SDL's events are worth taking in, asked of a real X server: an event another client
// sends is seen on the connection, and with nothing sent the answer is no until a round trip
// or the sweep; a short sleep on the connection ends when the server sends something.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "host/sdl/event_readiness.h"
#include "program/x_display.h"

// Last: its macros (None, Status) would break the headers above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

using namespace std::chrono_literals;

class EventReadinessOnX : public ::testing::Test {
 protected:
  void SetUp() override {
    display_ = test_support::VirtualDisplay::start();
    if (!display_) GTEST_SKIP() << "no virtual X server (Xvfb) could be started here";
    setenv("DISPLAY", display_->name().c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("readiness", 0, 0, 64, 64, SDL_WINDOW_SHOWN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    readiness_ = std::make_unique<desktop::EventReadiness>(window_);
    ASSERT_TRUE(readiness_->cheap());
  }
  void TearDown() override {
    readiness_.reset();
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
    unsetenv("SDL_VIDEODRIVER");
  }

  // Takes in whatever the server sends on its own (mapping, exposure, focus) until the
  // connection stays quiet: the clock steps by a microsecond, so the sweep never answers.
  bool quiet() {
    for (int i = 0; i < 200; ++i) {
      SDL_PumpEvents();
      SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
      std::this_thread::sleep_for(10ms);
      if (!readiness_->worth_pumping(++now_)) return true;
    }
    return false;
  }

  // Another client's event reaches the window without a word from us.
  void send_from_another_client() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_EQ(SDL_GetWindowWMInfo(window_, &info), SDL_TRUE);
    Display* other = XOpenDisplay(display_->name().c_str());
    ASSERT_NE(other, nullptr);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = info.info.x11.window;
    event.xclient.message_type = XInternAtom(other, "DAUBSTER_TEST", False);
    event.xclient.format = 32;
    XSendEvent(other, info.info.x11.window, False, NoEventMask, &event);
    XSync(other, False);
    XCloseDisplay(other);
  }

  std::unique_ptr<test_support::VirtualDisplay> display_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<desktop::EventReadiness> readiness_;
  uint64_t now_ = 1'000'000;
};

TEST_F(EventReadinessOnX, AnEventFromTheServerIsSeenAndNothingElseIs) {
  ASSERT_TRUE(quiet()) << "the connection never went quiet";
  EXPECT_FALSE(readiness_->worth_pumping(++now_));

  ASSERT_NO_FATAL_FAILURE(send_from_another_client());
  bool seen = false;
  for (int i = 0; i < 100 && !seen; ++i) {
    seen = readiness_->worth_pumping(++now_);
    if (!seen) std::this_thread::sleep_for(5ms);
  }
  EXPECT_TRUE(seen) << "the event on the connection was not noticed";

  ASSERT_TRUE(quiet());
  // A call that waited for a reply may have read events off the connection on the way.
  readiness_->after_round_trip();
  EXPECT_TRUE(readiness_->worth_pumping(++now_));
  EXPECT_FALSE(readiness_->worth_pumping(++now_));
  // And whatever waits in SDL without a word on the connection is swept in regularly.
  EXPECT_TRUE(readiness_->worth_pumping(now_ + desktop::EVENT_SWEEP_US));
}

// The machine's short waits (an input pace) sleep on the connection: what the server sends ends
// them, and nothing else does.
TEST_F(EventReadinessOnX, AShortSleepEndsWhenTheServerSendsSomethingAndOnlyThen) {
  ASSERT_TRUE(quiet()) << "the connection never went quiet";
  EXPECT_FALSE(readiness_->sleep_unless_sent(20'000)) << "a quiet connection ended the sleep";
  ASSERT_NO_FATAL_FAILURE(send_from_another_client());
  // Long enough that a sleep the event did not end would be its own failure.
  EXPECT_TRUE(readiness_->sleep_unless_sent(10'000'000)) << "the event did not end the sleep";
}

// Right after a sleep that found the connection quiet it is not looked at again; a round trip
// and the sweep still count, and what the server sends meanwhile ends the next sleep at once.
TEST_F(EventReadinessOnX, ALookRightAfterAQuietSleepIsSkippedAndLosesNothing) {
  ASSERT_TRUE(quiet()) << "the connection never went quiet";
  ASSERT_FALSE(readiness_->sleep_unless_sent(1'000));
  ASSERT_NO_FATAL_FAILURE(send_from_another_client());
  EXPECT_FALSE(readiness_->worth_pumping(++now_, true));
  readiness_->after_round_trip();
  EXPECT_TRUE(readiness_->worth_pumping(++now_, true));
  EXPECT_TRUE(readiness_->worth_pumping(now_ + desktop::EVENT_SWEEP_US, true));
  EXPECT_TRUE(readiness_->sleep_unless_sent(10'000'000)) << "the event sent meanwhile was lost";
}

}  // namespace
