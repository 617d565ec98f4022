#include "colour/pattern_editor.h"

// Not yet built: the pattern editor comes with its own piece of work.
namespace colour {

void pattern_editor_canvas_press() {}
void pattern_editor_panel_press() {}
void pattern_editor_pick() {}

}  // namespace colour
