// The one generic DOS call (interrupt 0x21) and the machine's busy delay.
#include "platform/firmware.h"

namespace platform {

int16_t call_dos(uint16_t ax, uint16_t bx, uint16_t cx, uint16_t dx, uint16_t di, uint16_t si,
                 uint16_t ds, uint16_t es) {
  // A bare function number (0x36) means that function with AL = 0 (0x3600).
  if ((ax & 0xFF00) == 0) ax = static_cast<uint16_t>(ax << 8);
  machine::DosRegisters in{};
  in.ax = ax;
  in.bx = bx;
  in.cx = cx;
  in.dx = dx;
  in.di = di;
  in.si = si;
  in.ds = ds;
  in.es = es;
  const machine::DosRegisters out = bound_machine().dos(in);
  machine::DosRegisters& kept = firmware_state.dos_result;
  kept = machine::DosRegisters{};
  kept.ax = out.ax;
  kept.bx = out.bx;
  kept.cx = out.cx;
  kept.dx = out.dx;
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
