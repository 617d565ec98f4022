// Stop signals for the desktop host.
#include "host/sdl/stop_signals.h"

#include <csignal>

namespace desktop {
namespace {

volatile std::sig_atomic_t stop_requested = 0;

extern "C" void on_stop_signal(int) {
  stop_requested = 1;
}

}  // namespace

void install_stop_signals() {
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for events in progress is cut short, so the flag is seen at once.
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGHUP, &action, nullptr);  // the session ending (log-out)
}

bool stop_signal_received() {
  return stop_requested != 0;
}

}  // namespace desktop
