// The program started on the headless host with a script, as the benchmarks that drive whole
// tools need it: the start-up screen drawn, the main loop not yet entered.
#pragma once

#include <memory>
#include <string>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/main_loop.h"

namespace bench {

// The program bound to the machine and its start-up screen drawn, the main loop not entered.
inline void start_screen_on(machine::Machine& m) {
  platform::bind_machine(m);
  program::show_start_screen();
}

struct Session {
  headless::HeadlessHost host;
  std::unique_ptr<machine::Machine> m;
};

inline std::unique_ptr<Session> start_session(const std::string& script) {
  auto s = std::make_unique<Session>();
  s->host.add_script(script);
  s->m = std::make_unique<machine::Machine>(s->host);
  start_screen_on(*s->m);
  return s;
}

}  // namespace bench
