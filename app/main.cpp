// The daubster executable: reads the host options, picks a host (the desktop window, or a
// script with no window), binds the program to a machine on it and runs the program until
// the machine halts.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/chores_host.h"
#include "app/end_signals.h"
#include "app/options.h"
#include "app/picture_commands.h"
#include "app/rescue_at_end.h"
#include "app/script_stream.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"
#include "host/headless/session_recorder.h"
#include "host/notify/notifier.h"
#include "host/picture_png/picture_png.h"
#include "host/printer/printer.h"
#include "host/rescue/rescue.h"
#include "machine/dos_disk.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/main_loop.h"
#include "program/program_state.h"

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
#ifdef DAUBSTER_TEST_HOOKS
  std::string test_settings;  // DAUBSTER_TEST_DISK: the disk's test hooks, never a user option
#endif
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
#ifdef DAUBSTER_TEST_HOOKS
  if (const char* test = std::getenv("DAUBSTER_TEST_DISK")) disks.test_settings = test;
  machine::DosDisk check;
  if (!check.mount('C', disks.store) || !check.apply_test_settings(disks.test_settings))
    return "bad DAUBSTER_TEST_DISK '" + disks.test_settings + "'";
#endif
  return std::nullopt;
}

void mount_disks(machine::DosDisk& disk) {
  disk.mount('C', disks.store);
  for (const app::DriveMount& mount : disks.drives) disk.mount(mount.letter, mount.folder);
#ifdef DAUBSTER_TEST_HOOKS
  disk.apply_test_settings(disks.test_settings);
#endif
}

// The printer's complaints and pages are told as the host tells everything (notifier.h).
printer::Printer make_printer(const app::Options& options, notify::Notifier& notifier) {
  printer::PrinterSettings settings;
  settings.ready = !options.no_printer;
  if (options.printer_file) {
    settings.device = *options.printer_file;
  } else {
    settings.printouts_folder = printer::printouts_folder_in(disks.store);
  }
  settings.command = options.printer_command;
  // The sheet of the pages kept: --paper, else the system's (looked up only when pages are).
  if (options.paper) {
    settings.paper = *options.paper;
  } else if (settings.ready && settings.printouts_folder) {
    const printer::SystemPaper system = printer::system_paper();
    settings.paper = system.paper;
    if (system.complaint) notifier.tell(*system.complaint);
  }
  return printer::Printer(std::move(settings),
                          [&notifier](const std::string& line) { notifier.tell(line); });
}

// Where the canvas left at the end goes, for this run's options.
app::RescueSettings rescue_settings(const app::Options& options, bool window) {
  app::RescueSettings rescue;
  rescue.on = window || options.rescue;
  rescue.store = disks.store;
  // Headless runs make no PNG copies after Keep either.
  rescue.png_copies = window && !options.no_png_copies;
#ifdef DAUBSTER_TEST_HOOKS
  rescue.write_budget = app::test_write_budget(disks.test_settings);
#endif
  return rescue;
}

// Runs the whole program on a host; both ways the run ends (the program's Exit and the host
// stopping) are a normal end, and both keep the canvas when the run rescues it.
int run_on(machine::Host& host, const app::RescueSettings& rescue, notify::Notifier& notifier) {
  machine::Machine machine(host);
  mount_disks(machine.disk());
  program::reset_program_state();
  platform::bind_machine(machine);
  int status = 0;
  try {
    program::run_program();
  } catch (const machine::MachineHalt&) {
    status = 0;
  }
  app::rescue_canvas(machine, rescue, notifier);
  host.printer().finish();
  return status;
}

std::unique_ptr<std::istream> open_script(const std::string& script_file) {
  std::unique_ptr<std::istream> in = app::open_script_stream(script_file);
  if (!in) throw headless::ScriptUnreadable("cannot open");
  return in;
}

// A script file is checked whole before the run, so a bad line stops it before anything
// happens; the run then reads it again a line at a time. Other scripts (a pipe, a device)
// can be read only once, and a bad line there ends the run when it is reached.
int run_headless(const app::Options& options) {
  const std::string& script_file = *options.script_file;
  // Before the script is opened: a signal while it waits on a pipe ends the run there.
  if (options.rescue) app::install_end_signals();
  try {
    std::error_code error;
    if (std::filesystem::is_regular_file(script_file, error)) {
      headless::ScriptReader check(open_script(script_file));
      std::vector<headless::Step> steps;
      while (check.next(steps)) steps.clear();
    }
    headless::HeadlessHost host(open_script(script_file));
    notify::Notifier notifier(false);
    host.host_printer() = make_printer(options, notifier);
    if (!options.rescue) return run_on(host, rescue_settings(options, false), notifier);
    app::ChoresHost chores(host, host.host_printer(), true);
    return run_on(chores, rescue_settings(options, false), notifier);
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
  window.kiosk = options.kiosk;
  window.png_copies = !options.no_png_copies;
  window.exit_question = "Exit Daubster? The picture on the canvas will be kept in the catalogue " +
                         std::string(rescue::FOLDER_NAME) + " of the Picture Store.";
  const char* report = std::getenv("DAUBSTER_REPORT_FIRST_FRAME");
  window.report_first_frame = report != nullptr && std::string_view(report) == "1";
  // Before the window, so it outlives the printer that tells through it.
  notify::Notifier notifier(true);
  std::unique_ptr<desktop::SdlHost> host;
  try {
    host = std::make_unique<desktop::SdlHost>(window);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
  printer::Printer& printer = host->host_printer();
  printer = make_printer(options, notifier);
  printer.tell_pages([&notifier](const std::string& line) { notifier.tell(line); });
  if (::access(disks.store.c_str(), W_OK) != 0)
    notifier.tell("the picture store '" + disks.store.string() +
                  "' cannot be written: pictures cannot be kept there");
  // A picture handed over on the command line, or dropped onto the window, goes into the
  // store for the child to Fetch; the window shows nothing of it.
  auto open_picture = [&notifier](const std::string& file) {
    notifier.tell(picture_png::told(picture_png::open_into_store(file, disks.store), file));
  };
  if (options.picture_to_open) open_picture(*options.picture_to_open);
  app::ChoresHost chores(*host, printer);
  chores.dropped = [&host] { return host->take_dropped_files(); };
  chores.open_picture = open_picture;
  const app::RescueSettings rescue = rescue_settings(options, true);
  if (!options.record_file) return run_on(chores, rescue, notifier);
  std::unique_ptr<headless::SessionRecorder> recorder;
  try {
    recorder = std::make_unique<headless::SessionRecorder>(chores, *options.record_file);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
  return run_on(*recorder, rescue, notifier);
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
    if (options.headless) return run_headless(options);
    return run_window(options);
  } catch (const std::exception& error) {
    return complain(error.what(), STATUS_FAILURE);
  }
}
