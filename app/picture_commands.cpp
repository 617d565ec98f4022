// The picture commands: two file names each, no options.
#include "app/picture_commands.h"

#include <cstdio>
#include <string>

#include "host/picture_png/picture_png.h"

namespace app {

std::optional<int> run_picture_command(std::span<const std::string_view> args) {
  // Returning nothing lets main go on to parse_options. Only the first argument is looked at, so
  // "--gpu export" is not a command here and fails there as an unexpected argument.
  if (args.empty() || (args[0] != "export" && args[0] != "import")) return std::nullopt;
  const bool exporting = args[0] == "export";
  // Three counts the command word itself plus its two file names.
  if (args.size() != 3 || args[1].empty() || args[2].empty()) {
    std::fprintf(stderr, "daubster: usage: daubster %s\n",
                 exporting ? "export PICTURE-FILE OUT.png" : "import IN.png PICTURE-FILE");
    return STATUS_USAGE;
  }
  const std::string from(args[1]);
  const std::string to(args[2]);
  const picture_png::Problem problem =
      exporting ? picture_png::export_picture(from, to) : picture_png::import_picture(from, to);
  if (problem) {
    std::fprintf(stderr, "daubster: %s\n", problem->c_str());
    return STATUS_FAILURE;
  }
  return 0;
}

}  // namespace app
