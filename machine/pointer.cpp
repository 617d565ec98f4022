// The pointer's position, limits, ratio and buttons, taken from the host's input.
#include "machine/pointer.h"

#include <algorithm>

namespace machine {
namespace {

// The word is read as signed before clamping, so 0xFFFF counts as -1 and gives 0, not the far
// edge.
int16_t clamp_to_screen(uint16_t word, int limit) {
  return static_cast<int16_t>(std::clamp<int>(static_cast<int16_t>(word), 0, limit - 1));
}

}  // namespace

// Clearing the ratio as well lets a later set_ratio of 2, 2 count as a change and capture the
// mouse again.
void Pointer::close() {
  open_ = false;
  if (halved_) host_.set_pointer_captured(false);
  halved_ = false;
}

// std::clamp needs each low limit at or below its high one; set_limits keeps that by sorting the
// corners.
void Pointer::clamp() {
  x_ = std::clamp(x_, limit_x0_, limit_x1_);
  y_ = std::clamp(y_, limit_y0_, limit_y1_);
}

void Pointer::set_limits(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1) {
  const int16_t left = clamp_to_screen(x0, SCREEN_WIDTH);
  const int16_t bottom = clamp_to_screen(y0, SCREEN_HEIGHT);
  const int16_t right = clamp_to_screen(x1, SCREEN_WIDTH);
  const int16_t top = clamp_to_screen(y1, SCREEN_HEIGHT);
  limit_x0_ = std::min(left, right);
  limit_x1_ = std::max(left, right);
  limit_y0_ = std::min(bottom, top);
  limit_y1_ = std::max(bottom, top);
  clamp();
}

void Pointer::set_ratio(uint16_t x, uint16_t y, HostInput& input) {
  const bool halved = x > 1 || y > 1;
  // Setting the same ratio again must keep the odd pixel and the motion not yet taken.
  if (halved == halved_) return;
  halved_ = halved;
  motion_rest_x_ = 0;
  motion_rest_y_ = 0;
  input.motion_x = 0;
  input.motion_y = 0;
  host_.set_pointer_captured(halved);
}

void Pointer::take_position(HostInput& input) {
  if (halved_) {
    const int32_t total_x = input.motion_x + motion_rest_x_;
    const int32_t total_y = input.motion_y + motion_rest_y_;
    // Division drops toward zero, so the rest keeps its sign: motion -3 moves -1 and leaves -1,
    // and a further -1 then moves -1 and leaves 0.
    const int32_t move_x = total_x / 2;
    const int32_t move_y = total_y / 2;
    motion_rest_x_ = total_x - 2 * move_x;
    motion_rest_y_ = total_y - 2 * move_y;
    // Clamped in 32 bits before narrowing, so a large motion stops at the limit instead of
    // wrapping.
    x_ = static_cast<int16_t>(std::clamp<int32_t>(x_ + move_x, limit_x0_, limit_x1_));
    y_ = static_cast<int16_t>(std::clamp<int32_t>(y_ + move_y, limit_y0_, limit_y1_));
  } else if (input.pressed != 0) {
    // A press not yet read is reported where it went down.
    x_ = input.pressed_x;
    y_ = input.pressed_y;
    clamp();
  } else {
    x_ = input.pointer_x;
    y_ = input.pointer_y;
    clamp();
  }
  // Motion is taken either way, so changing the ratio never replays old movement.
  input.motion_x = 0;
  input.motion_y = 0;
}

Pointer::Buttons Pointer::read_buttons(HostInput& input) {
  const auto word =
      static_cast<uint16_t>((input.buttons | input.pressed) & (BUTTON_LEFT | BUTTON_RIGHT));
  // A quick click reads as down once; the next read gives 0, which counts as changed too.
  input.pressed = 0;
  const bool changed = word != buttons_reported_;
  buttons_reported_ = word;
  console_read_since_buttons_ = false;
  return Buttons{word, changed};
}

void Pointer::console_read(HostInput& input) {
  if (console_read_since_buttons_) input.pressed = 0;
  console_read_since_buttons_ = true;
}

}  // namespace machine
