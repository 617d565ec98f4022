// The printer port: a dot-matrix printer taking one byte at a time.
//
// Ready when the host's printer sink can take a byte; every byte sent goes to the sink as it
// is (the sink makes print jobs of the stream). The program reads the status over and over
// while it waits for a printer; it reads a key between readings, and the console read is what
// lets time pass meanwhile. The printer works at its own pace (PRINTER_BYTE_US a byte), so a
// print takes the time a printer would while keys are still read between the bytes.
#include <algorithm>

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
      printer_takes_byte();
      break;
    default:
      break;
  }
}

void Machine::printer_takes_byte() {
  printer_byte_since_console_read_ = true;
  const uint64_t now = host_.now_us();
  printer_busy_until_us_ = std::max(printer_busy_until_us_, now) + PRINTER_BYTE_US;
  // The deadline carries over from one sleep to the next, so sleeping late does not add up.
  if (printer_busy_until_us_ - now >= PRINTER_SLEEP_US) sleep_until(printer_busy_until_us_);
}

}  // namespace machine
