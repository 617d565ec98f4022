#include "colour/pattern_editor.h"

// The pattern editor is not built yet: nothing opens it, so none of these is reached.
namespace colour {

void pattern_editor_canvas_press() {}
void pattern_editor_panel_press() {}
void pattern_editor_pick() {}

}  // namespace colour
