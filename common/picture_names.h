// A picture's name and its file's name, both ways: the grave accent, the first 7 characters of
// the name, then a full stop and the rest, so any name of up to 10 characters makes a DOS name
// ("ABCDEFGHIJ" is "`ABCDEFG.HIJ"). The Picture Store builds it and lists names from it; the
// PNG copies beside a picture take their names from it.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace common {

inline constexpr char PICTURE_FILE_PREFIX = '`';
inline constexpr std::size_t PICTURE_NAME_MAX = 10;
inline constexpr std::size_t PICTURE_NAME_STEM = 7;  // the characters before the full stop
inline constexpr std::size_t PICTURE_FILE_NAME_MAX = 1 + PICTURE_NAME_MAX + 1;

// Writes the file name of a picture name (cut to PICTURE_NAME_MAX) into out, ended by a NUL;
// out holds PICTURE_FILE_NAME_MAX + 1 characters. Returns the file name's length.
constexpr std::size_t picture_file_name(std::string_view name,
                                        std::span<char, PICTURE_FILE_NAME_MAX + 1> out) {
  name = name.substr(0, PICTURE_NAME_MAX);
  std::size_t at = 0;
  out[at++] = PICTURE_FILE_PREFIX;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == PICTURE_NAME_STEM) out[at++] = '.';
    out[at++] = name[i];
  }
  out[at] = '\0';
  return at;
}

// The picture name a file name stands for, as far as out holds it: the characters after the
// prefix, without the full stop. Returns its length, 0 for a file name that is no picture's.
constexpr std::size_t picture_name_of(std::string_view file_name, std::span<char> out) {
  if (file_name.empty() || file_name.front() != PICTURE_FILE_PREFIX) return 0;
  std::size_t n = 0;
  for (const char c : file_name.substr(1)) {
    if (c != '.' && n < out.size()) out[n++] = c;
  }
  return n;
}

}  // namespace common
