// The clock: machine time, the display's refresh and scan position, the input paces, the busy
// delay and the idle rule.
//
// Time is the host's monotonic clock. The display refreshes at a fixed 60 Hz deadline; a
// refresh shows a frame only when the picture differs from the frame shown last (the
// FramePresenter finds that). The scan position runs through SCAN_LINES lines in each refresh
// period. Every wait sleeps through the host and has the machine pump it meanwhile (InputPump),
// so no loop of the program spins a core and a virtual clock moves on at once. The clock knows
// no device: the machine tells it what came in each pump (input_came), what the program took
// in (a press or a release, a key) and when it polled its input.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/frame_presenter.h"
#include "machine/graphics.h"
#include "machine/host.h"

namespace machine {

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

// First machine time at which the scan reaches the line, within the frame that starts at
// frame_start_us (rounded up, so the position computed then is exactly that line).
inline uint64_t line_start_us(uint64_t frame_start_us, uint16_t line) {
  return frame_start_us +
         (static_cast<uint64_t>(line) * FRAME_PERIOD_US + SCAN_LINES - 1) / SCAN_LINES;
}
inline uint16_t scan_line_at(uint64_t time_us) {
  return static_cast<uint16_t>((time_us % FRAME_PERIOD_US) * SCAN_LINES / FRAME_PERIOD_US);
}

// What the host can change in its input record, to tell whether a pump brought anything.
struct InputMark {
  int16_t pointer_x, pointer_y;
  int32_t motion_x, motion_y;
  uint8_t buttons, pressed;
  std::array<uint8_t, KEY_STATE_BYTES> key_state;
  std::size_t console_keys;
  friend bool operator==(const InputMark&, const InputMark&) = default;
  static InputMark of(const HostInput& input) {
    return InputMark{input.pointer_x, input.pointer_y, input.motion_x,  input.motion_y,
                     input.buttons,   input.pressed,   input.key_state, input.console_keys.size()};
  }
};

// What the clock's waits have the machine do: take in the host's input (and tell the clock
// what came, Clock::input_came).
class InputPump {
 public:
  virtual void pump() = 0;

 protected:
  ~InputPump() = default;
};

class Clock {
 public:
  // The input is the record the pump fills; the clock reads whether anything is held in it.
  Clock(Host& host, Graphics& graphics, const HostInput& input, InputPump& pump);
  Clock(const Clock&) = delete;
  Clock& operator=(const Clock&) = delete;

  // --- what the machine tells it --------------------------------------------------------
  // A pump took in the host's input; before is its mark from just before. Inline: the
  // machine pumps on every read of input and every step of a wait.
  void input_came(const InputMark& before) {
    const InputMark after = InputMark::of(input_);
    if (after.buttons != before.buttons || after.pressed != before.pressed ||
        after.key_state != before.key_state || after.console_keys != before.console_keys)
      ++arrivals_;
    if (after.key_state != before.key_state) ++news_;  // the program reads held keys any time
    if (!(after == before)) new_input();
  }
  // The program took in a press or a release (the buttons it read changed).
  void press_or_release_taken() { ++news_; }
  // The program read a typed key.
  void key_taken() {
    ++keys_taken_;
    ++news_;
  }
  // The program polled its input (the buttons come last in its poll): a pass is over.
  void input_polled() {
    ++polls_after_input_;
    note_poll();
  }

  // --- waits ----------------------------------------------------------------------------
  // Takes in input and shows a frame if one is due; waiting_for_display: the program is
  // reading the scan. Inline, with the tests that mostly find nothing due: it comes with every
  // read of input and every step of a wait.
  void pump_and_present(bool waiting_for_display = false) {
    pump_.pump();
    present_if_due();
    if (host_.prompt_display() && inputs_ != inputs_at_frame_) show_promptly(waiting_for_display);
  }
  // Shows a frame now if one is due and the picture changed.
  void present_if_due() {
    const uint64_t now = host_.now_us();
    if (now >= next_frame_us_) refresh(now);
  }
  void sleep_until(uint64_t deadline_us);
  void sleep_for(uint64_t duration_us);
  // A read of the pointer's position takes POINTER_READ_US, an empty key read CONSOLE_IDLE_US;
  // on a prompt display the pace holds from one such read to the next and new input ends it.
  enum class PacedRead { Position, EmptyKey };
  void pace(PacedRead read);
  // The program's busy delay: about DELAY_UNIT_US per unit, showing frames meanwhile.
  void busy_delay(uint16_t units);
  // A read of the scan position, which sleeps through the program's wait for the display.
  uint16_t scan_position_wait();
  // Called before each drawing: the scan moves on from the line last read first.
  void scan_moves_on_before_drawing() {
    if (scan_read_before_ && in_last_scan_line()) wait_for_next_line();
  }

 private:
  // When the last paced read came, and how much new input the program had taken in by then.
  struct Pace {
    uint64_t last_us = 0;
    uint64_t news = 0;
  };
  void paced_read(Pace& read, uint64_t pace_us);
  void new_input();
  void refresh(uint64_t now_us);
  void show_changes(uint64_t now_us);
  void show_promptly(bool waiting_for_display);
  // The idle rule (idle_rule.cpp).
  void note_poll();
  bool idle_since_poll();
  bool sleep_while_idle(uint64_t frame);
  bool sleep_for_scan(uint64_t deadline_us);
  bool in_last_scan_line() {
    const uint64_t now = host_.now_us();
    return now / FRAME_PERIOD_US == last_scan_frame_ && scan_line_at(now) == last_scan_line_;
  }
  void wait_for_next_line();

  Host& host_;
  const HostInput& input_;
  InputPump& pump_;
  FramePresenter frames_;

  // The last scan position read and the frame (time / FRAME_PERIOD_US) it belonged to.
  bool scan_read_before_ = false;
  uint16_t last_scan_line_ = 0;
  uint64_t last_scan_frame_ = 0;

  uint64_t next_frame_us_ = 0;
  uint64_t last_frame_us_ = 0;
  // New input as a prompt display's paces count it: a press, a release, a key, never movement
  // alone. news_ counts what the program has taken in (a change in the buttons it read, a key
  // read, a held key changed), arrivals_ what the host has brought.
  uint64_t news_ = 0;
  uint64_t arrivals_ = 0;
  Pace position_pace_;
  Pace empty_key_pace_;
  // Input that changed anything, counted by input_came: a prompt display shows what the
  // program drew after it, and a wait for the scan ends when more comes.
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
};

}  // namespace machine
