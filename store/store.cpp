#include "store/store.h"

// Not yet built: the Picture Store comes with its own piece of work.
namespace store {

void store_panel() {}

}  // namespace store
