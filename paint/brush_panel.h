// The Brush panel: shape and size.
#pragma once

namespace paint {

void open_brush_panel();
void brush_panel_press();

}  // namespace paint
