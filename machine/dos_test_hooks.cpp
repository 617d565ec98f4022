// The disk's test hooks as the real executable takes them, from the text of the
// DAUBSTER_TEST_DISK environment variable. Compiled only into test builds (DAUBSTER_TEST_HOOKS):
// an installed program can neither be made to fill its disk early nor to stop itself.
#ifdef DAUBSTER_TEST_HOOKS

#include <charconv>
#include <optional>
#include <string_view>

#include "machine/dos_disk.h"

namespace machine {
namespace {

std::optional<uint64_t> parse_number(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return {};
  return value;
}

}  // namespace

bool DosDisk::apply_test_settings(std::string_view text) {
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = item.substr(0, eq);
    std::string_view value = item.substr(eq + 1);
    if (key == "limit") {
      if (value.size() < 3 || value[1] != ':') return false;
      const char letter = value[0];
      const auto bytes = parse_number(value.substr(2));
      if (!bytes) return false;
      set_size_limit(letter, *bytes);
    } else if (key == "write_budget" || key == "stop_after") {
      const auto bytes = parse_number(value);
      if (!bytes) return false;
      if (key == "write_budget")
        set_write_budget(*bytes);
      else
        set_stop_after(*bytes);
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace machine

#endif
