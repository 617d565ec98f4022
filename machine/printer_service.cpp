// The printer port: a dot-matrix printer taking one byte at a time.
//
// Ready when the host's printer sink can take a byte; every byte sent goes to the sink as it
// is (the sink makes print jobs of the stream). The program reads the status over and over
// while it waits for a printer; it reads a key between readings, and the console read is what
// lets time pass meanwhile.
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
      block[0] = host_.printer().ready() ? 1 : 0;
      break;
    case PRINTER_OUTPUT:
      host_.printer().write(static_cast<uint8_t>(block[0] & 0xFF));
      break;
    default:
      break;
  }
}

}  // namespace machine
