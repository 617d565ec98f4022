#include "colour/zoom.h"

// Not yet built: Zoom comes with its own piece of work; these do nothing until then.
namespace colour {

void choose_zoom_area() {}
void paint_fat_points() {}
void canvas_view_press() {}
void zoom_op_press() {}
void zoom_panel_press() {}

}  // namespace colour
