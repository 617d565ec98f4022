// The daubster executable: reads the host options, picks a host (the desktop window, or a
// script with no window), binds the program to a machine on it and runs the program until
// the machine halts.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "core/main_loop.h"
#include "core/program_state.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "machine/machine.h"
#include "platform/firmware.h"

#ifdef DAUBSTER_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {

constexpr int STATUS_USAGE = 2;
constexpr int STATUS_FAILURE = 1;

int complain(const std::string& message, int status) {
  std::fprintf(stderr, "daubster: %s\n", message.c_str());
  return status;
}

// Runs the whole program on a host; both ways the run ends (the program's Exit and the host
// stopping) are a normal end.
int run_on(machine::Host& host) {
  machine::Machine machine(host);
  core::reset_program_state();
  platform::bind_machine(machine);
  int status = 0;
  try {
    core::run_program();
  } catch (const machine::MachineHalt&) {
    status = 0;
  }
  host.printer().finish();
  return status;
}

std::unique_ptr<std::istream> open_script(const std::string& script_file) {
  auto in = std::make_unique<std::ifstream>(script_file, std::ios::binary);
  if (!*in) throw headless::ScriptUnreadable("cannot open");
  return in;
}

// A script file is checked whole before the run, so a bad line stops it before anything
// happens; the run then reads it again a line at a time. Other scripts (a pipe, a device)
// can be read only once, and a bad line there ends the run when it is reached.
int run_headless(const std::string& script_file) {
  try {
    std::error_code error;
    if (std::filesystem::is_regular_file(script_file, error)) {
      headless::ScriptReader check(open_script(script_file));
      std::vector<headless::Step> steps;
      while (check.next(steps)) steps.clear();
    }
    headless::HeadlessHost host(open_script(script_file));
    return run_on(host);
  } catch (const headless::ScriptUnreadable&) {
    return complain("cannot read script '" + script_file + "'", STATUS_USAGE);
  } catch (const headless::ScriptError& error) {
    // Bad lines and snapshots that cannot be written alike; the error names its line.
    return complain("script '" + script_file + "' " + error.what(), STATUS_USAGE);
  }
}

int run_window(const app::Options& options) {
#ifdef DAUBSTER_HAVE_SDL
  desktop::WindowOptions window;
  window.scale = options.scale;
  window.fullscreen = options.fullscreen;
  window.gpu = options.gpu;
  const char* report = std::getenv("DAUBSTER_REPORT_FIRST_FRAME");
  window.report_first_frame = report != nullptr && std::string_view(report) == "1";
  std::unique_ptr<desktop::SdlHost> host;
  try {
    host = std::make_unique<desktop::SdlHost>(window);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
  return run_on(*host);
#else
  (void)options;
  return complain("built without the desktop window; use --headless --script FILE", STATUS_USAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedOptions parsed = app::parse_options(args);
  if (parsed.error) return complain(*parsed.error, STATUS_USAGE);
  const app::Options& options = parsed.options;
  if (options.help) {
    std::fputs(app::usage_text().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("daubster %s\n", DAUBSTER_VERSION);
    return 0;
  }
  try {
    if (options.headless) return run_headless(*options.script_file);
    return run_window(options);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
}
