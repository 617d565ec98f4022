// The Quit panel: Wipe, Cancel, Exit, Help.
#pragma once

#include <cstdint>

namespace program {

enum QuitButton : uint8_t { QUIT_WIPE = 1, QUIT_CANCEL = 2, QUIT_EXIT = 3, QUIT_HELP_BUTTON = 4 };

void quit_panel();

}  // namespace program
