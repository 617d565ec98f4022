// The Picture Store's record (the panel, printing) and the references each part is reached through.
#include "store/store_record.h"

namespace store {

StoreRecord store_record;

StoreState& store_state = store_record.store_state;
PrintState& print_state = store_record.print_state;

}  // namespace store
