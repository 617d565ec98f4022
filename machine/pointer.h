// The pointer: a two-button mouse (or a touch or pen) seen as a position in screen pixels.
//
// The position is kept inside the limits the program sets. At the 1, 1 ratio it tracks the
// host's pointer directly; at 2, 2 the host captures the mouse and the pointer moves one
// pixel for every two of hand movement, the odd pixel kept for the next read. The firmware
// draws no pointer of its own: the program draws its shapes.
//
// A press that came and went before the program read the buttons is held for that read, so a
// quick click between two polls is not lost. It is held only while the program is polling
// the buttons: a poll reads the console once and then the buttons, so two console reads with
// no read of the buttons between them mean the program is reading keys only (a name typed,
// a print running), and a press then is let go rather than acting when the buttons are next
// read, long after it was made. Counting reads rather than time keeps a recorded session's
// replay true, and a slow pass of the main loop still keeps its click.
//
// The device knows no time: the machine paces its reads (the clock) and is told by each read
// of the buttons whether it took in a press or a release.
#pragma once

#include <cstdint>

#include "machine/host.h"

namespace machine {

class Pointer {
 public:
  explicit Pointer(Host& host) : host_(host) {}
  Pointer(const Pointer&) = delete;
  Pointer& operator=(const Pointer&) = delete;

  void open() { open_ = true; }
  // Closing lets a captured mouse go.
  void close();
  bool is_open() const { return open_; }

  // The corners in either order, each kept on the screen; a pointer outside is pulled in.
  void set_limits(uint16_t x0, uint16_t y0, uint16_t x1, uint16_t y1);
  // 2, 2 (either word above 1) halves the movement and captures the host's mouse; 1, 1 tracks
  // it directly. A change starts the movement afresh: no motion from before it is replayed.
  void set_ratio(uint16_t x, uint16_t y, HostInput& input);

  // Takes the position from the host's input: its pointer, or where a press not yet read went
  // down, or (halved) half its motion with the odd pixel kept. The motion is taken either way.
  void take_position(HostInput& input);
  int16_t x() const { return x_; }
  int16_t y() const { return y_; }

  // The buttons as the program reads them: those held and a quick click not yet read.
  struct Buttons {
    uint16_t word;
    bool changed;  // a press or a release taken in: not the word the last read gave
  };
  Buttons read_buttons(HostInput& input);
  // The program read the console: a second read with no read of the buttons between lets a
  // held click go.
  void console_read(HostInput& input);

 private:
  void clamp();

  Host& host_;
  bool open_ = false;
  int16_t x_ = 0, y_ = 0;
  int16_t limit_x0_ = 0, limit_y0_ = 0, limit_x1_ = SCREEN_WIDTH - 1, limit_y1_ = SCREEN_HEIGHT - 1;
  bool halved_ = false;  // the 2, 2 ratio
  int32_t motion_rest_x_ = 0, motion_rest_y_ = 0;
  bool console_read_since_buttons_ = false;
  uint16_t buttons_reported_ = 0;
};

}  // namespace machine
