// DOS services (interrupt 0x21): the console and the disk.
//
// The console belongs to the machine, not to the terminal that started the program: what
// the program writes to standard output is recorded (tests read it) and the bell character
// rings the host's bell. Console input is the host's typed characters, one a read, 0 when
// none is waiting; a key DOS gives as two bytes arrives as two reads. The disk answers free
// space from the host file system. Every call is counted by its function number (AH); an
// unknown function fails as DOS fails, with the carry set and error 1.
#include <sys/statvfs.h>

#include <algorithm>
#include <limits>

#include "machine/machine.h"

namespace machine {
namespace {

enum DosFunction : uint8_t {
  CONSOLE_OUTPUT = 0x02,
  DIRECT_CONSOLE = 0x06,
  PRINT_STRING = 0x09,
  FREE_SPACE = 0x36,
  WRITE_HANDLE = 0x40,
  EXIT_PROCESS = 0x4C,
};

constexpr uint8_t BELL = 7;
constexpr uint8_t DIRECT_CONSOLE_INPUT = 0xFF;
constexpr uint16_t ERROR_INVALID_FUNCTION = 1;
constexpr uint16_t ERROR_INVALID_HANDLE = 6;
constexpr uint16_t STANDARD_OUTPUT = 1;
constexpr uint16_t STANDARD_ERROR = 2;
constexpr uint16_t NO_SUCH_DRIVE = 0xFFFF;
constexpr uint8_t DEFAULT_DRIVE = 0;
constexpr uint8_t DRIVE_C = 3;  // drive numbers count from 1 = A
constexpr uint64_t SECTOR_BYTES = 512;

uint8_t high_byte(uint16_t word) {
  return static_cast<uint8_t>(word >> 8);
}
uint8_t low_byte(uint16_t word) {
  return static_cast<uint8_t>(word & 0xFF);
}
uint16_t with_low_byte(uint16_t word, uint8_t low) {
  return static_cast<uint16_t>((word & 0xFF00) | low);
}
uint16_t saturate16(uint64_t value) {
  return static_cast<uint16_t>(std::min<uint64_t>(value, std::numeric_limits<uint16_t>::max()));
}

}  // namespace

void Machine::console_write(uint8_t character) {
  console_output_.push_back(character);
  if (character == BELL) host_.bell();
}

uint8_t Machine::console_read() {
  pump_and_present();
  ++input_read_count(InputRead::ConsoleKey);
  if (!input_.console_keys.empty()) {
    const uint8_t key = input_.console_keys.front();
    input_.console_keys.pop_front();
    return key;
  }
  sleep_for(CONSOLE_IDLE_US);
  return 0;
}

// Function 9: the string at DS:DX up to its '$'; a string without one ends with its region.
void Machine::console_write_string(DosRegisters& regs) {
  const std::span<const std::byte> text = memory_.readable_from(FarAddress{regs.dx, regs.ds});
  for (const std::byte b : text) {
    const uint8_t character = std::to_integer<uint8_t>(b);
    if (character == '$') break;
    console_write(character);
  }
  regs.ax = with_low_byte(regs.ax, '$');
}

// Function 0x40 on standard output or standard error: CX bytes at DS:DX to the console.
// File handles belong to the disk, which opens none yet.
void Machine::write_handle(DosRegisters& regs) {
  if (regs.bx != STANDARD_OUTPUT && regs.bx != STANDARD_ERROR) {
    regs.carry = true;
    regs.ax = ERROR_INVALID_HANDLE;
    return;
  }
  const std::span<const std::byte> bytes = memory_.readable_from(FarAddress{regs.dx, regs.ds});
  const std::size_t count = std::min<std::size_t>(regs.cx, bytes.size());
  for (std::size_t i = 0; i < count; ++i) console_write(std::to_integer<uint8_t>(bytes[i]));
  regs.ax = static_cast<uint16_t>(count);
}

// Function 0x36: free space of drive DL (0 the current drive, 3 = C:), counted in clusters of
// the host file system's block size, each word saturated to 16 bits.
void Machine::disk_free_space(DosRegisters& regs) {
  const uint8_t drive = low_byte(regs.dx);
  struct statvfs fs {};
  if ((drive != DEFAULT_DRIVE && drive != DRIVE_C) || statvfs(".", &fs) != 0) {
    regs.ax = NO_SUCH_DRIVE;
    return;
  }
  const uint64_t block_bytes = fs.f_frsize != 0 ? fs.f_frsize : fs.f_bsize;
  uint64_t sector_bytes = SECTOR_BYTES;
  uint64_t sectors_per_cluster = block_bytes / SECTOR_BYTES;
  if (block_bytes % SECTOR_BYTES != 0 || sectors_per_cluster == 0) {
    sector_bytes = block_bytes;  // an odd block size: one sector a cluster
    sectors_per_cluster = 1;
  }
  regs.ax = saturate16(sectors_per_cluster);
  regs.bx = saturate16(fs.f_bavail);
  regs.cx = saturate16(sector_bytes);
  regs.dx = saturate16(fs.f_blocks);
}

DosRegisters Machine::dos(DosRegisters in) {
  DosRegisters out = in;
  out.carry = false;
  const uint8_t function = high_byte(in.ax);
  counts_.count_dos(function);
  switch (function) {
    case CONSOLE_OUTPUT:
      console_write(low_byte(in.dx));
      out.ax = with_low_byte(in.ax, low_byte(in.dx));
      break;
    case DIRECT_CONSOLE:
      if (low_byte(in.dx) == DIRECT_CONSOLE_INPUT) {
        out.ax = with_low_byte(in.ax, console_read());
      } else {
        console_write(low_byte(in.dx));
        out.ax = with_low_byte(in.ax, low_byte(in.dx));
      }
      break;
    case PRINT_STRING:
      console_write_string(out);
      break;
    case WRITE_HANDLE:
      write_handle(out);
      break;
    case FREE_SPACE:
      disk_free_space(out);
      break;
    case EXIT_PROCESS:
      throw MachineHalt{MachineHalt::Reason::ProcessExit, low_byte(in.ax)};
    default:
      out.carry = true;
      out.ax = ERROR_INVALID_FUNCTION;
      break;
  }
  return out;
}

}  // namespace machine
