// The four Jars: ready-made painting methods.
#pragma once

#include <array>
#include <cstdint>

namespace paint {

inline constexpr uint8_t NO_COLOUR = 255;

struct Jar {
  uint8_t tool;
  uint8_t colour;
  uint8_t setting_a;
  uint8_t setting_b;
};

struct JarState {
  std::array<Jar, 4> jars{{
      {2, 1, 8, 5},    // Brush, Stipple, Large, base colour 1
      {2, 13, 1, 9},   // Brush, Block, Tiny, base colour 13
      {2, 16, 6, 2},   // Brush, Airbrush, Vast, pattern 16
      {12, 32, 0, 0},  // Fill, pattern 32
  }};
};
inline JarState jar_state;

void pick_up_jar(int j);
void fill_jar(int j);

}  // namespace paint
