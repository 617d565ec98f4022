// The palette editor: presses on the palette bar step the hardware colour behind each base
// colour. Modal; opened by Mess on the Whizzo panel.
#pragma once

namespace colour {

void palette_editor();

}  // namespace colour
