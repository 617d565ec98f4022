// The Whizzo options panel.
#pragma once

#include <cstdint>

namespace colour {

struct WhizzoState {
  uint8_t grid_option = 0;
  uint8_t amplify_option = 1;
};
inline WhizzoState whizzo;

void whizzo_panel();

}  // namespace colour
