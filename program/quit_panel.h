// The Quit panel: Wipe, Cancel, Exit, Help.
#pragma once

namespace program {

void quit_panel();

}  // namespace program
