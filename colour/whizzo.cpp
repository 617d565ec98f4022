#include "colour/whizzo.h"

// Not yet built: the Whizzo panel comes with its own piece of work.
namespace colour {

void whizzo_panel() {}

}  // namespace colour
