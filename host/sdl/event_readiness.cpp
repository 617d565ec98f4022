// Whether SDL's events are worth taking in: the window system connection asked directly.
#include "host/sdl/event_readiness.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <time.h>

#ifdef DAUBSTER_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace desktop {

EventReadiness::EventReadiness(SDL_Window* window) {
#ifdef DAUBSTER_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    display_ = info.info.x11.display;
    fd_ = ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
}

bool EventReadiness::worth_pumping(uint64_t now_us, bool slept_quiet) {
  if (display_ == nullptr || round_trip_ || now_us - last_sweep_us_ >= EVENT_SWEEP_US) {
    last_sweep_us_ = now_us;
    round_trip_ = false;
    return true;
  }
  if (slept_quiet) return false;
#ifdef DAUBSTER_HAVE_X11
  // Events Xlib read while doing something else (a frame sent waits for the server's reply).
  if (XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0) return true;
#endif
  pollfd connection{fd_, POLLIN, 0};
  return poll(&connection, 1, 0) != 0;  // readable, hung up, or an error SDL should see
}

bool EventReadiness::sleep_unless_sent(uint64_t duration_us) {
  const timespec duration{static_cast<time_t>(duration_us / 1'000'000),
                          static_cast<long>(duration_us % 1'000'000 * 1'000)};
  if (display_ == nullptr) {
    nanosleep(&duration, nullptr);
    return false;
  }
#ifdef DAUBSTER_HAVE_X11
  if (XEventsQueued(static_cast<Display*>(display_), QueuedAlready) > 0) return true;
#endif
  pollfd connection{fd_, POLLIN, 0};
  return ppoll(&connection, 1, &duration, nullptr) > 0;
}

}  // namespace desktop
