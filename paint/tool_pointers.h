// The pointer shapes of the painting tools over the canvas: Brush, Rubber, Fill and Area.
#pragma once

namespace paint {

// Puts the shapes in the pointer's table; the program's reset calls it.
void install_tool_pointers();

}  // namespace paint
