// The idle rule: a pass of the program that took no input, held nothing down and left the
// picture as shown is repeated as it is until input comes, so its waits for the display sleep
// through it (until input on a display of the host's own; whole passes skipped on a script's
// clock).
#include <algorithm>

#include "machine/clock.h"
#include "machine/firmware_functions.h"

namespace machine {
namespace {

bool nothing_held(const HostInput& input) {
  if (input.buttons != 0 || input.pressed != 0 || !input.console_keys.empty()) return false;
  return std::all_of(input.key_state.begin(), input.key_state.end(),
                     [](uint8_t byte) { return byte == 0; });
}

}  // namespace

// Each poll ends a pass: it was idle when since the poll before it no input came, no key was
// taken, nothing was held, no frame was shown and the picture was as shown at both polls.
// Time-driven behaviour (a spray while held, a flash after a press) always follows input, so
// an idle pass is followed by the same pass again until the host sends something.
void Clock::note_poll() {
  const uint64_t now = host_.now_us();
  const bool quiet = inputs_ == inputs_at_poll_ && keys_taken_ == keys_at_poll_ &&
                     frames_shown_ == frames_at_poll_ && nothing_held(input_);
  // Comparing the picture is the dearer test, so it is made only when the rest holds.
  const bool unchanged = quiet && !frames_.changed();
  // The poll that began the pass must have read nothing new either: what the program does
  // with input it read comes in the pass after the poll.
  idle_pass_us_ = unchanged && poll_unchanged_ && now > last_poll_us_ ? now - last_poll_us_ : 0;
  poll_unchanged_ = unchanged;
  last_poll_us_ = now;
  inputs_at_poll_ = inputs_;
  keys_at_poll_ = keys_taken_;
  frames_at_poll_ = frames_shown_;
}

bool Clock::idle_since_poll() {
  return idle_pass_us_ != 0 && inputs_ == inputs_at_poll_ && keys_taken_ == keys_at_poll_ &&
         nothing_held(input_) && !frames_.changed();
}

// A wait for the display that would sleep to the start of the frame after `frame` while the
// program is idle. On a display of the host's own it sleeps until input comes (or
// IDLE_WAIT_US). On a virtual clock it skips whole passes, landing where this wait would have
// ended that many passes later and at least a frame before the next input, so everything after
// falls at the same machine times as without the skip. Returns whether it slept.
bool Clock::sleep_while_idle(uint64_t frame) {
  if (!idle_since_poll()) return false;
  if (host_.prompt_display()) {
    sleep_for_scan(host_.now_us() + IDLE_WAIT_US);
    return true;
  }
  const uint64_t next_input = host_.next_input_us();
  if (next_input == 0 || idle_pass_us_ % FRAME_PERIOD_US != 0) return false;
  const uint64_t end = line_start_us((frame + 1) * FRAME_PERIOD_US, SCAN_WAIT_LINE);
  if (end + FRAME_PERIOD_US >= next_input) return false;
  const uint64_t passes = (next_input - FRAME_PERIOD_US - end) / idle_pass_us_;
  if (passes == 0) return false;
  const uint64_t landing = end + passes * idle_pass_us_;
  sleep_until(landing);
  if (host_.now_us() != landing || !idle_since_poll()) return false;  // input after all
  last_poll_us_ += passes * idle_pass_us_;
  return true;
}

}  // namespace machine
