// The raw stream to a file, a FIFO or a real printer's device (--printer FILE), as a printer
// port would drive it: nothing here ever waits on the device. It is opened without waiting; a
// FIFO nothing reads, or a device with nothing behind it, is a printer not ready, opened again
// when the port is next asked. Bytes go out without waiting, through a buffer the size of a
// printer's own; while the device takes none and that buffer is full, the printer is busy, so
// the program waits, calls for the printer and stops at Escape as with a printer off line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace printer {

class PrinterDevice {
 public:
  using Complaint = std::function<void(const std::string&)>;

  // Opens the device at once, so a name that cannot be a printer is one line at the start.
  PrinterDevice(std::filesystem::path path, Complaint complain);
  ~PrinterDevice();
  PrinterDevice(PrinterDevice&& other) noexcept;
  PrinterDevice& operator=(PrinterDevice&& other) noexcept;
  PrinterDevice(const PrinterDevice&) = delete;
  PrinterDevice& operator=(const PrinterDevice&) = delete;

  // Open, and the bytes held back fewer than the buffer holds once the device was offered them.
  bool ready();
  // Holds the byte back; the buffer goes out when full, at a form feed, or a little after the
  // last byte (time_passes).
  void write(uint8_t byte);
  // The machine's time: bytes held back since a while are offered to the device.
  void time_passes(uint64_t now_us);
  // The end of the run: the device is given a bounded while to take what is held back; what
  // it does not take is one line.
  void finish();

 private:
  void open_device(bool first);
  void drain();
  void fail(const std::string& why);
  void close_device();

  std::filesystem::path path_;
  Complaint complain_;
  int fd_ = -1;
  bool failed_ = false;  // for good: said so once, and never ready again
  std::vector<uint8_t> held_;
  uint64_t now_us_ = 0;
  uint64_t last_byte_us_ = 0;
};

}  // namespace printer
