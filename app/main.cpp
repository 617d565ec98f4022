// The daubster executable: reads the host options, picks a host (the desktop window, or a
// script with no window), binds the program to a machine on it and runs the program until
// the machine halts.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "app/picture_commands.h"
#include "core/main_loop.h"
#include "core/program_state.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "host/headless/session_recorder.h"
#include "machine/dos_disk.h"
#include "machine/machine.h"
#include "platform/firmware.h"

#ifdef DAUBSTER_HAVE_SDL
#include "host/sdl/sdl_host.h"
#endif

namespace {

using app::STATUS_FAILURE;
using app::STATUS_USAGE;

int complain(const std::string& message, int status) {
  std::fprintf(stderr, "daubster: %s\n", message.c_str());
  return status;
}

// The folders behind the drives, checked before any window opens.
struct Disks {
  std::filesystem::path store;
  std::vector<app::DriveMount> drives;
  std::string test_settings;  // DAUBSTER_TEST_DISK: the disk's test hooks, never a user option
};
Disks disks;

// The store folder (created on first run) and the --drive folders, or one line saying what
// is wrong with them.
std::optional<std::string> prepare_disks(const app::Options& options) {
  namespace fs = std::filesystem;
  disks.store =
      options.store_folder ? fs::path(*options.store_folder) : machine::default_store_folder();
  for (const app::DriveMount& mount : options.drives) {
    std::error_code drive_error;
    if (!fs::is_directory(mount.folder, drive_error))
      return std::string("drive ") + mount.letter + ": folder '" + mount.folder +
             "' does not exist or is not a folder";
  }
  std::error_code error;
  fs::create_directories(disks.store, error);
  std::error_code is_folder_error;
  if (!fs::is_directory(disks.store, is_folder_error))
    return "cannot use '" + disks.store.string() + "' as the picture store folder" +
           (error ? ": " + error.message() : ": it is not a folder");
  disks.drives = options.drives;
  if (const char* test = std::getenv("DAUBSTER_TEST_DISK")) disks.test_settings = test;
  machine::DosDisk check;
  if (!check.mount('C', disks.store) || !check.apply_test_settings(disks.test_settings))
    return "bad DAUBSTER_TEST_DISK '" + disks.test_settings + "'";
  return std::nullopt;
}

void mount_disks(machine::DosDisk& disk) {
  disk.mount('C', disks.store);
  for (const app::DriveMount& mount : disks.drives) disk.mount(mount.letter, mount.folder);
  disk.apply_test_settings(disks.test_settings);
}

// Runs the whole program on a host; both ways the run ends (the program's Exit and the host
// stopping) are a normal end.
int run_on(machine::Host& host, headless::HeadlessHost* headless_host) {
  machine::Machine machine(host);
  mount_disks(machine.disk());
  core::reset_program_state();
  platform::bind_machine(machine);
  if (headless_host != nullptr) headless_host->attach(machine.graphics());
  int status = 0;
  try {
    core::run_program();
  } catch (const machine::MachineHalt&) {
    status = 0;
  }
  host.printer().finish();
  return status;
}

int run_headless(const std::string& script_file) {
  std::ifstream file(script_file, std::ios::binary);
  std::ostringstream text;
  if (!file || !(text << file.rdbuf()) || file.bad())
    return complain("cannot read script '" + script_file + "'", STATUS_USAGE);
  std::vector<headless::Step> steps;
  try {
    steps = headless::parse_script(text.str());
  } catch (const headless::ScriptError& error) {
    // The error's own text may already start with its line.
    const std::string line = "line " + std::to_string(error.line()) + ": ";
    std::string what = error.what();
    if (!what.starts_with(line)) what = line + what;
    return complain("script '" + script_file + "' " + what, STATUS_USAGE);
  }
  headless::HeadlessHost host(std::move(steps));
  return run_on(host, &host);
}

int run_window(const app::Options& options) {
#ifdef DAUBSTER_HAVE_SDL
  desktop::WindowOptions window;
  window.scale = options.scale;
  window.fullscreen = options.fullscreen;
  window.gpu = options.gpu;
  window.kiosk = options.kiosk;
  const char* report = std::getenv("DAUBSTER_REPORT_FIRST_FRAME");
  window.report_first_frame = report != nullptr && std::string_view(report) == "1";
  std::unique_ptr<desktop::SdlHost> host;
  try {
    host = std::make_unique<desktop::SdlHost>(window);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
  if (!options.record_file) return run_on(*host, nullptr);
  std::unique_ptr<headless::SessionRecorder> recorder;
  try {
    recorder = std::make_unique<headless::SessionRecorder>(*host, *options.record_file);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
  return run_on(*recorder, nullptr);
#else
  (void)options;
  return complain("built without the desktop window; use --headless --script FILE", STATUS_USAGE);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (const std::optional<int> status = app::run_picture_command(args)) return *status;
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
  if (auto error = prepare_disks(options)) return complain(*error, STATUS_USAGE);
  try {
    if (options.headless) return run_headless(*options.script_file);
    return run_window(options);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
}
