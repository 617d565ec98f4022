// The Quit panel: Wipe, Cancel, Exit, Help.
#pragma once

namespace core {

void quit_panel();

}  // namespace core
