// The Brush panel: shape and size.
#pragma once

#include <cstdint>

namespace paint {

// The Brush panel's buttons are the shapes and sizes of paint/brush.h, and Quit.
inline constexpr uint8_t BRUSH_PANEL_QUIT = 3;

void open_brush_panel();
void brush_panel_press();

}  // namespace paint
