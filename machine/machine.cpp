// The machine as a whole: the devices wired to one host, and the firmware interrupt that
// reaches them.
//
// The firmware interrupt names a subsystem and a function; the dispatch here counts the call
// and hands its parameter block to the subsystem's service (one file each), which passes on
// to the clock what it must learn of the call. The clock's waits have the machine pump the
// host: the input taken in is told to the clock, the time to the printer sink. The keyboard
// state table lives in the machine and is mapped into far memory once, so the program can
// read its bytes through the far address the keyboard service gives out; those reads are
// counted with the program's other input reads. The host is given the screen to read, and
// is told of the files the disk's one-step replace puts in place.
#include "machine/machine.h"

namespace machine {

Machine::Machine(Host& host)
    : host_(host),
      console_(host),
      printer_(host),
      pointer_(host),
      clock_(host, graphics_, input_, *this) {
  key_state_address_ = memory_.map_read_only(std::as_bytes(std::span(key_state_)),
                                             &input_read_count(InputRead::KeyState));
  host_.attach_screen(graphics_);
  disk_.report_replacements_to(&host_);
}

Machine::~Machine() {
  host_.detach_screen(graphics_);
}

void Machine::pump() {
  const InputMark before = InputMark::of(input_);
  const bool go_on = host_.pump(input_);
  printer_.time_passes(host_.now_us());
  clock_.input_came(before);
  key_state_ = input_.key_state;
  if (!go_on && halt_when_host_stops_) throw MachineHalt{MachineHalt::Reason::HostStopped, 0};
}

void Machine::firmware(uint16_t subsystem, uint16_t function, uint16_t bx,
                       std::span<uint16_t> block) {
  // BX only separates the printer and keyboard functions from the graphics ones on the
  // original machine; the subsystem number already says which service is meant.
  (void)bx;
  counts_.count_firmware(subsystem, function);
  switch (subsystem) {
    case SUBSYSTEM_GRAPHICS:
      graphics_call(function, block);
      break;
    case SUBSYSTEM_POINTER:
      pointer_call(function, block);
      break;
    case SUBSYSTEM_KEYBOARD:
      keyboard_call(function, block);
      break;
    case SUBSYSTEM_PRINTER:
      printer_call(function, block);
      break;
    default:
      break;  // no such device: the call does nothing
  }
}

}  // namespace machine
