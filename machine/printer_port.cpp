// The printer port: the mark of a byte sent since the last console read (the pace is inline
// in the header, since it runs for every byte).
#include "machine/printer_port.h"

namespace machine {

bool PrinterPort::take_printing() {
  const bool printing = byte_since_console_read_;
  byte_since_console_read_ = false;
  return printing;
}

}  // namespace machine
