// Fuzz target: any bytes as a picture file, fetched and then overlaid by the running program
// from a real store folder: neither may crash or trip the sanitizers.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/main_loop.h"
#include "program/program_state.h"

namespace {

// Store, Fetch, the name, then Store, Overlay, the name.
constexpr const char* SCRIPT =
    "click 156 15\nclick 36 25\ntype PIC\\r\nwait 100\n"
    "click 156 15\nclick 44 5\ntype PIC\\r\nwait 100\n";

const std::filesystem::path& store_folder() {
  static const std::filesystem::path folder = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "daubster-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::ofstream(store_folder() / "`PIC", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  program::reset_program_state();
  headless::HeadlessHost host;
  host.add_script(SCRIPT);
  auto m = std::make_unique<machine::Machine>(host);
  if (!m->disk().mount('C', store_folder())) abort();
  platform::bind_machine(*m);
  try {
    program::run_program();
  } catch (const machine::MachineHalt&) {
  }
  return 0;
}
