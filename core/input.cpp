// Input polling: the pointer on the screen and on the canvas (clamped, and snapped to the grid when
// it is on), its buttons, the key typed, and the keyboard-state table for the op and Jar keys.
#include "core/input.h"

#include "core/canvas.h"
#include "platform/firmware.h"

namespace core {

namespace {

// The clamp bounds are the canvas size; the edges come from the canvas rectangle.
constexpr int16_t CANVAS_SPAN_X = 288;
constexpr int16_t CANVAS_SPAN_Y = 208;
constexpr uint8_t OP_KEY_ENTRY = 2;

int16_t clamp_and_snap(int16_t offset, int16_t span) {
  if (offset < 0) {
    offset = 0;
  } else if (offset >= span) {
    offset = static_cast<int16_t>(span - 1);
  }
  return static_cast<int16_t>(offset & input.grid_mask);
}

}  // namespace

uint8_t read_key() {
  // Direct console input with code 255: returns at once, no echo, no break check.
  const int16_t ax =
      platform::call_dos({.function = machine::dos_functions::DIRECT_CONSOLE, .dx = 0xFF});
  return static_cast<uint8_t>(static_cast<uint16_t>(ax) & 0xFF);
}

void poll_input() {
  input.last_key = read_key();
  platform::read_pointer_position(input.pointer_x, input.pointer_y);

  const Rect& c = canvas_rect;
  input.canvas_x = static_cast<int16_t>(
      clamp_and_snap(static_cast<int16_t>(input.pointer_x - c.x0), CANVAS_SPAN_X) + c.x0);
  input.canvas_y = static_cast<int16_t>(
      clamp_and_snap(static_cast<int16_t>(input.pointer_y - c.y0), CANVAS_SPAN_Y) + c.y0);

  const uint8_t buttons = static_cast<uint8_t>(platform::read_pointer_buttons() & 0xFF);
  input.press_button = (buttons & 2) != 0;
  input.op_button = (buttons & 1) != 0;

  if (!input.op_button_option) {
    // One-button use: either button presses, and the op action comes from the op key.
    input.press_button = input.press_button || input.op_button;
    input.op_button = key_state_held(OP_KEY_ENTRY) != 0;
  }
}

void set_grid(int on) {
  input.grid_mask = on != 0 ? int16_t{-8} : int16_t{-1};
}

void fetch_key_state_table() {
  input.key_state_table = platform::get_key_state_table();
}

int key_state_held(int n) {
  if (n < 0 || n >= static_cast<int>(KEY_STATE_BITS.size())) return 0;
  const KeyStateBit& bit = KEY_STATE_BITS[static_cast<std::size_t>(n)];
  return (platform::read_far_byte(input.key_state_table, bit.byte_offset) & bit.mask) != 0 ? 1 : 0;
}

}  // namespace core
