// Draw and Brush strokes, the brush state, sizes and the spray's random generator.
#pragma once

#include <array>
#include <cstdint>

namespace paint {

// Shape and size values double as Brush panel button numbers, so the two enums must share no
// value, nor use 3, which is Quit.
enum BrushShape : uint8_t {
  SHAPE_BLOCK = 1,
  SHAPE_ROUND = 4,
  SHAPE_AIRBRUSH = 6,
  SHAPE_STIPPLE = 8
};
enum BrushSize : uint8_t { SIZE_VAST = 2, SIZE_LARGE = 5, SIZE_MEDIUM = 7, SIZE_TINY = 9 };

struct BrushState {
  uint8_t brush_shape = SHAPE_ROUND;
  uint8_t brush_size = SIZE_MEDIUM;
  // The half sizes and spray_divisor follow brush_size only once set_brush_size() runs; these
  // defaults match the SIZE_MEDIUM row.
  uint8_t brush_half_x = 2;
  uint8_t brush_half_y = 2;
  uint16_t spray_divisor = 70;
  uint8_t spray_count = 4;
  uint16_t random_seed = 12345;
  uint8_t rubber_half_x = 4;
  uint8_t rubber_half_y = 4;
};
extern BrushState& brush;  // a part of paint::paint_record

struct BrushSizeEntry {
  uint8_t size_button;
  uint8_t half_size;
  uint16_t spray_divisor;
};
// A spray offset reaches at most 400 / spray_divisor: 20 pixels for SIZE_VAST, 4 for SIZE_TINY.
inline constexpr std::array<BrushSizeEntry, 4> BRUSH_SIZES{{
    {SIZE_VAST, 10, 20},
    {SIZE_LARGE, 5, 40},
    {SIZE_MEDIUM, 2, 70},
    {SIZE_TINY, 1, 95},
}};

void draw_stroke();
void brush_stroke();
void set_brush_size();
// Gives 0 to n, both included, and advances random_seed.
uint16_t next_random(uint16_t n);
int16_t spray_offset();

}  // namespace paint
