// The Whizzo options panel: Op button, Amplify and Grid, the palette page, and the ways into
// the palette editor and the pattern editor. Modal: it runs its own wait until it closes.
#pragma once

#include <cstdint>

namespace colour {

// The options last for the run; the Op button and Grid options live with the input they
// change (core::input.op_button_option, core::input.grid_option).
struct WhizzoState {
  bool amplify_option = true;
};
extern WhizzoState& whizzo;  // a part of colour::colour_record

void whizzo_panel();
void show_whizzo_options();

}  // namespace colour
