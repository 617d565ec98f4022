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

// Machine timing.
inline constexpr uint64_t FRAME_PERIOD_US = 16'667;  // 60 Hz display refresh
inline constexpr uint16_t SCAN_LINES = 262;          // scan positions per frame
inline constexpr uint64_t POINTER_READ_US = 2'000;   // the original machine's poll pace
inline constexpr uint64_t DELAY_UNIT_US = 4'000;     // one unit of the program's busy delay
// A console read that finds no key waiting takes this long, so a loop that only waits for a
// key (or for the printer, reading keys by turns) lets time pass instead of spinning.
inline constexpr uint64_t CONSOLE_IDLE_US = 250;
// An idle program on a display of the host's own sleeps until input comes, or this long.
inline constexpr uint64_t IDLE_WAIT_US = 1'000'000;

class Machine {
  friend struct GraphicsService;  // the graphics firmware's functions (graphics_service.cpp)

 public:
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  // Interrupt 0xF0. An empty block stands for SI = 0xFFFF (no block).
  void firmware(uint16_t subsystem, uint16_t function, uint16_t bx, std::span<uint16_t> block);
  // Interrupt 0x21.
  DosRegisters dos(DosRegisters in);
  // The busy delay of the program: about DELAY_UNIT_US per unit, showing frames meanwhile.
  void busy_delay(uint16_t units);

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
  void present_if_due();

  // Whether a host that wants to stop ends the run (the default). Tests turn it off after a
  // run to tidy up (erase the pointer) without being halted again.
  void set_halt_when_host_stops(bool halt) { halt_when_host_stops_ = halt; }

 private:
  void graphics_call(uint16_t function, std::span<uint16_t> block);
  void pointer_call(uint16_t function, std::span<uint16_t> block);
  void keyboard_call(uint16_t function, std::span<uint16_t> block) const;
  void printer_call(uint16_t function, std::span<uint16_t> block);
  // A read paced on a prompt display: when the last one came, and how much new input the
  // program had taken in by then.
  struct PacedRead {
    uint64_t last_us = 0;
    uint64_t news = 0;
  };
  void paced_read(PacedRead& read, uint64_t pace_us);
  void pump();
  void pump_and_present(bool waiting_for_display = false);
  void sleep_until(uint64_t deadline_us);
  void sleep_for(uint64_t duration_us);
  uint16_t scan_position_wait();
  void scan_moves_on_before_drawing();
  bool frame_changed();
  uint64_t& input_read_count(InputRead kind) {
    return input_.reads[static_cast<std::size_t>(kind)];
  }
  void show_changes(uint64_t now_us);
  void take_changed_rows(bool whole);
  void show_promptly(bool waiting_for_display);
  void note_poll();
  bool idle_since_poll();
  bool sleep_while_idle(uint64_t frame);
  bool sleep_for_scan(uint64_t deadline_us);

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

  bool halt_when_host_stops_ = true;

  // The last scan position read and the frame (time / FRAME_PERIOD_US) it belonged to.
  bool scan_read_before_ = false;
  uint16_t last_scan_line_ = 0;
  uint64_t last_scan_frame_ = 0;

  uint64_t next_frame_us_ = 0;
  bool frame_shown_ = false;
  std::vector<uint8_t> last_frame_indices_;  // top row first, as the host is given them
  std::array<uint16_t, 16> last_frame_palette_{};
  uint16_t last_frame_screen_colour_ = 0;
  std::vector<uint32_t> frame_argb_;
  std::vector<FrameRect> changed_rects_;
  uint64_t last_frame_us_ = 0;
  // New input as a prompt display's paces count it: a press, a release, a key, never movement
  // alone. news_ counts what the program has taken in (a change in the buttons it read, a key
  // read, a held key changed), arrivals_ what the host has brought.
  uint64_t news_ = 0;
  uint64_t arrivals_ = 0;
  PacedRead position_pace_;
  PacedRead empty_key_pace_;
  // Input that changed anything, counted by pump(): a prompt display shows what the program
  // drew after it, and a wait for the scan ends when more comes.
  uint64_t inputs_ = 0;
  uint64_t inputs_at_frame_ = 0;
  int polls_after_input_ = 0;      // since the first input not yet shown
  uint64_t unshown_input_us_ = 0;  // when that input came
  // The idle rule: a pass of the program (from one poll of its input to the next) that took
  // no input, held nothing down and left the picture as shown is repeated as it is until
  // input comes, so waits for the display may sleep through it.
  uint64_t keys_taken_ = 0;
  uint64_t frames_shown_ = 0;
  uint64_t last_poll_us_ = 0;
  uint64_t inputs_at_poll_ = ~uint64_t{0};
  uint64_t keys_at_poll_ = 0;
  uint64_t frames_at_poll_ = 0;
  bool poll_unchanged_ = false;  // the last poll saw the picture as shown
  uint64_t idle_pass_us_ = 0;    // length of the last pass found idle; 0: the last was not
  std::array<uint32_t, 16> frame_palette_argb_{};
};

// The standard 16 RGBI colours as 0xAARRGGBB, hardware colour order.
extern const std::array<uint32_t, 16> HARDWARE_COLOURS;

// Converts video memory and palette to a top-row-first ARGB frame.
void convert_frame(const Graphics& graphics, std::span<uint32_t> argb);
// The same for one part of the frame; the rest of argb is left as it is.
void convert_frame_part(const Graphics& graphics, std::span<uint32_t> argb, FrameRect part);

}  // namespace machine
