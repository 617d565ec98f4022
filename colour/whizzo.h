// The Whizzo options panel.
#pragma once

#include <cstdint>

namespace colour {

struct WhizzoState {
  uint8_t grid_option = 0;
  uint8_t amplify_option = 1;
};
extern WhizzoState& whizzo;  // a part of core::program

void whizzo_panel();

}  // namespace colour
