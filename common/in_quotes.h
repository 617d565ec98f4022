// A name as messages show it: between single quotes (not std::quoted, which escapes and is
// found for any std::string argument).
#pragma once

#include <string>
#include <string_view>

namespace common {

// Appended piece by piece: "'" + std::string(...) trips a false -Wrestrict in GCC 12 at -O3.
inline std::string in_quotes(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '\'';
  out += text;
  out += '\'';
  return out;
}

}  // namespace common
