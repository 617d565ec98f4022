// DOS services (interrupt 0x21): the console and the disk.
//
// The console belongs to the machine, not to the terminal that started the program: what
// the program writes to standard output goes to the Console (console.h), which records it
// and rings the host's bell. Console input is the host's typed characters, one a read, 0 when
// none is waiting; a key DOS gives as two bytes arrives as two reads. The disk functions go
// to the DosDisk (dos_disk.h). Every call is counted by its function number (AH); an unknown
// function fails as DOS fails, with the carry set and error 1.
#include <algorithm>

#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

constexpr uint8_t DIRECT_CONSOLE_INPUT = 0xFF;
constexpr uint16_t STANDARD_OUTPUT = 1;
constexpr uint16_t STANDARD_ERROR = 2;

}  // namespace

uint8_t Machine::console_read() {
  clock_.pump_and_present();
  pointer_.console_read(input_);
  const bool printing = printer_.take_printing();
  ++input_read_count(InputRead::ConsoleKey);
  if (!input_.console_keys.empty()) {
    const uint8_t key = input_.console_keys.front();
    input_.console_keys.pop_front();
    clock_.key_taken();
    return key;
  }
  if (!printing) clock_.pace(Clock::PacedRead::EmptyKey);
  return 0;
}

// Function 9: the string at DS:DX up to its '$'; a string without one ends with its region.
void Machine::console_write_string(DosRegisters& regs) {
  console_.write_string(memory_.readable_from(FarAddress{regs.dx, regs.ds}));
  regs.ax = with_low_byte(regs.ax, '$');
}

// Function 0x40 on standard output or standard error: CX bytes at DS:DX to the console. Other
// handles are the disk's files.
void Machine::write_handle(DosRegisters& regs) {
  if (regs.bx != STANDARD_OUTPUT && regs.bx != STANDARD_ERROR) {
    disk_.call(dos_functions::WRITE_FILE, regs, memory_);
    return;
  }
  const std::span<const std::byte> bytes = memory_.readable_from(FarAddress{regs.dx, regs.ds});
  regs.ax = static_cast<uint16_t>(console_.write_bytes(bytes, regs.cx));
}

void Machine::dos(const DosRegisters& in, DosResult& out) {
  const uint8_t function = high_byte(in.ax);
  counts_.count_dos(function);
  using namespace dos_functions;
  // The console's functions answer in AL alone.
  const auto answer_al = [&in, &out](uint8_t al) {
    out = DosResult{.ax = with_low_byte(in.ax, al), .bx = in.bx, .cx = in.cx, .dx = in.dx};
  };
  switch (function) {
    case CONSOLE_OUTPUT:
      console_.write(low_byte(in.dx));
      answer_al(low_byte(in.dx));
      return;
    case DIRECT_CONSOLE:
      if (low_byte(in.dx) == DIRECT_CONSOLE_INPUT) {
        answer_al(console_read());
        return;
      }
      console_.write(low_byte(in.dx));
      answer_al(low_byte(in.dx));
      return;
    case EXIT_PROCESS:
      throw MachineHalt{MachineHalt::Reason::ProcessExit, low_byte(in.ax)};
    default:
      break;
  }
  DosRegisters regs = in;
  regs.carry = false;
  if (function == PRINT_STRING) {
    console_write_string(regs);
  } else if (function == WRITE_FILE) {
    write_handle(regs);
  } else if (!disk_.call(function, regs, memory_)) {
    regs.carry = true;
    regs.ax = dos_errors::INVALID_FUNCTION;
  }
  out = DosResult{.ax = regs.ax, .bx = regs.bx, .cx = regs.cx, .dx = regs.dx, .carry = regs.carry};
}

}  // namespace machine
