#include "paint/area.h"

// Not yet built: the Area panel comes with its own piece of work. Until then these do
// nothing, and the main panel's Area button selects the tool without a panel.
namespace paint {

void open_area_panel() {}
void area_panel_press() {}
void mark_area() {}
void drag_area() {}

}  // namespace paint
