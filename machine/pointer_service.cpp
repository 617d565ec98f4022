// The pointer: a two-button mouse (or a touch or pen) seen as a position in screen pixels.
//
// The position is kept inside the limits the program sets. At the 1, 1 ratio it tracks the
// host's pointer directly; at 2, 2 the host captures the mouse and the pointer moves one
// pixel for every two of hand movement, the odd pixel kept for the next read. The firmware
// draws no pointer of its own: the program draws its shapes. Reading the position takes the
// original machine's poll pace, so loops that read it (strokes, a held airbrush) run at a
// steady rate and do not spin; on a prompt display new input ends the pace (clock.cpp).
//
// A press that came and went before the program read the buttons is held for that read, so a
// quick click between two polls is not lost. It is held only while the program is polling
// the buttons: a poll reads the console once and then the buttons, so two console reads with
// no read of the buttons between them mean the program is reading keys only (a name typed,
// a print running), and a press then is let go rather than acting when the buttons are next
// read, long after it was made. Counting reads rather than time keeps a recorded session's
// replay true, and a slow pass of the main loop still keeps its click.
#include <algorithm>

#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

using namespace pointer_functions;

int16_t clamp_to_screen(uint16_t word, int limit) {
  return static_cast<int16_t>(std::clamp<int>(static_cast<int16_t>(word), 0, limit - 1));
}

}  // namespace

void Machine::clamp_pointer() {
  pointer_x_ = std::clamp(pointer_x_, limit_x0_, limit_x1_);
  pointer_y_ = std::clamp(pointer_y_, limit_y0_, limit_y1_);
}

void Machine::console_read_for_pointer() {
  if (console_read_since_buttons_) input_.pressed = 0;
  console_read_since_buttons_ = true;
}

void Machine::update_pointer() {
  if (pointer_halved_) {
    const int32_t total_x = input_.motion_x + motion_rest_x_;
    const int32_t total_y = input_.motion_y + motion_rest_y_;
    const int32_t move_x = total_x / 2;
    const int32_t move_y = total_y / 2;
    motion_rest_x_ = total_x - 2 * move_x;
    motion_rest_y_ = total_y - 2 * move_y;
    pointer_x_ =
        static_cast<int16_t>(std::clamp<int32_t>(pointer_x_ + move_x, limit_x0_, limit_x1_));
    pointer_y_ =
        static_cast<int16_t>(std::clamp<int32_t>(pointer_y_ + move_y, limit_y0_, limit_y1_));
  } else if (input_.pressed != 0) {
    // A press not yet read is reported where it went down.
    pointer_x_ = input_.pressed_x;
    pointer_y_ = input_.pressed_y;
    clamp_pointer();
  } else {
    pointer_x_ = input_.pointer_x;
    pointer_y_ = input_.pointer_y;
    clamp_pointer();
  }
  // Motion is taken either way, so changing the ratio never replays old movement.
  input_.motion_x = 0;
  input_.motion_y = 0;
}

void Machine::pointer_call(uint16_t function, std::span<uint16_t> block) {
  switch (function) {
    case POINTER_OPEN:
      pointer_open_ = true;
      break;
    case POINTER_CLOSE:
      pointer_open_ = false;
      if (pointer_halved_) host_.set_pointer_captured(false);
      pointer_halved_ = false;
      break;
    case READ_BUTTONS:
      if (block.empty()) return;
      pump_and_present();
      block[0] =
          static_cast<uint16_t>((input_.buttons | input_.pressed) & (BUTTON_LEFT | BUTTON_RIGHT));
      input_.pressed = 0;
      if (block[0] != buttons_reported_) ++news_;  // a press or a release taken in
      buttons_reported_ = block[0];
      console_read_since_buttons_ = false;
      ++input_read_count(InputRead::Buttons);
      // The buttons come last in the program's poll of its input.
      ++polls_after_input_;
      note_poll();
      break;
    case SET_LIMITS: {
      if (block.size() < 4) return;
      const int16_t x0 = clamp_to_screen(block[0], SCREEN_WIDTH);
      const int16_t y0 = clamp_to_screen(block[1], SCREEN_HEIGHT);
      const int16_t x1 = clamp_to_screen(block[2], SCREEN_WIDTH);
      const int16_t y1 = clamp_to_screen(block[3], SCREEN_HEIGHT);
      limit_x0_ = std::min(x0, x1);
      limit_x1_ = std::max(x0, x1);
      limit_y0_ = std::min(y0, y1);
      limit_y1_ = std::max(y0, y1);
      clamp_pointer();
      break;
    }
    case READ_POSITION:
      if (block.size() < 2) return;
      if (host_.prompt_display()) {
        // The same pace, kept from one read to the next, and ended by new input: a read long
        // after the last (the first after a wait) or after a press takes the pointer at once.
        paced_read(position_pace_, POINTER_READ_US);
      } else {
        sleep_for(POINTER_READ_US);
      }
      update_pointer();
      ++input_read_count(InputRead::Position);
      block[0] = static_cast<uint16_t>(pointer_x_);
      block[1] = static_cast<uint16_t>(pointer_y_);
      break;
    case SET_RATIO: {
      if (block.size() < 2) return;
      const bool halved = block[0] > 1 || block[1] > 1;
      if (halved != pointer_halved_) {
        pointer_halved_ = halved;
        motion_rest_x_ = 0;
        motion_rest_y_ = 0;
        input_.motion_x = 0;
        input_.motion_y = 0;
        host_.set_pointer_captured(halved);
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace machine
