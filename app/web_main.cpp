// The web page's executable, the browser's counterpart of main.cpp: binds the program to a
// machine on the web host and runs it. The page calls main once its disk folder is loaded
// from the browser's storage; the run ends only when the child chooses to exit.
#include <emscripten.h>

#include "host/web/web_host.h"
#include "host/web/web_rescue.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/main_loop.h"
#include "program/program_state.h"

namespace {

EM_JS(void, page_finished, (int status), { Daubster.finished(status); });

}  // namespace

int main() {
  // Kept for the page's whole life: its calls reach the host between waits.
  static web::WebHost host;
  static machine::Machine machine(host);
  // Drive C: is the folder the page keeps in the browser's storage (see page.js).
  machine.disk().mount('C', "/store");
  host.attach(machine.counts());
  web::rescue_from(machine.graphics());
  program::reset_program_state();
  platform::bind_machine(machine);
  int status = 0;
  try {
    program::run_program();
  } catch (const machine::MachineHalt& halt) {
    status = halt.status;
  }
  host.printer().finish();
  page_finished(status);
  return status;
}
