// The one place that resets the whole program state.
#pragma once

namespace program {

// Puts every level's record back to its initial values, with the binding's own storage, and
// installs what the lower levels are handed from above: the pens' hooks and each tool's
// pointer shapes. Tests call it before each case.
void reset_program_state();

}  // namespace program
