// One place that puts every piece of the program's state back to its initial values.
#pragma once

namespace core {

// Resets all program state (each subsystem's struct to its default member initialisers) and
// installs the hooks the pens need. Tests call it before each case.
void reset_program_state();

}  // namespace core
