#include "store/store.h"

// The Picture Store is not built yet: the main panel's Store button does nothing but draw the
// main panel again.
namespace store {

void store_panel() {}

}  // namespace store
