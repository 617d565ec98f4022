// The console's output side: what the program writes to DOS standard output and standard
// error, recorded in order (tests and sessions read it), with the bell character ringing the
// host's bell. Console input is the host's typed characters and is read through the machine,
// which paces an empty read (dos_service.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/host.h"

namespace machine {

inline constexpr uint8_t CONSOLE_BELL = 7;

class Console {
 public:
  explicit Console(Host& host) : host_(host) {}
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  void write(uint8_t character);
  // A DOS string: the bytes up to its '$', or all of them when there is none.
  void write_string(std::span<const std::byte> text);
  // Up to count bytes of the region; returns how many were written.
  std::size_t write_bytes(std::span<const std::byte> bytes, std::size_t count);

  const std::vector<uint8_t>& output() const { return output_; }

 private:
  Host& host_;
  std::vector<uint8_t> output_;
};

}  // namespace machine
