// The pointer's firmware service: each function to the Pointer (pointer.h), and what the
// clock must learn of it passed on.
//
// Reading the position takes the original machine's poll pace, so loops that read it
// (strokes, a held airbrush) run at a steady rate and do not spin; on a prompt display new
// input ends the pace (clock.cpp). A read of the buttons that takes in a press or a release is
// new input for the paces, and the buttons come last in the program's poll of its input, so
// their read ends a poll for the idle rule.
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

using namespace pointer_functions;

}  // namespace

void Machine::pointer_call(uint16_t function, std::span<uint16_t> block) {
  switch (function) {
    case POINTER_OPEN:
      pointer_.open();
      break;
    case POINTER_CLOSE:
      pointer_.close();
      break;
    case READ_BUTTONS: {
      if (block.empty()) return;
      clock_.pump_and_present();
      const Pointer::Buttons buttons = pointer_.read_buttons(input_);
      block[0] = buttons.word;
      if (buttons.changed) clock_.press_or_release_taken();
      ++input_read_count(InputRead::Buttons);
      clock_.input_polled();
      break;
    }
    case SET_LIMITS:
      if (block.size() < 4) return;
      pointer_.set_limits(block[0], block[1], block[2], block[3]);
      break;
    case READ_POSITION:
      if (block.size() < 2) return;
      clock_.pace(Clock::PacedRead::Position);
      pointer_.take_position(input_);
      ++input_read_count(InputRead::Position);
      block[0] = static_cast<uint16_t>(pointer_.x());
      block[1] = static_cast<uint16_t>(pointer_.y());
      break;
    case SET_RATIO:
      if (block.size() < 2) return;
      pointer_.set_ratio(block[0], block[1], input_);
      break;
    default:
      break;
  }
}

}  // namespace machine
