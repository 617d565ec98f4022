// Line (with op-button chaining) and Rubber.
#pragma once

namespace paint {

void line_press();
void rubber_press();

}  // namespace paint
