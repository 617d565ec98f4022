// The one generic DOS call (interrupt 0x21) and the machine's busy delay.
#include "platform/firmware.h"

// Binds: it raises the machine's DOS interrupt and busy delay.
#include "machine/machine.h"

namespace platform {

int16_t call_dos(const DosCall& call) {
  machine::DosRegisters in{};
  in.ax = static_cast<uint16_t>(call.function << 8 | call.al);
  in.bx = call.bx;
  in.cx = call.cx;
  in.dx = call.dx;
  in.di = call.di;
  in.si = call.si;
  in.ds = call.ds;
  in.es = call.es;
  machine::DosResult& out = firmware_state.dos_result;
  bound_machine().dos(in, out);
  if (out.carry) {
    firmware_state.dos_error_code = out.ax;
    return -1;
  }
  return static_cast<int16_t>(out.ax);
}

void machine_delay(uint16_t units) {
  bound_machine().busy_delay(units);
}

}  // namespace platform
