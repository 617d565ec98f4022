// The mouse as a window host gathers it from its events between two pumps. Presses are passed
// on as well as the buttons held, with where they happened, so the machine sees a click that
// comes and goes between two polls (a quick tap on a touchpad) once, in its place.
#pragma once

#include <algorithm>
#include <cstdint>

#include "machine/host.h"
#include "machine/machine.h"

namespace hosts {

class PointerEvents {
 public:
  // A position in screen pixels from the top left, kept on the screen.
  void at(int x, int y) {
    x_ = static_cast<int16_t>(std::clamp(x, 0, machine::SCREEN_WIDTH - 1));
    y_ = static_cast<int16_t>(machine::SCREEN_HEIGHT - 1 -
                              std::clamp(y, 0, machine::SCREEN_HEIGHT - 1));
  }
  // Hand movement in screen pixels, x right and y down, for the captured ratio.
  void moved(int dx, int dy) {
    motion_x_ += dx;
    motion_y_ -= dy;
  }
  void button(uint8_t button, bool down) {
    if (down) {
      buttons_ = static_cast<uint8_t>(buttons_ | button);
      pressed_ = static_cast<uint8_t>(pressed_ | button);
      pressed_x_ = x_;
      pressed_y_ = y_;
    } else {
      buttons_ = static_cast<uint8_t>(buttons_ & ~button);
    }
  }
  void release_all() { buttons_ = 0; }

  // Passes on what was gathered; motion and presses are handed over once.
  void hand_over(machine::HostInput& input) {
    input.pointer_x = x_;
    input.pointer_y = y_;
    input.motion_x += motion_x_;
    input.motion_y += motion_y_;
    motion_x_ = 0;
    motion_y_ = 0;
    input.buttons = buttons_;
    if (pressed_ != 0) {
      input.pressed = static_cast<uint8_t>(input.pressed | pressed_);
      input.pressed_x = pressed_x_;
      input.pressed_y = pressed_y_;
      pressed_ = 0;
    }
  }

 private:
  int16_t x_ = 0;  // screen pixels, y from the bottom as the machine counts
  int16_t y_ = 0;
  int32_t motion_x_ = 0;
  int32_t motion_y_ = 0;
  uint8_t buttons_ = 0;
  uint8_t pressed_ = 0;
  int16_t pressed_x_ = 0;
  int16_t pressed_y_ = 0;
};

}  // namespace hosts
