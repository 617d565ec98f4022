// The printer's firmware service: the status and one byte out, to the PrinterPort
// (printer_port.h).
//
// The program reads the status over and over while it waits for a printer; it reads a key
// between readings, and the console read is what lets time pass meanwhile. A byte sent
// sleeps when the port says the printer has fallen behind, so a print takes the time a
// printer would while keys are still read between the bytes.
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

using namespace printer_functions;

}  // namespace

void Machine::printer_call(uint16_t function, std::span<uint16_t> block) {
  if (block.empty()) return;
  switch (function) {
    case PRINTER_STATUS:
      block[0] = printer_.ready() ? 1 : 0;
      break;
    case PRINTER_OUTPUT:
      if (const auto until = printer_.send(static_cast<uint8_t>(block[0] & 0xFF)))
        clock_.sleep_until(*until);
      break;
    default:
      break;
  }
}

}  // namespace machine
