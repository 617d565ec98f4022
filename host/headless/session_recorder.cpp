// The recorder compares the input record before and after each pump of the inner host and
// writes the difference as script steps: moves, button presses and releases (a press at the
// place it happened, even when the pointer moved on before the machine looked), the op and
// jar keys, and typed keys. Time is kept with wait steps, so each change falls due in the
// replay about when it reached the machine; steps closer together than a step lasts follow
// each other as fast as the replay allows, in order.
#include "host/headless/session_recorder.h"

#include <algorithm>
#include <stdexcept>

#include "host/headless/script.h"

namespace headless {
namespace {

constexpr uint64_t US_PER_MS = 1000;

struct ButtonName {
  uint8_t bit;
  const char* name;
};
constexpr ButtonName BUTTONS[] = {{machine::BUTTON_LEFT, "left"}, {machine::BUTTON_RIGHT, "right"}};

}  // namespace

SessionRecorder::SessionRecorder(machine::Host& inner, const std::filesystem::path& file)
    : PassingHost(inner), file_(std::fopen(file.c_str(), "w")) {
  if (file_ == nullptr) throw std::runtime_error("cannot write the record '" + file.string() + "'");
  std::fputs(
      "# A Daubster session as it was recorded; play it again with\n"
      "# daubster --headless --script FILE\n",
      file_);
  std::fflush(file_);
}

SessionRecorder::~SessionRecorder() {
  // The replay lasts as long as the session did.
  catch_up(last_time_us_);
  std::fclose(file_);
}

void SessionRecorder::set_pointer_captured(bool captured) {
  captured_ = captured;
  inner().set_pointer_captured(captured);
}

bool SessionRecorder::pump(machine::HostInput& input) {
  const InputBefore before{input.pressed, input.motion_x, input.motion_y,
                           input.console_keys.size()};
  const bool go_on = inner().pump(input);
  last_time_us_ = inner().now_us();
  write_input(before, input);
  return go_on;
}

void SessionRecorder::catch_up(uint64_t time_us) {
  // A wait step lasts its milliseconds and a step's gap.
  const uint64_t step_us = uint64_t{STEP_GAP_MS} * US_PER_MS;
  if (time_us < replay_time_us_ + step_us + US_PER_MS) return;
  const uint64_t wait_ms = (time_us - replay_time_us_ - step_us) / US_PER_MS;
  std::fprintf(file_, "wait %llu\n", static_cast<unsigned long long>(wait_ms));
  unflushed_ = true;
  replay_time_us_ += wait_ms * US_PER_MS + step_us;
}

void SessionRecorder::step(const std::string& line) {
  if (replay_time_us_ == 0 || last_time_us_ > replay_time_us_) catch_up(last_time_us_);
  std::fputs(line.c_str(), file_);
  std::fputc('\n', file_);
  unflushed_ = true;
  replay_time_us_ += uint64_t{STEP_GAP_MS} * US_PER_MS;
}

void SessionRecorder::move_to(int x, int y) {
  x = std::clamp(x, 0, machine::SCREEN_WIDTH - 1);
  y = std::clamp(y, 0, machine::SCREEN_HEIGHT - 1);
  if (x == pointer_x_ && y == pointer_y_) return;
  pointer_x_ = static_cast<int16_t>(x);
  pointer_y_ = static_cast<int16_t>(y);
  step("move " + std::to_string(x) + " " + std::to_string(y));
}

void SessionRecorder::write_input(const InputBefore& before, const machine::HostInput& after) {
  // Where the pointer is now. With the mouse captured only the hand's movement counts, and
  // the replay's moves carry it as the distance between them.
  int to_x = after.pointer_x;
  int to_y = after.pointer_y;
  if (captured_) {
    to_x = pointer_x_ + (after.motion_x - before.motion_x);
    to_y = pointer_y_ + (after.motion_y - before.motion_y);
  }

  for (const ButtonName& button : BUTTONS) {
    const bool new_press = (after.pressed & ~before.pressed & button.bit) != 0;
    const bool held = (after.buttons & button.bit) != 0;
    if (new_press) {
      if ((buttons_ & button.bit) != 0) step(std::string("up ") + button.name);
      if (!captured_) move_to(after.pressed_x, after.pressed_y);
      step(std::string("down ") + button.name);
      buttons_ |= button.bit;
    }
    if (!held && (buttons_ & button.bit) != 0) {
      if (!new_press) move_to(to_x, to_y);
      step(std::string("up ") + button.name);
      buttons_ = static_cast<uint8_t>(buttons_ & ~button.bit);
    }
  }
  move_to(to_x, to_y);

  for (const ScriptKey& key : SCRIPT_KEYS) {
    const machine::HeldKey bit = key.held;
    const bool down = (after.key_state[bit.byte] & bit.mask) != 0;
    if (down == ((key_state_[bit.byte] & bit.mask) != 0)) continue;
    machine::set_held_key(key_state_, bit, down);
    step(std::string(down ? "keydown " : "keyup ") + std::string(key.name));
  }

  // Keys only join the end of the queue during a pump.
  std::string text;
  for (std::size_t i = before.console_keys; i < after.console_keys.size(); ++i) {
    const uint8_t c = after.console_keys[i];
    // A key with no character (an arrow, a function key) comes as 0, which the program reads
    // as no key, and a second byte it reads as a key of its own: that byte is typed. Bytes a
    // script cannot type (tab, F12's) are left out.
    if (c == 0) continue;
    const auto escape = std::find_if(std::begin(TYPED_ESCAPES), std::end(TYPED_ESCAPES),
                                     [&](const TypedEscape& e) { return e.byte == c; });
    if (escape != std::end(TYPED_ESCAPES)) {
      text += '\\';
      text += escape->letter;
    } else if (c >= 32 && c <= 126) {
      text += static_cast<char>(c);
    }
  }
  if (!text.empty()) step("type " + text);
  if (unflushed_) {
    std::fflush(file_);
    unflushed_ = false;
  }
}

}  // namespace headless
