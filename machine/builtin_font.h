// The machine's built-in character set: 8 x 8 glyphs in 8 x 10 character cells.
//
// Printable ASCII (32..126) in a 5 x 7 letter form with one row below for descenders, plus
// the marks the program's panels use: code 9 a solid triangle pointing right (set before a
// highlighted label), code 13 one pointing left (set after it), and code 27 a left arrow (the
// rub-out key). Other codes are blank.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

inline constexpr int BUILTIN_CELL_WIDTH = 8;
inline constexpr int BUILTIN_CELL_HEIGHT = 10;
inline constexpr int BUILTIN_GLYPH_ROWS = 8;

using BuiltinGlyph = std::array<uint8_t, BUILTIN_GLYPH_ROWS>;

// The glyph's rows, top first, leftmost pixel in bit 7.
const BuiltinGlyph& builtin_glyph(uint8_t code);

}  // namespace machine
