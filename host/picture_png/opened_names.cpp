// The names a picture opened into the store takes, on the desktop and on the web page alike:
// the first of OPENED, OPENED2, ... OPENED9 that no file in the store has, in any case, as the
// disk finds names.
#include <cctype>
#include <set>
#include <string>
#include <system_error>

#include "host/picture_png/picture_png.h"

namespace picture_png {

std::optional<std::string> free_opened_name(const std::filesystem::path& store) {
  std::set<std::string> taken;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(store, error)) {
    std::string name = entry.path().filename().string();
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    taken.insert(name);
  }
  for (int n = 1; n <= MAX_OPENED_NAMES; ++n) {
    std::string name = n == 1 ? "OPENED" : "OPENED" + std::to_string(n);
    if (taken.count("`" + name) == 0) return name;
  }
  return std::nullopt;
}

}  // namespace picture_png
