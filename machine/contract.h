// The contract between the program and the machine: all of the machine the program sees.
//
// The program raises firmware and DOS services through the binding in platform/, passing
// parameter blocks that hold far addresses of its own storage; the machine serves them and
// may end the run by throwing MachineHalt. Here are those shared terms: far addresses, DOS
// registers, subsystem and function numbers, the halt, and the name of the machine that the
// binding is bound to. How the machine works (its devices, memory map, host) stays behind it:
// no header the program includes may pull in machine/machine.h.
#pragma once

#include <cstdint>

#include "machine/firmware_functions.h"

namespace machine {

// The machine the binding raises its calls on; only platform/'s own sources see inside it.
class Machine;

// An address the firmware resolves in far memory: a byte offset into a mapped region, the
// region named by its segment (0 is the null segment).
struct FarAddress {
  uint16_t offset = 0;
  uint16_t segment = 0;
  friend bool operator==(const FarAddress&, const FarAddress&) = default;
};

// DOS registers in and out of interrupt 0x21.
struct DosRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0;
  uint16_t ds = 0, es = 0;  // segments for calls that take addresses
  bool carry = false;
};

// What interrupt 0x21 gives back: no function leaves an answer in SI, DI or the segments.
struct DosResult {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  bool carry = false;
};

// Firmware subsystems (interrupt 0xF0, AX).
inline constexpr uint16_t SUBSYSTEM_PRINTER = 1;
inline constexpr uint16_t SUBSYSTEM_POINTER = 5;
inline constexpr uint16_t SUBSYSTEM_GRAPHICS = 6;
inline constexpr uint16_t SUBSYSTEM_KEYBOARD = 9;

// Thrown out of any service when the run must end: the program ended its process (DOS
// function 0x4C), or the host wants to stop (the script is over, the window was closed).
// The program keeps no resources of its own, so unwinding from any depth is clean.
struct MachineHalt {
  enum class Reason { ProcessExit, HostStopped };
  Reason reason = Reason::HostStopped;
  int status = 0;
};

}  // namespace machine
