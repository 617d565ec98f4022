// The clock's waits, paces and refreshes: every wait sleeps through the host, has the machine
// take in input and shows due frames meanwhile.
#include "machine/clock.h"

#include <algorithm>

namespace machine {
namespace {

// Refreshes fall where the scan starts a frame, so the waits for the display and the frames
// shown keep in step.
uint64_t next_refresh_after(uint64_t now_us) {
  return (now_us / FRAME_PERIOD_US + 1) * FRAME_PERIOD_US;
}

}  // namespace

Clock::Clock(Host& host, Graphics& graphics, const HostInput& input, InputPump& pump)
    : host_(host), input_(input), pump_(pump), frames_(graphics, host) {}

// Input that changed anything; the first not yet shown starts the count of polls after it.
void Clock::new_input() {
  if (inputs_ == inputs_at_frame_) {
    polls_after_input_ = 0;
    unshown_input_us_ = host_.now_us();
  }
  ++inputs_;
}

void Clock::sleep_until(uint64_t deadline_us) {
  while (host_.now_us() < deadline_us) {
    host_.wait_until(deadline_us);
    pump_and_present();
  }
}

void Clock::sleep_for(uint64_t duration_us) {
  sleep_until(host_.now_us() + duration_us);
}

void Clock::pace(PacedRead read) {
  const bool position = read == PacedRead::Position;
  const uint64_t pace_us = position ? POINTER_READ_US : CONSOLE_IDLE_US;
  if (host_.prompt_display()) {
    // The same pace, kept from one read to the next, and ended by new input: a read long after
    // the last (the first after a wait) or after a press takes the pointer at once. A poll
    // that reads the pointer too is paced by that already and wakes once, not twice.
    paced_read(position ? position_pace_ : empty_key_pace_, pace_us);
  } else {
    sleep_for(pace_us);
  }
}

// A prompt display paces its input reads from one read to the next, so a loop of reads keeps a
// steady rate (a held airbrush sprays as on the fixed pace), and new input ends the pace, as it
// ends a wait for the display: a read after the program has taken some in since the last read
// comes at once, and some arriving during the pace ends it then. Movement alone ends nothing.
void Clock::paced_read(Pace& read, uint64_t pace_us) {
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

void Clock::busy_delay(uint16_t units) {
  if (units == 0) {
    pump_and_present();
    return;
  }
  sleep_for(static_cast<uint64_t>(units) * DELAY_UNIT_US);
  // The delay is how the program makes a change seen (a flashing button): what was drawn
  // before it reaches the display before the program draws again, even when the delay is
  // shorter than a refresh.
  if (frames_.changed()) sleep_until(next_frame_us_);
}

// A refresh is due.
void Clock::refresh(uint64_t now) {
  // On a prompt display, input the program has not yet taken in holds the refresh back (for
  // at most a refresh): the picture without the pointer, before the paint, is not worth one.
  // The first picture is: the window shows nothing until it comes.
  if (host_.prompt_display() && frames_.shown_any() && inputs_ != inputs_at_frame_ &&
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
// show the paint, and a frame spent on that would hold the paint back a whole refresh. It is
// asked on a prompt display when input has come since the last frame (pump_and_present).
void Clock::show_promptly(bool waiting_for_display) {
  if (polls_after_input_ < (waiting_for_display ? 1 : 2)) return;
  const uint64_t now = host_.now_us();
  if (frames_.shown_any() && now < last_frame_us_ + FRAME_PERIOD_US) return;
  show_changes(now);
}

// Shows a frame when the picture differs from the one shown last.
void Clock::show_changes(uint64_t now_us) {
  if (!frames_.take_changes()) return;
  ++frames_shown_;
  last_frame_us_ = now_us;
  inputs_at_frame_ = inputs_;
  // A prompt display's frames come at any time, but never two in one refresh period.
  if (host_.prompt_display()) next_frame_us_ = std::max(next_frame_us_, now_us + FRAME_PERIOD_US);
  frames_.present(now_us);
}

}  // namespace machine
