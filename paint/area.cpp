#include "paint/area.h"

// The Area panel is not built yet: the main panel's Area button selects the tool and shows no
// panel, and a press on the canvas with Area selected marks and moves nothing.
namespace paint {

void open_area_panel() {}
void area_panel_press() {}
void mark_area() {}
void drag_area() {}

}  // namespace paint
