// Polys: squares, oblongs and circles, outlined or filled.
#pragma once

#include <cstdint>

namespace paint {

// The shapes are the Polys panel's buttons of the same numbers.
enum PolyShape : uint8_t { POLY_SQUARE = 1, POLY_OBLONG = 3, POLY_CIRCLE = 5 };
inline constexpr uint8_t POLYS_PANEL_QUIT = 2;
inline constexpr uint8_t POLYS_PANEL_FILLED = 4;

struct PolysState {
  uint8_t poly_shape = POLY_OBLONG;
  bool poly_filled = false;
};
extern PolysState& polys;  // a part of paint::paint_record

void open_polys_panel();
void polys_panel_press();
void polys_press();
void drag_box();
void drag_circle();

}  // namespace paint
