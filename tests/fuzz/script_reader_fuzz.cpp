// Fuzz target: the script reader takes any bytes and either gives steps or one ScriptError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  try {
    const auto steps =
        headless::parse_script(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& s : steps) {
      if (s.kind == headless::Step::Kind::Move && (s.x < 0 || s.x > 319 || s.y < 0 || s.y > 249))
        __builtin_trap();
    }
  } catch (const headless::ScriptError&) {
  }
  return 0;
}
