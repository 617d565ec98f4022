// The scan position as the program reads it while it waits for the display, and the wait
// turned into a sleep.
#include "machine/clock.h"
#include "machine/firmware_functions.h"

namespace machine {

// A prompt display has no scan: input that comes while the program waits for it ends the
// wait at once. Returns whether it did.
bool Clock::sleep_for_scan(uint64_t deadline_us) {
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
uint16_t Clock::scan_position_wait() {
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
// time, so the first drawing in the line of the last scan read waits for the next line (the
// test is inline, scan_moves_on_before_drawing: it comes before every drawing). On a display
// of the host's own the wait shows no frame: it comes right before a drawing, so a frame in it
// would lack that drawing (a press's paint) and hold it back a whole refresh, since frames
// never come two in one refresh. The pump after the drawing shows it.
void Clock::wait_for_next_line() {
  const uint64_t next_line =
      line_start_us(last_scan_frame_ * FRAME_PERIOD_US, static_cast<uint16_t>(last_scan_line_ + 1));
  while (host_.now_us() < next_line) {
    host_.wait_until(next_line);
    if (host_.prompt_display()) {
      pump_.pump();
    } else {
      pump_and_present();
    }
  }
}

}  // namespace machine
