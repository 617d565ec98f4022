// Parsing the daubster command line into Options, with one-line complaints for the user. Each
// option is one row of a table (its name, its value, what it sets, its --help lines), so the
// parser and the --help text cannot disagree about which options there are.
#include "app/options.h"

#include <array>
#include <cctype>
#include <charconv>

#include "common/in_quotes.h"
#include "host/printer/paper.h"
#include "host/printer/printer.h"

namespace app {

using common::in_quotes;

namespace {

using Complaint = std::optional<std::string>;

// How an option appears in the --help text.
enum class Listed {
  own_entry,   // its name, its value and its help lines
  with_next,   // on the next option's line, both names used together ("--a --b FILE")
  or_next,     // on the next option's line as an alternative ("--a, --b")
  not_listed,  // a short form of another option
};

struct OptionSpec {
  std::string_view name;
  std::string_view value;  // what the value is called in --help; empty: the option takes none
  Complaint (*apply)(std::string_view value, Options& options);
  std::string_view help = {};  // its lines in --help, each ending in a newline
  Listed listed = Listed::own_entry;
};

Complaint parse_scale(std::string_view text, Options& options) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 1 || value > MAX_SCALE)
    return "bad --scale " + in_quotes(text) + " (a whole number from 1 to " +
           std::to_string(MAX_SCALE) + ")";
  options.scale = value;
  return std::nullopt;
}

// "X=DIR": one drive letter, an equals sign and a folder that is not empty.
Complaint parse_drive(std::string_view text, Options& options) {
  if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0])))
    return "bad --drive " + in_quotes(text) + " (expected X=DIR)";
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter == 'C') return "drive C: is the picture store; use --store DIR";
  for (const DriveMount& mount : options.drives)
    if (mount.letter == letter) return std::string("drive ") + letter + ": given twice";
  options.drives.push_back({letter, std::string(text.substr(2))});
  return std::nullopt;
}

Complaint parse_printer_command(std::string_view text, Options& options) {
  std::optional<std::vector<std::string>> words = printer::split_command(text);
  if (!words) return "bad --printer-command " + in_quotes(text) + " (a quote is not closed)";
  if (words->empty()) return "option '--printer-command' needs a value";
  options.printer_command = std::move(*words);
  return std::nullopt;
}

Complaint parse_paper(std::string_view text, Options& options) {
  options.paper = printer::paper_named(text);
  if (!options.paper) return "bad --paper " + in_quotes(text) + " (a4 or letter)";
  return std::nullopt;
}

// A member that a switch sets, or that a value is stored in as given.
template <bool Options::*flag>
Complaint set(std::string_view, Options& options) {
  options.*flag = true;
  return std::nullopt;
}

template <std::optional<std::string> Options::*field>
Complaint store(std::string_view value, Options& options) {
  options.*field = std::string(value);
  return std::nullopt;
}

// In the order of the --help text.
constexpr std::array OPTIONS = {
    OptionSpec{"--store", "DIR", store<&Options::store_folder>,
               "the picture store folder (drive C:), created if missing;\n"
               "default Daubster in your pictures folder (XDG_PICTURES_DIR\n"
               "of ~/.config/user-dirs.dirs), else ~/Pictures/Daubster\n"},
    OptionSpec{"--drive", "X=DIR", parse_drive,
               "mount another existing folder as drive X: (New cat. X:)\n"},
    OptionSpec{"--scale", "N", parse_scale,
               "a fixed whole scale factor for the window (1 to 16)\n"},
    OptionSpec{"--fullscreen", "", set<&Options::fullscreen>, "start full screen (F11 switches)\n"},
    OptionSpec{"--gpu", "", set<&Options::gpu>,
               "an accelerated renderer instead of the software one\n"},
    OptionSpec{"--printer", "FILE", store<&Options::printer_file>,
               "send the printer's raw stream to FILE or a printer device\n"
               "(by default each printout is kept in the store's Printouts\n"
               "folder, as the stream and as a PNG page)\n"},
    OptionSpec{"--printer-command", "\"CMD ARGS\"", parse_printer_command,
               "run CMD (no shell) on each page kept, the page's path last\n"},
    OptionSpec{"--no-printer", "", set<&Options::no_printer>,
               "no printer: the program finds it not ready\n"},
    OptionSpec{"--paper", "a4|letter", parse_paper,
               "the paper of the pages kept (by default the system's:\n"
               "PAPERSIZE, /etc/papersize or paperconf; else letter)\n"},
    OptionSpec{"--kiosk", "", set<&Options::kiosk>,
               "for classrooms: full screen and on top; closing the\n"
               "window, Alt+F4 and F11 do nothing, so only Quit and\n"
               "Exit end the run\n"},
    OptionSpec{"--no-png-copies", "", set<&Options::no_png_copies>,
               "keep no PNG copy beside each picture kept (by default\n"
               "the window leaves NAME.png in the colours on show)\n"},
    OptionSpec{"--record", "FILE", store<&Options::record_file>,
               "write the session as a script that --headless replays\n"},
    OptionSpec{"--headless", "", set<&Options::headless>, {}, Listed::with_next},
    OptionSpec{"--script", "FILE", store<&Options::script_file>,
               "no window: run on the steps of FILE and exit when it ends\n"
               "(--headless without a script is refused)\n"},
    OptionSpec{"--rescue", "", set<&Options::rescue>,
               "with --headless: keep the canvas left at the end in the\n"
               "store's catalogue RESCUED, as the window always does\n"},
    OptionSpec{"--help", "", set<&Options::help>, {}, Listed::or_next},
    OptionSpec{"-h", "", set<&Options::help>, {}, Listed::not_listed},
    OptionSpec{"--version", "", set<&Options::version>},
};

const OptionSpec* find_option(std::string_view name) {
  for (const OptionSpec& option : OPTIONS)
    if (option.name == name) return &option;
  return nullptr;
}

// Options that only make sense together, or not at all together.
Complaint check_combination(const Options& options) {
  if (options.headless && !options.script_file) return "--headless needs --script FILE";
  if (options.script_file && !options.headless) return "--script needs --headless";
  if (options.no_printer && (options.printer_file || !options.printer_command.empty()))
    return "--no-printer cannot go with --printer or --printer-command";
  if (options.printer_file && !options.printer_command.empty())
    return "--printer-command runs on the pages kept in Printouts, not with --printer";
  if (options.headless && options.kiosk) return "--kiosk is for the window, not --headless";
  if (options.headless && options.picture_to_open)
    return "a picture to open is for the window, not --headless";
  if (options.headless && options.record_file)
    return "--record records a session in the window, not --headless";
  return std::nullopt;
}

constexpr std::size_t HELP_COLUMN = 24;

// The option lines of --help: each entry's names, then its help lines in a column of their
// own (starting on the next line when the names reach the column).
std::string option_lines() {
  std::string lines;
  std::string entry = "  ";
  for (const OptionSpec& option : OPTIONS) {
    if (option.listed == Listed::not_listed) continue;
    entry += option.name;
    if (!option.value.empty()) (entry += ' ') += option.value;
    if (option.listed == Listed::with_next) {
      entry += ' ';
      continue;
    }
    if (option.listed == Listed::or_next) {
      entry += ", ";
      continue;
    }
    std::string_view help = option.help;
    if (help.empty()) {
      lines += entry + '\n';
    } else if (entry.size() < HELP_COLUMN - 1) {
      entry.resize(HELP_COLUMN, ' ');
    } else {
      lines += entry + '\n';
      entry = std::string(HELP_COLUMN, ' ');
    }
    while (!help.empty()) {
      const std::size_t end = help.find('\n') + 1;
      lines += entry;
      lines += help.substr(0, end);
      help.remove_prefix(end);
      entry = std::string(HELP_COLUMN, ' ');
    }
    entry = "  ";
  }
  return lines;
}

}  // namespace

ParsedOptions parse_options(std::span<const std::string_view> args) {
  ParsedOptions result;
  Options& options = result.options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::optional<std::string_view> inline_value;
    if (arg.starts_with("--")) {
      if (auto eq = arg.find('='); eq != std::string_view::npos) {
        inline_value = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
      }
    }
    const OptionSpec* option = find_option(arg);
    // One picture may be given, to open into the store (as a desktop's file manager or the
    // menu entry's %f hands it over).
    if (!option && !arg.starts_with("-") && !arg.empty() && !options.picture_to_open) {
      options.picture_to_open = std::string(arg);
      continue;
    }
    if (!option) {
      result.error =
          (arg.starts_with("-") ? "unknown option " : "unexpected argument ") + in_quotes(arg);
      return result;
    }
    const bool takes_value = !option->value.empty();
    if (inline_value && !takes_value) {
      result.error = "option " + in_quotes(arg) + " takes no value";
      return result;
    }
    std::string_view value;
    if (takes_value) {
      if (inline_value)
        value = *inline_value;
      else if (i + 1 < args.size())
        value = args[++i];
      if (value.empty()) {
        result.error = "option " + in_quotes(arg) + " needs a value";
        return result;
      }
    }
    if (Complaint complaint = option->apply(value, options)) {
      result.error = std::move(complaint);
      return result;
    }
  }
  // --help and --version answer whatever else is on the line.
  if (!options.help && !options.version) result.error = check_combination(options);
  return result;
}

std::string usage_text() {
  return "Usage: daubster [OPTIONS] [PICTURE.png|PICTURE.jpg]\n"
         "A painting program for young children. A picture given is put in the store\n"
         "(drive C:) as OPENED, OPENED2, ... for the child to Fetch.\n"
         "\n" +
         option_lines() +
         "\n"
         "       daubster export PICTURE-FILE OUT.png\n"
         "       daubster import [--dither] IN.png PICTURE-FILE\n"
         "A picture file as a PNG in the standard colours, or any PNG as a picture file\n"
         "(fitted to the canvas, in the nearest of the 16 colours, or with --dither mixed\n"
         "in dots for a photograph). Neither replaces a file.\n"
         "\n"
         "A bad option, an unreadable script or an unusable folder ends with status 2; a\n"
         "picture command that fails, with status 1.\n";
}

}  // namespace app
