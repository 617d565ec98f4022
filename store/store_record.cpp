#include "store/store_record.h"

namespace store {

StoreRecord store_record;

StoreState& store_state = store_record.store_state;
PrintState& print_state = store_record.print_state;

}  // namespace store
