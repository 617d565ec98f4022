// The program started on the headless host with a script, as the benchmarks that drive whole
// tools need it: the start-up screen drawn, the main loop not yet entered.
#pragma once

#include <memory>
#include <string>

#include "colour/palette.h"
#include "core/main_loop.h"
#include "core/panels.h"
#include "core/services.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"

namespace bench {

struct Session {
  headless::HeadlessHost host;
  std::unique_ptr<machine::Machine> m;
};

inline std::unique_ptr<Session> start_session(const std::string& script) {
  auto s = std::make_unique<Session>();
  s->host.add_script(script);
  s->m = std::make_unique<machine::Machine>(s->host);
  platform::bind_machine(*s->m);
  core::start_up();
  core::start_pointer();
  core::clear_panel_area();
  core::show_main_panel();
  colour::draw_palette_bar();
  return s;
}

}  // namespace bench
