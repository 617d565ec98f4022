// The keyboard state: a 16-byte table of bits for keys that are held down.
//
// The table lives in the machine, mapped read-only into far memory; the firmware hands out
// its far address and keeps it current from the host's key state on every pump. The program
// reads three bits of it: the op key (byte 3, 0x20) and the two jar keys (byte 5, 0x04 and
// byte 6, 0x10). Typed characters do not come this way: they are DOS console input.
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

using keyboard_functions::GET_KEY_STATE_TABLE;

}  // namespace

void Machine::keyboard_call(uint16_t function, std::span<uint16_t> block) const {
  if (function != GET_KEY_STATE_TABLE || block.size() < 2) return;
  block[0] = key_state_address_.offset;
  block[1] = key_state_address_.segment;
}

}  // namespace machine
