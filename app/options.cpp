// Parsing the daubster command line into Options, with one-line complaints for the user.
#include "app/options.h"

#include <cctype>
#include <charconv>

#include "common/in_quotes.h"
#include "host/printer/printer.h"

namespace app {

using common::in_quotes;

namespace {

bool parse_scale(std::string_view text, int& scale) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end || value < 1 || value > MAX_SCALE) return false;
  scale = value;
  return true;
}

// "X=DIR": one drive letter, an equals sign and a folder that is not empty.
std::optional<std::string> parse_drive(std::string_view text, Options& options) {
  if (text.size() < 3 || text[1] != '=' || !std::isalpha(static_cast<unsigned char>(text[0])))
    return "bad --drive " + in_quotes(text) + " (expected X=DIR)";
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  if (letter == 'C') return "drive C: is the picture store; use --store DIR";
  for (const DriveMount& mount : options.drives)
    if (mount.letter == letter) return std::string("drive ") + letter + ": given twice";
  options.drives.push_back({letter, std::string(text.substr(2))});
  return std::nullopt;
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
    const bool takes_value = arg == "--store" || arg == "--drive" || arg == "--scale" ||
                             arg == "--script" || arg == "--printer" ||
                             arg == "--printer-command" || arg == "--record";
    if (inline_value && !takes_value) {
      result.error = "option " + in_quotes(arg) + " takes no value";
      return result;
    }
    std::string_view value;
    if (takes_value) {
      if (inline_value) {
        value = *inline_value;
      } else if (i + 1 < args.size()) {
        value = args[++i];
      } else {
        result.error = "option " + in_quotes(arg) + " needs a value";
        return result;
      }
      if (value.empty()) {
        result.error = "option " + in_quotes(arg) + " needs a value";
        return result;
      }
    }

    if (arg == "--store") {
      options.store_folder = std::string(value);
    } else if (arg == "--drive") {
      if (auto error = parse_drive(value, options)) {
        result.error = std::move(error);
        return result;
      }
    } else if (arg == "--scale") {
      if (!parse_scale(value, options.scale)) {
        result.error = "bad --scale " + in_quotes(value) + " (a whole number from 1 to " +
                       std::to_string(MAX_SCALE) + ")";
        return result;
      }
    } else if (arg == "--script") {
      options.script_file = std::string(value);
    } else if (arg == "--printer") {
      options.printer_file = std::string(value);
    } else if (arg == "--printer-command") {
      std::optional<std::vector<std::string>> words = printer::split_command(value);
      if (!words) {
        result.error = "bad --printer-command " + in_quotes(value) + " (a quote is not closed)";
        return result;
      }
      if (words->empty()) {
        result.error = "option '--printer-command' needs a value";
        return result;
      }
      options.printer_command = std::move(*words);
    } else if (arg == "--no-printer") {
      options.no_printer = true;
    } else if (arg == "--record") {
      options.record_file = std::string(value);
    } else if (arg == "--no-png-copies") {
      options.no_png_copies = true;
    } else if (arg == "--kiosk") {
      options.kiosk = true;
    } else if (arg == "--fullscreen") {
      options.fullscreen = true;
    } else if (arg == "--gpu") {
      options.gpu = true;
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else if (arg.starts_with("-")) {
      result.error = "unknown option " + in_quotes(arg);
      return result;
    } else {
      result.error = "unexpected argument " + in_quotes(arg);
      return result;
    }
  }
  // --help and --version answer whatever else is on the line.
  if (options.help || options.version) return result;
  if (options.headless && !options.script_file)
    result.error = "--headless needs --script FILE";
  else if (options.script_file && !options.headless)
    result.error = "--script needs --headless";
  else if (options.no_printer && (options.printer_file || !options.printer_command.empty()))
    result.error = "--no-printer cannot go with --printer or --printer-command";
  else if (options.printer_file && !options.printer_command.empty())
    result.error = "--printer-command runs on the pages kept in Printouts, not with --printer";
  else if (options.headless && options.kiosk)
    result.error = "--kiosk is for the window, not --headless";
  else if (options.headless && options.record_file)
    result.error = "--record records a session in the window, not --headless";
  return result;
}

std::string usage_text() {
  return "Usage: daubster [OPTIONS]\n"
         "A painting program for young children.\n"
         "\n"
         "  --store DIR           the picture store folder (drive C:), created if missing;\n"
         "                        default Daubster in your pictures folder (XDG_PICTURES_DIR\n"
         "                        of ~/.config/user-dirs.dirs), else ~/Pictures/Daubster\n"
         "  --drive X=DIR         mount another existing folder as drive X: (New cat. X:)\n"
         "  --scale N             a fixed whole scale factor for the window (1 to 16)\n"
         "  --fullscreen          start full screen (F11 switches)\n"
         "  --gpu                 an accelerated renderer instead of the software one\n"
         "  --printer FILE        send the printer's raw stream to FILE or a printer device\n"
         "                        (by default each printout is kept in the store's Printouts\n"
         "                        folder, as the stream and as a PNG page)\n"
         "  --printer-command \"CMD ARGS\"\n"
         "                        run CMD (no shell) on each page kept, the page's path last\n"
         "  --no-printer          no printer: the program finds it not ready\n"
         "  --kiosk               for classrooms: full screen and on top; closing the\n"
         "                        window, Alt+F4 and F11 do nothing, so only Quit and\n"
         "                        Exit end the run\n"
         "  --no-png-copies       keep no PNG copy beside each picture kept (by default\n"
         "                        the window leaves NAME.png in the colours on show)\n"
         "  --record FILE         write the session as a script that --headless replays\n"
         "  --headless --script FILE\n"
         "                        no window: run on the steps of FILE and exit when it ends\n"
         "                        (--headless without a script is refused)\n"
         "  --help, --version\n"
         "\n"
         "       daubster export PICTURE-FILE OUT.png\n"
         "       daubster import IN.png PICTURE-FILE\n"
         "A picture file as a PNG in the standard colours, or any PNG as a picture file\n"
         "(fitted to the canvas, in the nearest of the 16 colours). Neither replaces a file.\n"
         "\n"
         "A bad option, an unreadable script or an unusable folder ends with status 2; a\n"
         "picture command that fails, with status 1.\n";
}

}  // namespace app
