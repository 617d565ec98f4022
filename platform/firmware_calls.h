// What the binding's files share: raising a firmware call and the binding's own fixed storage
// (the far addresses of the attribute blocks, a point list and a text buffer).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/firmware.h"

namespace platform::binding {

// Enough for every shape the program draws (5-point outlines, small polygons); longer lists
// are cut to this many points rather than read past the buffer.
inline constexpr std::size_t POINT_LIST_CAPACITY = 64;
// One panel row of text with room to spare, plus the terminating zero byte.
inline constexpr std::size_t TEXT_BUFFER_BYTES = 256;

// Far addresses of the attribute blocks in the bound machine.
struct BlockAddresses {
  FarAddress line, fill, circle, seed_fill, marker, text;
};
const BlockAddresses& block_addresses();

// Copies up to POINT_LIST_CAPACITY points into the fixed point list; returns its far address
// and sets count to the number of points copied.
FarAddress load_point_list(std::span<const Point> points, uint16_t& count);
// Copies the characters into the fixed text buffer, zero-terminated. length < 0: up to the
// zero byte; otherwise exactly length bytes (zero bytes included: glyph 0 is a real glyph).
// Returns the buffer's far address and the length word to pass (-1, or the bytes copied).
FarAddress load_text(const char* text, int16_t length, int16_t& length_word);

// Raises the firmware interrupt; an empty block stands for "no block".
void call(uint16_t subsystem, uint16_t function, std::span<uint16_t> block);

inline uint16_t word(int16_t value) {
  return static_cast<uint16_t>(value);
}

}  // namespace platform::binding
