// Colour codes, the one encoding every drawing call of the program takes: 0..15 a palette
// index, 16..47 a pattern of the pattern table, 256 + c palette index c in exclusive-or.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

using ColourCode = uint16_t;

inline constexpr ColourCode FIRST_PATTERN_CODE = 16;
inline constexpr ColourCode LAST_PATTERN_CODE = 47;
inline constexpr std::size_t PATTERN_CODES = LAST_PATTERN_CODE - FIRST_PATTERN_CODE + 1;  // 32
inline constexpr ColourCode XOR_BASE = 256;

constexpr ColourCode XOR_COLOUR(uint16_t c) {
  return static_cast<ColourCode>(XOR_BASE + c);
}

// Everything between the base colours and the exclusive-or colours is a pattern code.
constexpr bool is_pattern(ColourCode code) {
  return code >= FIRST_PATTERN_CODE && code < XOR_BASE;
}

// A pattern code the pattern table holds.
constexpr bool in_pattern_table(ColourCode code) {
  return code >= FIRST_PATTERN_CODE && code <= LAST_PATTERN_CODE;
}

}  // namespace platform
