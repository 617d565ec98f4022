// Small services used all over the program.
#include "core/services.h"

#include "core/input.h"
#include "core/panels.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace core {

void clear_panel_area() {
  // The top edge is one below the canvas's lower edge.
  platform::fill_box(0, 0, 319, 41, PANEL_COLOUR);
}

void wait_release() {
  do {
    poll_input();
  } while (input.press_button || input.op_button);
}

void delay(uint16_t n) {
  if (n == 0) return;
  platform::machine_delay(n);
}

}  // namespace core
