// DOS names: which characters a name may hold, eight and three, search patterns with wildcards, and
// path text as DOS writes it.
#include "machine/dos_names.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace machine::dos_names {
namespace {

constexpr std::size_t BASE_MAX = 8;
constexpr std::size_t EXTENSION_MAX = 3;
constexpr std::size_t MAX_PATH_TEXT = 127;

// ASCII only: a byte past it is a character of some code page the program cannot show (and a
// host name in UTF-8 would be cut apart), so no name holds one.
bool name_character(unsigned char c) {
  if (c >= 0x80) return false;
  if (std::isalnum(c)) return true;
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

}  // namespace

std::optional<std::string> dos_name(std::string_view text, bool wildcards) {
  const std::size_t dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (base.empty() || base.size() > BASE_MAX || extension.size() > EXTENSION_MAX) return {};
  if (extension.find('.') != std::string_view::npos) return {};
  std::string out;
  const auto take = [&](std::string_view part) {
    for (const char ch : part) {
      const auto c = static_cast<unsigned char>(ch);
      if (!name_character(c) && !(wildcards && (c == '*' || c == '?'))) return false;
      out += static_cast<char>(std::toupper(c));
    }
    return true;
  };
  if (!take(base)) return {};
  if (!extension.empty()) {
    out += '.';
    if (!take(extension)) return {};
  }
  return out;
}

std::array<char, 11> fcb_form(std::string_view name) {
  std::array<char, 11> out;
  out.fill(' ');
  const std::size_t dot = name.find('.');
  const auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(at + i),
                  out.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
        return;
      }
      out[at + i] = part[i];
    }
  };
  fill(name.substr(0, dot), 0, BASE_MAX);
  if (dot != std::string_view::npos) fill(name.substr(dot + 1), BASE_MAX, EXTENSION_MAX);
  return out;
}

bool matches(const std::array<char, 11>& pattern, std::string_view name) {
  const std::array<char, 11> n = fcb_form(name);
  for (std::size_t i = 0; i < n.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != n[i]) return false;
  return true;
}

std::optional<std::string> far_text(FarMemory& memory, FarAddress address) {
  const std::span<const std::byte> bytes = memory.readable_from(address);
  std::string text;
  for (const std::byte b : bytes) {
    const char c = static_cast<char>(std::to_integer<uint8_t>(b));
    if (c == '\0') return text;
    if (text.size() >= MAX_PATH_TEXT) return {};
    text += c;
  }
  return {};
}

}  // namespace machine::dos_names
