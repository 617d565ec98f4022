// The four Jars: ready-made painting methods.
#pragma once

#include <array>
#include <cstdint>

#include "core/tools.h"
#include "paint/brush.h"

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
      {core::TOOL_BRUSH, 1, SHAPE_STIPPLE, SIZE_LARGE},
      {core::TOOL_BRUSH, 13, SHAPE_BLOCK, SIZE_TINY},
      {core::TOOL_BRUSH, 16, SHAPE_AIRBRUSH, SIZE_VAST},  // pattern 16
      {core::TOOL_FILL, 32, 0, 0},                        // pattern 32
  }};
};
extern JarState& jar_state;  // a part of paint::paint_record

void pick_up_jar(int j);
void fill_jar(int j);

}  // namespace paint
