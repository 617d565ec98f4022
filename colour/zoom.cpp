#include "colour/zoom.h"

// Zoom is not built yet: a press on the canvas with Zoom selected opens no view, so neither
// view is ever on and the other handlers are not reached.
namespace colour {

void choose_zoom_area() {}
void paint_fat_points() {}
void canvas_view_press() {}
void zoom_op_press() {}
void zoom_panel_press() {}

}  // namespace colour
