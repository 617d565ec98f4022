// The palette editor: presses on the palette bar step the hardware colour behind each base
// colour. Modal; opened by Mess on the Whizzo panel.
#pragma once

#include <cstdint>

namespace colour {

enum PaletteEditorButton : uint8_t {
  PALETTE_EDITOR_QUIT = 1,
  PALETTE_EDITOR_HELP_BUTTON = 2,
  PALETTE_EDITOR_REVERT = 3,
};

void palette_editor();

}  // namespace colour
