// The clock: machine time, the display's refresh and scan position, and the busy delay.
//
// Time is the host's monotonic clock. The display refreshes at a fixed 60 Hz deadline; a
// refresh shows a frame only when video memory or the palette differ from the frame shown
// last (compared with a copy, since the pointer is drawn and erased on every pass; only the
// lines the graphics report written are compared). The scan position runs through
// SCAN_LINES lines in each refresh period. The screen colour, the display's surround, is part
// of the picture too. Every wait sleeps through the host, taking in input and showing due
// frames meanwhile, so no loop of the program spins a core and a virtual clock moves on at
// once.
#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

// First machine time at which the scan reaches the line, within the frame that starts at
// frame_start_us (rounded up, so the position computed then is exactly that line).
uint64_t line_start_us(uint64_t frame_start_us, uint16_t line) {
  return frame_start_us +
         (static_cast<uint64_t>(line) * FRAME_PERIOD_US + SCAN_LINES - 1) / SCAN_LINES;
}

uint16_t scan_line_at(uint64_t time_us) {
  return static_cast<uint16_t>((time_us % FRAME_PERIOD_US) * SCAN_LINES / FRAME_PERIOD_US);
}

// Refreshes fall where the scan starts a frame, so the waits for the display and the frames
// shown keep in step.
uint64_t next_refresh_after(uint64_t now_us) {
  return (now_us / FRAME_PERIOD_US + 1) * FRAME_PERIOD_US;
}

// What the host can change in its input record, to tell whether a pump brought anything.
struct InputMark {
  int16_t pointer_x, pointer_y;
  int32_t motion_x, motion_y;
  uint8_t buttons, pressed;
  std::array<uint8_t, KEY_STATE_BYTES> key_state;
  std::size_t console_keys;
  friend bool operator==(const InputMark&, const InputMark&) = default;
};

InputMark mark_of(const HostInput& input) {
  return InputMark{input.pointer_x, input.pointer_y, input.motion_x,  input.motion_y,
                   input.buttons,   input.pressed,   input.key_state, input.console_keys.size()};
}

}  // namespace

void Machine::pump() {
  const InputMark before = mark_of(input_);
  const bool go_on = host_.pump(input_);
  host_.printer().time_passes(host_.now_us());
  const InputMark after = mark_of(input_);
  if (after.buttons != before.buttons || after.pressed != before.pressed ||
      after.key_state != before.key_state || after.console_keys != before.console_keys)
    ++arrivals_;
  if (after.key_state != before.key_state) ++news_;  // the program reads held keys at any time
  if (!(after == before)) {
    if (inputs_ == inputs_at_frame_) {
      polls_after_input_ = 0;
      unshown_input_us_ = host_.now_us();
    }
    ++inputs_;
  }
  key_state_ = input_.key_state;
  if (!go_on && halt_when_host_stops_) throw MachineHalt{MachineHalt::Reason::HostStopped, 0};
}

void Machine::pump_and_present(bool waiting_for_display) {
  pump();
  present_if_due();
  show_promptly(waiting_for_display);
}

void Machine::sleep_until(uint64_t deadline_us) {
  while (host_.now_us() < deadline_us) {
    host_.wait_until(deadline_us);
    pump_and_present();
  }
}

void Machine::sleep_for(uint64_t duration_us) {
  sleep_until(host_.now_us() + duration_us);
}

// A prompt display paces its input reads from one read to the next, so a loop of reads keeps a
// steady rate (a held airbrush sprays as on the fixed pace), and new input ends the pace, as it
// ends a wait for the display: a read after the program has taken some in since the last read
// comes at once, and some arriving during the pace ends it then. Movement alone ends nothing.
void Machine::paced_read(PacedRead& read, uint64_t pace_us) {
  // What comes during the pace (a held key taken in at once) counts for the read after.
  const uint64_t news = news_;
  if (news == read.news) {
    const uint64_t arrivals = arrivals_;
    const uint64_t deadline = read.last_us + pace_us;
    while (arrivals_ == arrivals && host_.now_us() < deadline) {
      host_.wait_until(deadline);
      pump_and_present();
    }
  }
  read.last_us = host_.now_us();
  read.news = news;
}

void Machine::busy_delay(uint16_t units) {
  if (units == 0) {
    pump_and_present();
    return;
  }
  sleep_for(static_cast<uint64_t>(units) * DELAY_UNIT_US);
  // The delay is how the program makes a change seen (a flashing button): what was drawn
  // before it reaches the display before the program draws again, even when the delay is
  // shorter than a refresh.
  if (frame_changed()) sleep_until(next_frame_us_);
}

bool Machine::frame_changed() {
  if (!frame_shown_) return true;
  if (graphics_.palette() != last_frame_palette_) return true;
  if ((graphics_.screen_colour() & 0x0F) != last_frame_screen_colour_) return true;
  // Lines nobody wrote since the frame was shown (or since they were last found as shown) are
  // as shown; the pointer drawn and erased on every pass touches only its own lines.
  const Graphics::LineRange written = graphics_.written_lines();
  const std::span<const uint8_t> video = std::as_const(graphics_).video();
  for (int y = written.first; y <= written.last; ++y) {
    // Video memory is stored bottom line first; the copy top line first.
    const uint8_t* line = video.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH;
    const uint8_t* shown =
        last_frame_indices_.data() + static_cast<std::size_t>(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH;
    if (std::memcmp(line, shown, SCREEN_WIDTH) != 0) return true;
  }
  graphics_.forget_written_lines();
  return false;
}

void Machine::present_if_due() {
  const uint64_t now = host_.now_us();
  if (now < next_frame_us_) return;
  // On a prompt display, input the program has not yet taken in holds the refresh back (for
  // at most a refresh): the picture without the pointer, before the paint, is not worth one.
  // The first picture is: the window shows nothing until it comes.
  if (host_.prompt_display() && frame_shown_ && inputs_ != inputs_at_frame_ &&
      polls_after_input_ < 2 && now < unshown_input_us_ + FRAME_PERIOD_US)
    return;
  // Fixed deadlines that do not drift; after a long stall the next one is taken rather than
  // a burst of frames shown to catch up.
  next_frame_us_ = next_refresh_after(now);
  show_changes(now);
}

// A prompt display shows what the program drew after new input as soon as it has taken the
// input and drawn what follows, not at the next deadline. That is when it waits for the
// display after a poll of its input (a pass is over), or comes back for input after two polls
// (a stroke's loop: the first poll is the pass's, before the pointer is erased; the second
// comes before the first paint). Before then the picture may lack the pointer and not yet
// show the paint, and a frame spent on that would hold the paint back a whole refresh.
void Machine::show_promptly(bool waiting_for_display) {
  if (!host_.prompt_display() || inputs_ == inputs_at_frame_) return;
  if (polls_after_input_ < (waiting_for_display ? 1 : 2)) return;
  const uint64_t now = host_.now_us();
  if (frame_shown_ && now < last_frame_us_ + FRAME_PERIOD_US) return;
  show_changes(now);
}

// Copies the rows that differ from the frame shown last, among the lines written since,
// gathered into bands of consecutive rows as wide as their changes together, so a host
// redraws only those.
void Machine::take_changed_rows(bool whole) {
  changed_rects_.clear();
  const std::span<const uint8_t> video = std::as_const(graphics_).video();
  const Graphics::LineRange written = graphics_.written_lines();
  const int first_row = whole ? 0 : SCREEN_HEIGHT - 1 - written.last;
  const int end_row = whole ? SCREEN_HEIGHT : SCREEN_HEIGHT - written.first;
  graphics_.forget_written_lines();  // the copy is brought up to date below
  for (int row = first_row; row < end_row; ++row) {
    // Video memory is stored bottom line first; the copy top line first.
    const uint8_t* line =
        video.data() + static_cast<std::size_t>(SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH;
    uint8_t* shown = last_frame_indices_.data() + static_cast<std::size_t>(row) * SCREEN_WIDTH;
    int first = 0;
    int last = SCREEN_WIDTH - 1;
    if (!whole) {
      if (std::memcmp(line, shown, SCREEN_WIDTH) == 0) continue;
      while (line[first] == shown[first]) ++first;
      while (line[last] == shown[last]) --last;
    }
    std::memcpy(shown + first, line + first, static_cast<std::size_t>(last - first + 1));
    if (!changed_rects_.empty() && changed_rects_.back().y + changed_rects_.back().height == row) {
      FrameRect& band = changed_rects_.back();
      const int x0 = std::min<int>(band.x, first);
      const int x1 = std::max<int>(band.x + band.width, last + 1);
      band.x = static_cast<int16_t>(x0);
      band.width = static_cast<int16_t>(x1 - x0);
      ++band.height;
      continue;
    }
    changed_rects_.push_back(FrameRect{static_cast<int16_t>(first), static_cast<int16_t>(row),
                                       static_cast<int16_t>(last - first + 1), 1});
  }
}

// Shows a frame when the picture differs from the one shown last; finding the changed rows
// is the comparison.
void Machine::show_changes(uint64_t now) {
  const bool whole = !frame_shown_ || graphics_.palette() != last_frame_palette_ ||
                     (graphics_.screen_colour() & 0x0F) != last_frame_screen_colour_;
  take_changed_rows(whole);
  if (!whole && changed_rects_.empty()) return;
  last_frame_palette_ = graphics_.palette();
  last_frame_screen_colour_ = static_cast<uint16_t>(graphics_.screen_colour() & 0x0F);
  for (std::size_t i = 0; i < frame_palette_argb_.size(); ++i) {
    frame_palette_argb_[i] = HARDWARE_COLOURS[last_frame_palette_[i] & 0x0F];
  }
  frame_shown_ = true;
  ++frames_shown_;
  last_frame_us_ = now;
  inputs_at_frame_ = inputs_;
  // A prompt display's frames come at any time, but never two in one refresh period.
  if (host_.prompt_display()) next_frame_us_ = std::max(next_frame_us_, now + FRAME_PERIOD_US);
  std::span<const uint32_t> argb;
  if (host_.wants_argb()) {
    if (whole) {
      convert_frame(graphics_, frame_argb_);
    } else {
      for (const FrameRect& band : changed_rects_) convert_frame_part(graphics_, frame_argb_, band);
    }
    argb = frame_argb_;
  }
  host_.present(Frame{argb, last_frame_indices_, frame_palette_argb_, now,
                      frame_palette_argb_[last_frame_screen_colour_], changed_rects_, whole});
}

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
void Machine::note_poll() {
  const uint64_t now = host_.now_us();
  const bool quiet = inputs_ == inputs_at_poll_ && keys_taken_ == keys_at_poll_ &&
                     frames_shown_ == frames_at_poll_ && nothing_held(input_);
  // Comparing the picture is the dearer test, so it is made only when the rest holds.
  const bool unchanged = quiet && !frame_changed();
  // The poll that began the pass must have read nothing new either: what the program does
  // with input it read comes in the pass after the poll.
  idle_pass_us_ = unchanged && poll_unchanged_ && now > last_poll_us_ ? now - last_poll_us_ : 0;
  poll_unchanged_ = unchanged;
  last_poll_us_ = now;
  inputs_at_poll_ = inputs_;
  keys_at_poll_ = keys_taken_;
  frames_at_poll_ = frames_shown_;
}

bool Machine::idle_since_poll() {
  return idle_pass_us_ != 0 && inputs_ == inputs_at_poll_ && keys_taken_ == keys_at_poll_ &&
         nothing_held(input_) && !frame_changed();
}

// A wait for the display that would sleep to the start of the frame after `frame` while the
// program is idle. On a display of the host's own it sleeps until input comes (or
// IDLE_WAIT_US). On a virtual clock it skips whole passes, landing where this wait would have
// ended that many passes later and at least a frame before the next input, so everything after
// falls at the same machine times as without the skip. Returns whether it slept.
bool Machine::sleep_while_idle(uint64_t frame) {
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

// A prompt display has no scan: input that comes while the program waits for it ends the
// wait at once. Returns whether it did.
bool Machine::sleep_for_scan(uint64_t deadline_us) {
  if (!host_.prompt_display()) {
    sleep_until(deadline_us);
    return false;
  }
  const uint64_t inputs = inputs_;
  while (host_.now_us() < deadline_us) {
    host_.wait_until(deadline_us);
    pump_and_present();
    if (inputs_ != inputs) return true;
  }
  return false;
}

// The program waits for the display by reading the scan position until it is at least
// SCAN_WAIT_LINE, then until it is at most SCAN_WAIT_LINE. Two rules turn that wait into a
// sleep; each applies only when the previous read already agreed with what the loop is
// waiting out, so a single read still sees the true position:
// - a read below the line, after a read below the line in the same frame, sleeps until
//   the scan reaches the line and returns it;
// - a read past the line, after a read at or past the line, sleeps until the next frame
//   starts and returns 0.
// Either loop of the wait therefore ends within two reads, and a whole wait costs at most
// one frame.
//
// Input that ends a wait early (a prompt display) makes the read return the line itself,
// which ends both loops of the wait.
uint16_t Machine::scan_position_wait() {
  pump_and_present(true);
  const uint64_t now = host_.now_us();
  const uint64_t frame = now / FRAME_PERIOD_US;
  uint16_t line = scan_line_at(now);
  uint64_t line_frame = frame;

  if (scan_read_before_ && line < SCAN_WAIT_LINE && last_scan_line_ < SCAN_WAIT_LINE &&
      last_scan_frame_ == frame) {
    sleep_for_scan(line_start_us(frame * FRAME_PERIOD_US, SCAN_WAIT_LINE));
    line = SCAN_WAIT_LINE;
  } else if (scan_read_before_ && line > SCAN_WAIT_LINE && last_scan_line_ >= SCAN_WAIT_LINE) {
    if (sleep_while_idle(frame) || sleep_for_scan((frame + 1) * FRAME_PERIOD_US)) {
      line_frame = host_.now_us() / FRAME_PERIOD_US;
      line = SCAN_WAIT_LINE;
    } else {
      line_frame = frame + 1;
      line = 0;
    }
  }
  scan_read_before_ = true;
  last_scan_line_ = line;
  last_scan_frame_ = line_frame;
  return line;
}

// Drawing takes time on the original machine: what is drawn right after a wait for the
// display has let the scan move past the line before the next wait begins, and that wait then
// lasts until the display has shown it (the Rubber's flash). Drawing here takes no machine
// time, so the first drawing in the line of the last scan read waits for the next line.
void Machine::scan_moves_on_before_drawing() {
  if (!scan_read_before_) return;
  const uint64_t now = host_.now_us();
  if (now / FRAME_PERIOD_US != last_scan_frame_ || scan_line_at(now) != last_scan_line_) return;
  sleep_until(line_start_us(last_scan_frame_ * FRAME_PERIOD_US,
                            static_cast<uint16_t>(last_scan_line_ + 1)));
}

}  // namespace machine
