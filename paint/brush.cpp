// The brush's size and shape: the half sizes and spray pace each size button sets.
#include "paint/brush.h"

#include <cstdint>

namespace paint {

void set_brush_size() {
  for (const BrushSizeEntry& entry : BRUSH_SIZES) {
    if (entry.size_button != brush.brush_size) continue;
    brush.brush_half_x = entry.half_size;
    brush.brush_half_y = entry.half_size;
    brush.spray_divisor = entry.spray_divisor;
    return;
  }
}

// seed + 1 is multiplied by 254 modulo the prime 65537, so the seed never reaches 65536 and
// runs through all 65,536 word values before it repeats.
uint16_t next_random(uint16_t n) {
  const uint32_t next = (254u * brush.random_seed + 253u) % 65537u;
  brush.random_seed = static_cast<uint16_t>(next);
  return static_cast<uint16_t>(brush.random_seed % (static_cast<uint32_t>(n) + 1u));
}

// The product of a centred and a plain random number: small offsets are far likelier than
// large ones, so a spray is dense at the pointer and thin at its rim.
int16_t spray_offset() {
  const int a = next_random(40);
  const int b = next_random(20);
  const int divisor = brush.spray_divisor;
  return static_cast<int16_t>(((a - 20) * b) / divisor);
}

}  // namespace paint
