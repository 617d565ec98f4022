// Pens and drawing helpers: colour codes turned into firmware pens, and the few shapes the
// program draws with them.
//
// A colour argument 0..15 is a palette index, 16..47 a pattern of the pattern table (loaded
// into PATTERN_SLOT only when it is not there already), 256..271 an exclusive-or colour.
#pragma once

#include <cstdint>
#include <span>

#include "platform/firmware.h"

namespace platform {

struct PenState {
  uint16_t loaded_pattern = 0;  // colour code whose pattern slot 8 holds; 0: none yet
  int16_t current_x = 0;        // where line_to starts
  int16_t current_y = 0;
};
extern PenState& pen_state;  // a part of platform_state

// Where the pens find the 8 bytes of a pattern code's pattern. The colour subsystem owns the
// table (it changes at run time); it installs its lookup at start-up.
using PatternLookup = std::span<const std::byte, 8> (*)(uint16_t code);
void set_pattern_lookup(PatternLookup lookup);

void set_clip_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void clip_on();
void clip_off();
void draw_cell_text(uint8_t column, uint8_t row, const char* text, uint16_t colour);
void set_line_pen(uint16_t colour);
void set_fill_pen(uint16_t colour, uint16_t style);
void set_circle_pen(uint16_t colour, uint16_t style);
void load_pattern(uint16_t code);
void move_to(int16_t x, int16_t y);
void line_to(int16_t x, int16_t y);
void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void plot_point(int16_t x, int16_t y, uint16_t colour);
void fill_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t colour);
void frame_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t colour);
void outline_circle(int16_t x, int16_t y, int16_t radius, uint16_t colour);
void fill_disc(int16_t x, int16_t y, int16_t radius, uint16_t colour);
void set_palette_colour(uint8_t index, uint16_t display_colour);
int point_in_box(int16_t x, int16_t y, int16_t x0, int16_t y0, int16_t x1, int16_t y1);

// frame_box waits for the display scan first; the canvas layer owns that wait and installs
// it at start-up (until then frame_box does not wait).
using ScanWait = void (*)();
void set_scan_wait(ScanWait wait);

}  // namespace platform
