// The stand-in machine: firmware services (interrupt 0xF0), DOS services (interrupt 0x21) and
// the devices behind them, driven by one Host.
//
// The program reaches it only through the binding in platform/, which fills parameter blocks
// of 16-bit words and calls firmware() or dos(). Far addresses inside blocks are resolved
// through memory(). Everything here is deterministic given the host's input and clock.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "machine/clock.h"
#include "machine/console.h"
#include "machine/contract.h"
#include "machine/dos_disk.h"
#include "machine/far_memory.h"
#include "machine/graphics.h"
#include "machine/host.h"
#include "machine/pointer.h"
#include "machine/printer_port.h"

namespace machine {

// The halves of a register, and a count too big for one.
inline uint8_t high_byte(uint16_t word) {
  return static_cast<uint8_t>(word >> 8);
}
inline uint8_t low_byte(uint16_t word) {
  return static_cast<uint8_t>(word & 0xFF);
}
inline uint16_t with_low_byte(uint16_t word, uint8_t low) {
  return static_cast<uint16_t>((word & 0xFF00) | low);
}
inline uint16_t saturate16(uint64_t value) {
  return static_cast<uint16_t>(std::min<uint64_t>(value, std::numeric_limits<uint16_t>::max()));
}

// How often each service was called, for tests about firmware traffic.
class CallCounts {
 public:
  uint64_t firmware(uint16_t subsystem, uint16_t function) const;
  // Calls of the function that came after a call of another firmware function (or first
  // since the counts were cleared): a loop of reads, such as a wait for the display, counts
  // once however many reads it takes.
  uint64_t firmware_runs(uint16_t subsystem, uint16_t function) const;
  uint64_t dos(uint8_t function) const { return dos_[function]; }
  // Inline: every firmware call passes here.
  void count_firmware(uint16_t subsystem, uint16_t function) {
    if (subsystem >= firmware_.size() || function >= firmware_[0].size()) return;
    ++firmware_[subsystem][function];
    if (subsystem != last_subsystem_ || function != last_function_)
      ++firmware_runs_[subsystem][function];
    last_subsystem_ = subsystem;
    last_function_ = function;
  }
  void count_dos(uint8_t function) { ++dos_[function]; }
  void clear() { *this = CallCounts{}; }

 private:
  std::array<std::array<uint64_t, 64>, 10> firmware_{};
  std::array<std::array<uint64_t, 64>, 10> firmware_runs_{};
  int last_subsystem_ = -1;
  int last_function_ = -1;
  std::array<uint64_t, 256> dos_{};
};

class Machine final : private InputPump {
  friend struct GraphicsService;  // the graphics firmware's functions (graphics_service.cpp)

 public:
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Interrupt 0xF0. An empty block stands for SI = 0xFFFF (no block).
  void firmware(uint16_t subsystem, uint16_t function, uint16_t bx, std::span<uint16_t> block);
  // Interrupt 0x21, its result written into `out` a register at a time. The program's binding
  // keeps it there and reads back only the registers it needs: a result returned whole comes
  // back through memory and is read at once right after being stored in pieces, a stall on
  // every console read (one between every two bytes of a print).
  void dos(const DosRegisters& in, DosResult& out);
  DosResult dos(const DosRegisters& in) {
    DosResult out;
    dos(in, out);
    return out;
  }
  // The busy delay of the program: about DELAY_UNIT_US per unit, showing frames meanwhile.
  void busy_delay(uint16_t units) { clock_.busy_delay(units); }

  FarMemory& memory() { return memory_; }
  Graphics& graphics() { return graphics_; }
  const Graphics& graphics() const { return graphics_; }
  CallCounts& counts() { return counts_; }
  // The drives; the host mounts its folders on it before the program runs.
  DosDisk& disk() { return disk_; }
  Host& host() { return host_; }

  // The pointer as the program sees it (after limits and ratio).
  int16_t pointer_x() const { return pointer_.x(); }
  int16_t pointer_y() const { return pointer_.y(); }
  bool pointer_open() const { return pointer_.is_open(); }

  // Everything the program wrote to DOS standard output, in order.
  const std::vector<uint8_t>& console_output() const { return console_.output(); }

  // Shows a frame now if one is due and the picture changed.
  void present_if_due() { clock_.present_if_due(); }

  // Whether a host that wants to stop ends the run (the default). Tests turn it off after a
  // run to tidy up (erase the pointer) without being halted again.
  void set_halt_when_host_stops(bool halt) { halt_when_host_stops_ = halt; }

 private:
  void graphics_call(uint16_t function, std::span<uint16_t> block);
  void pointer_call(uint16_t function, std::span<uint16_t> block);
  void keyboard_call(uint16_t function, std::span<uint16_t> block) const;
  void printer_call(uint16_t function, std::span<uint16_t> block);
  // Takes in the host's input for the clock's waits: the host pumped, the printer sink told
  // the time, the keyboard state table brought up to date.
  void pump() override;
  uint64_t& input_read_count(InputRead kind) {
    return input_.reads[static_cast<std::size_t>(kind)];
  }

  // DOS pieces.
  uint8_t console_read();
  void console_write_string(DosRegisters& regs);
  void write_handle(DosRegisters& regs);

  Host& host_;
  FarMemory memory_;
  Graphics graphics_;
  CallCounts counts_;
  DosDisk disk_;
  HostInput input_;
  std::array<uint8_t, KEY_STATE_BYTES> key_state_{};
  FarAddress key_state_address_{};
  Console console_;
  PrinterPort printer_;
  Pointer pointer_;
  Clock clock_;
  bool halt_when_host_stops_ = true;
};

}  // namespace machine
