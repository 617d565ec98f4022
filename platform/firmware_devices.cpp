// The pointer (subsystem 5), keyboard-state (subsystem 9) and printer (subsystem 1) functions.
#include <array>

// Binds: it reads the keyboard state table through the machine's far memory.
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/firmware_calls.h"

namespace platform {
namespace {

using binding::word;

using namespace machine::pointer_functions;
using machine::keyboard_functions::GET_KEY_STATE_TABLE;
using namespace machine::printer_functions;

void pointer(uint16_t function, std::span<uint16_t> block) {
  binding::call(machine::SUBSYSTEM_POINTER, function, block);
}

}  // namespace

void pointer_open() {
  pointer(POINTER_OPEN, {});
}
void pointer_close() {
  pointer(POINTER_CLOSE, {});
}

uint16_t read_pointer_buttons() {
  // The one word carries the reply; it starts at 0, so a call that writes nothing reads as no
  // buttons.
  std::array<uint16_t, 1> block{0};
  pointer(READ_BUTTONS, block);
  return block[0];
}

void set_pointer_limits(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  // Negative limits keep their bit pattern as words: -1 travels as 0xFFFF.
  std::array<uint16_t, 4> block{word(x0), word(y0), word(x1), word(y1)};
  pointer(SET_LIMITS, block);
}

void read_pointer_position(int16_t& x, int16_t& y) {
  std::array<uint16_t, 2> block{0, 0};
  pointer(READ_POSITION, block);
  // The words turn back into signed coordinates here, so 0xFFFF comes out as -1.
  x = static_cast<int16_t>(block[0]);
  y = static_cast<int16_t>(block[1]);
}

void set_pointer_ratio(uint16_t x_ratio, uint16_t y_ratio) {
  std::array<uint16_t, 2> block{x_ratio, y_ratio};
  pointer(SET_RATIO, block);
}

FarAddress get_key_state_table() {
  std::array<uint16_t, 2> block{0, 0};
  // Raised directly rather than through pointer(), since binding::call picks BX from the subsystem
  // and gives this one 1 instead of 0.
  binding::call(machine::SUBSYSTEM_KEYBOARD, GET_KEY_STATE_TABLE, block);
  return FarAddress{block[0], block[1]};
}

uint8_t read_far_byte(FarAddress base, uint16_t offset) {
  const std::span<const std::byte> bytes = bound_machine().memory().readable_from(base);
  // An offset at or past the end of the readable bytes gives 0, which a caller can't tell from a
  // stored zero. With 128 bytes, offset 127 is the last one read.
  if (offset >= bytes.size()) return 0;
  return std::to_integer<uint8_t>(bytes[offset]);
}

// Only the low byte says whether the printer is ready; the rest of the word is not ours.
uint16_t printer_status() {
  std::array<uint16_t, 1> block{0};
  binding::call(machine::SUBSYSTEM_PRINTER, PRINTER_STATUS, block);
  // A reply of 0x1290 is returned as 0x90.
  return static_cast<uint16_t>(block[0] & 0xFF);
}

void printer_output(uint8_t byte) {
  std::array<uint16_t, 1> block{byte};
  binding::call(machine::SUBSYSTEM_PRINTER, PRINTER_OUTPUT, block);
}

}  // namespace platform
