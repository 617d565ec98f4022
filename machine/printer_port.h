// The printer port: a dot-matrix printer taking one byte at a time, at its own pace.
//
// Ready when the host's printer sink can take a byte; every byte sent goes to the sink as it
// is (the sink makes print jobs of the stream). The printer works through the bytes at
// PRINTER_BYTE_US each, so a print takes the time a printer would; the port says when the
// machine must sleep for it, in pieces of at least PRINTER_SLEEP_US. It also marks that a
// byte went out since the last console read: a key read between bytes is the print going on,
// not a wait for a key.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "machine/host.h"

namespace machine {

// How long the printer takes over one byte: a whole picture (about 99,000 bytes) in about two
// seconds. A console read between two bytes sent is the print going on, not a wait, so it does
// not cost CONSOLE_IDLE_US; the port's own pace is the time a print takes.
inline constexpr uint64_t PRINTER_BYTE_US = 20;
// The printer's time is slept in pieces at least this long, not one tiny sleep a byte.
inline constexpr uint64_t PRINTER_SLEEP_US = 1'000;

class PrinterPort {
 public:
  // The host's sink is the same for its life: asked for once, not on every byte and pump.
  explicit PrinterPort(Host& host) : host_(host), sink_(host.printer()) {}
  PrinterPort(const PrinterPort&) = delete;
  PrinterPort& operator=(const PrinterPort&) = delete;

  bool ready() { return sink_.ready(); }
  // The machine's time, as it pumps the host.
  void time_passes(uint64_t now_us) { sink_.time_passes(now_us); }
  // Sends a byte to the sink; returns the time to sleep until when the printer has fallen
  // PRINTER_SLEEP_US or more behind, nothing while it is still within that. Inline: it runs
  // for every byte of a print, and out of line its returned optional is read back through
  // memory at once, which costs more than the rest of the call.
  std::optional<uint64_t> send(uint8_t byte) {
    sink_.write(byte);
    byte_since_console_read_ = true;
    const uint64_t now = host_.now_us();
    busy_until_us_ = std::max(busy_until_us_, now) + PRINTER_BYTE_US;
    // The deadline carries over from one sleep to the next, so sleeping late does not add up.
    if (busy_until_us_ - now >= PRINTER_SLEEP_US) return busy_until_us_;
    return std::nullopt;
  }
  // Whether a byte went out since the last console read; the read takes the mark.
  bool take_printing();

 private:
  Host& host_;
  PrinterSink& sink_;
  bool byte_since_console_read_ = false;
  uint64_t busy_until_us_ = 0;  // the printer works through the bytes sent until then
};

}  // namespace machine
