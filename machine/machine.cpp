// The machine as a whole: the devices wired to one host, and the firmware interrupt that
// reaches them.
//
// The firmware interrupt names a subsystem and a function; the dispatch here counts the call
// and hands its parameter block to the subsystem's service (one file each). The keyboard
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
      last_frame_indices_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT),
      frame_argb_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT) {
  key_state_address_ = memory_.map_read_only(std::as_bytes(std::span(key_state_)),
                                             &input_read_count(InputRead::KeyState));
  host_.attach_screen(graphics_);
  disk_.report_replacements_to(&host_);
}

Machine::~Machine() {
  host_.detach_screen(graphics_);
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
