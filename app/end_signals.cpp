// The headless run's end signals (see end_signals.h).
#include "app/end_signals.h"

#include <csignal>
#include <initializer_list>

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;

extern "C" void on_end_signal(int) {
  received = 1;
}

}  // namespace

void install_end_signals() {
  struct sigaction action {};
  action.sa_handler = on_end_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a script read from a pipe that waits is cut short, and its end is the run's.
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool end_signal_received() {
  return received != 0;
}

}  // namespace app
