#include "colour/whizzo.h"

// The Whizzo panel is not built yet: the main panel's Whizzo button does nothing but draw the
// main panel again, and the pattern editor, opened from this panel, never opens.
namespace colour {

void whizzo_panel() {}

}  // namespace colour
