// Text art: pixel rows written as readable strings ("..##....") and turned into bits at
// compile time.
//
// '#' is a set pixel and '.' a clear one; the leftmost character becomes the most significant
// bit of the row, so an 8-character row fills a byte and a 16-character row a word the way the
// display's glyph and pattern layouts expect. Shorter rows are left-aligned (the bits after the
// row stay clear). Any other character, or a row longer than the value holds, is a compile-time
// error when used in a constant expression.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

namespace common {

// One row of text art as an unsigned value of type T, leftmost pixel in the top bit.
template <typename T>
constexpr T art_row(std::string_view row) {
  constexpr std::size_t bits = sizeof(T) * 8;
  if (row.size() > bits) throw std::logic_error("text art row wider than its value");
  T value = 0;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (row[i] == '#') {
      value = static_cast<T>(value | static_cast<T>(T{1} << (bits - 1 - i)));
    } else if (row[i] != '.') {
      throw std::logic_error("text art uses only '#' and '.'");
    }
  }
  return value;
}

// N rows of text art, top row first.
template <typename T, std::size_t N>
constexpr std::array<T, N> art_rows(const std::array<std::string_view, N>& rows) {
  std::array<T, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = art_row<T>(rows[i]);
  return values;
}

// The same from a braced list of rows, so the row count is deduced: art_rows<uint8_t>({...}).
template <typename T, std::size_t N>
constexpr std::array<T, N> art_rows(const std::string_view (&rows)[N]) {
  std::array<T, N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = art_row<T>(rows[i]);
  return values;
}

// Byte rows, for shapes at most 8 pixels wide.
template <std::size_t N>
constexpr std::array<uint8_t, N> art_bytes(const std::string_view (&rows)[N]) {
  return art_rows<uint8_t, N>(rows);
}

}  // namespace common
