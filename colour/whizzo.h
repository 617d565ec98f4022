// The Whizzo options panel: Op button, Amplify and Grid, the palette page, and the ways into
// the palette editor and the pattern editor. Modal: it runs its own wait until it closes.
#pragma once

#include <cstdint>

namespace colour {

enum WhizzoButton : uint8_t {
  WHIZZO_PATTERNS = 1,
  WHIZZO_OP_BUTTON = 2,
  WHIZZO_QUIT = 3,
  WHIZZO_MESS = 4,
  WHIZZO_AMPLIFY = 5,
  WHIZZO_EDIT_PATTERN = 6,
  WHIZZO_GRID = 7,
};

// The options last for the run; the Op button and Grid options live with the input they
// change (core::input.op_button_option, core::input.grid_option).
struct WhizzoState {
  bool amplify_option = true;
};
extern WhizzoState& whizzo;  // a part of colour::colour_record

void whizzo_panel();
void show_whizzo_options();

}  // namespace colour
