// The Picture Store's and printing's part of the program state: one record of their parts.
#pragma once

#include "store/printing.h"
#include "store/store.h"

namespace store {

// Each part starts from its default member initialisers and is reached through a reference
// of its own (store::store_state, store::print_state).
struct StoreRecord {
  StoreState store_state;
  PrintState print_state;
};
extern StoreRecord store_record;

}  // namespace store
