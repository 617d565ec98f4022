// A press on the palette bar: a cell chosen, or the page turned. While the pattern editor is
// open the choice is the pattern it edits.
#pragma once

namespace colour {

void palette_press();

}  // namespace colour
