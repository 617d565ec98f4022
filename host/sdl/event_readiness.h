// Whether the window system may have sent anything since SDL last took its events in.
//
// Taking events in costs SDL several reads of the window system's connection, and while the
// program polls its input (every pointer read, hundreds of times a second during a stroke)
// that is most of what the process spends. On X11 the question is asked cheaply instead: a
// look at the events Xlib already holds and a poll of the connection. A call that waits for
// the server's reply (sending a frame) may read events off the connection on the way, where
// neither look finds them, so the next question after one is always yes. Anything else that
// may wait in SDL without a word on the connection (an input method's replies) is taken in
// at least every EVENT_SWEEP_US. Other window systems always answer yes.
//
// The machine's short waits (an input pace) sleep here rather than in SDL's event wait, which
// costs several checks of the connection each time: a poll of the connection, so anything the
// window system sends (a press) ends them at once.
#pragma once

#include <SDL.h>

#include <cstdint>

namespace desktop {

inline constexpr uint64_t EVENT_SWEEP_US = 16'000;

class EventReadiness {
 public:
  explicit EventReadiness(SDL_Window* window);
  // True when SDL should take events in now; `now_us` on the host's clock. After a sleep here
  // that has just ended with nothing sent (slept_quiet), the connection is not looked at
  // again: only a round trip or the sweep make it worth pumping then.
  bool worth_pumping(uint64_t now_us, bool slept_quiet = false);
  // Sleeps for duration_us, or less when the window system has sent something (or Xlib holds
  // events already); returns whether it ended that way. Other window systems sleep it all.
  bool sleep_unless_sent(uint64_t duration_us);
  // After a call to the window system that may have waited for its reply.
  void after_round_trip() { round_trip_ = true; }
  bool cheap() const { return display_ != nullptr; }  // the connection can be asked

 private:
  void* display_ = nullptr;  // the X11 connection, when the window is on one
  int fd_ = -1;
  uint64_t last_sweep_us_ = 0;
  bool round_trip_ = false;
};

}  // namespace desktop
