// The daubster executable's options. They belong to the host: the program itself takes none,
// so they only choose how the machine is shown (window or script) and where its disks live.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/printer/paper.h"

namespace app {

// One `--drive X=DIR`: a host folder mounted as a DOS drive letter (upper case).
struct DriveMount {
  char letter = 'A';
  std::string folder;
  bool operator==(const DriveMount&) const = default;
};

struct Options {
  std::optional<std::string> store_folder;  // drive C:; the default is chosen by the disk
  std::vector<DriveMount> drives;
  int scale = 0;  // a fixed whole window scale; 0 = the largest that fits the display
  bool fullscreen = false;
  bool gpu = false;
  std::optional<std::string> printer_file;   // --printer: the raw stream to this file or device
  std::vector<std::string> printer_command;  // --printer-command, split into its words
  bool no_printer = false;
  std::optional<printer::Paper> paper;     // --paper; none: the system's paper
  bool kiosk = false;                      // full screen, and only Quit and Exit end the run
  std::optional<std::string> record_file;  // the desktop session written as a script
  bool no_png_copies = false;              // the window leaves no PNG beside each picture kept
  bool headless = false;
  std::optional<std::string> script_file;
  bool rescue = false;
  std::optional<std::string>
      picture_to_open;  // a PNG or JPEG put in the store for Fetch  // headless: the canvas left at
                        // the end kept in RESCUED (the window always)
  bool help = false;
  bool version = false;
  bool operator==(const Options&) const = default;
};

inline constexpr int MAX_SCALE = 16;

// Either the options or one line saying what is wrong with the command line (without the
// "daubster: " prefix).
struct ParsedOptions {
  Options options;
  std::optional<std::string> error;
};

// Parses the arguments after the program name. "--name VALUE" and "--name=VALUE" are both
// accepted; a later --scale or --store replaces an earlier one.
ParsedOptions parse_options(std::span<const std::string_view> args);

// The --help text.
std::string usage_text();

}  // namespace app
