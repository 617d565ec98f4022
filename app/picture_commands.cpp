// The picture commands: two file names each; import also takes --dither, for photographs.
#include "app/picture_commands.h"

#include <cstdio>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"

namespace app {

// The first argument alone decides: without an exact match the line is left to the option parser,
// so a picture named export has to be given as ./export. Otherwise one pass sorts the remaining
// arguments, and one conversion runs, its Problem becoming the complaint.
std::optional<int> run_picture_command(std::span<const std::string_view> args) {
  if (args.empty() || (args[0] != "export" && args[0] != "import")) return std::nullopt;
  const bool exporting = args[0] == "export";
  std::vector<std::string_view> files;
  picture_png::Colouring colouring = picture_png::Colouring::Nearest;
  bool bad_option = false;
  for (const std::string_view arg : args.subspan(1)) {
    // The switch counts before, between or after the names; with export it falls to the next test
    // and is refused. A lone "-" passes as a file name.
    if (!exporting && arg == "--dither")
      colouring = picture_png::Colouring::Dithered;
    else if (arg.size() > 1 && arg.front() == '-')
      bad_option = true;
    else
      files.push_back(arg);
  }
  if (bad_option || files.size() != 2 || files[0].empty() || files[1].empty()) {
    std::fprintf(
        stderr, "daubster: usage: daubster %s\n",
        exporting ? "export PICTURE-FILE OUT.png" : "import [--dither] IN.png PICTURE-FILE");
    return STATUS_USAGE;
  }
  const std::string from(files[0]);
  const std::string to(files[1]);
  const picture_png::Problem problem = exporting ? picture_png::export_picture(from, to)
                                                 : picture_png::import_picture(from, to, colouring);
  if (problem) {
    std::fprintf(stderr, "daubster: %s\n", problem->c_str());
    return STATUS_FAILURE;
  }
  return 0;
}

}  // namespace app
