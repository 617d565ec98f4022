// The Picture Store panel.
#pragma once

namespace store {

void store_panel();

}  // namespace store
