// The printer port's pace: the time the printer is busy until, carried from byte to byte.
#include "machine/printer_port.h"

#include <algorithm>

namespace machine {

std::optional<uint64_t> PrinterPort::send(uint8_t byte) {
  host_.printer().write(byte);
  byte_since_console_read_ = true;
  const uint64_t now = host_.now_us();
  busy_until_us_ = std::max(busy_until_us_, now) + PRINTER_BYTE_US;
  // The deadline carries over from one sleep to the next, so sleeping late does not add up.
  if (busy_until_us_ - now >= PRINTER_SLEEP_US) return busy_until_us_;
  return std::nullopt;
}

bool PrinterPort::take_printing() {
  const bool printing = byte_since_console_read_;
  byte_since_console_read_ = false;
  return printing;
}

}  // namespace machine
