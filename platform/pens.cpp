// Colour codes turned into pens, and the shapes drawn on them. A palette index or exclusive-or
// colour goes straight into the attribute block's colour word; a pattern code is loaded into the
// pattern slot and named by it.
#include "platform/pens.h"

#include <array>

namespace platform {
namespace {

constexpr uint16_t LINE_SOLID = 1;
constexpr uint16_t LINE_PATTERN = 0;
constexpr uint16_t AREA_PATTERN = 2;  // fill and circle style for a pattern
constexpr uint16_t CIRCLE_OUTLINE = 0;
constexpr uint16_t CIRCLE_DISC = 1;
constexpr uint16_t FILL_SOLID = 1;
constexpr int16_t CELL_WIDTH = 8;
constexpr int16_t CELL_HEIGHT = 10;

constexpr std::array<std::byte, 8> BLANK_PATTERN{};

std::span<const std::byte, 8> blank_pattern(uint16_t) {
  return BLANK_PATTERN;
}

PatternLookup pattern_lookup = blank_pattern;
ScanWait scan_wait = nullptr;

}  // namespace

void set_pattern_lookup(PatternLookup lookup) {
  pattern_lookup = lookup != nullptr ? lookup : blank_pattern;
}

void load_pattern(uint16_t code) {
  if (code == pen_state.loaded_pattern) return;
  // Codes past the table's end never occur; should one arrive, it gets the blank pattern
  // rather than a read past the table.
  define_pattern(PATTERN_SLOT, in_pattern_table(code) ? pattern_lookup(code) : blank_pattern(code));
  pen_state.loaded_pattern = code;
}

void set_line_pen(uint16_t colour) {
  if (is_pattern(colour)) {
    load_pattern(colour);
    set_line_attributes(LINE_PATTERN, PATTERN_SLOT, 0, 0, 0);
  } else {
    set_line_attributes(LINE_SOLID, 0, colour, 0, 0);
  }
}

namespace {

// Fill and circle pens read their blocks alike: a style, a slot and a colour word.
using AreaAttributesSetter = void (*)(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t);

void set_area_pen(AreaAttributesSetter set_attributes, uint16_t colour, uint16_t style) {
  if (is_pattern(colour)) {
    load_pattern(colour);
    set_attributes(AREA_PATTERN, PATTERN_SLOT, 0, 0, 0);
  } else {
    set_attributes(style, 0, colour, 0, 0);
  }
}

}  // namespace

void set_fill_pen(uint16_t colour, uint16_t style) {
  set_area_pen(set_fill_attributes, colour, style);
}

void set_circle_pen(uint16_t colour, uint16_t style) {
  set_area_pen(set_circle_attributes, colour, style);
}

void set_palette_colour(uint8_t index, uint16_t display_colour) {
  set_palette_entry(index, display_colour);
}

// --- shapes ----------------------------------------------------------------------------------

void set_scan_wait(ScanWait wait) {
  scan_wait = wait;
}

void set_clip_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  set_clip_rectangle(x0, y0, x1, y1);
}

void clip_on() {
  set_clipping(1);
}
void clip_off() {
  set_clipping(0);
}

void draw_cell_text(uint8_t column, uint8_t row, const char* text, uint16_t colour) {
  set_text_attributes(0, 1, 1, colour, BUILT_IN_FONT);
  draw_text(text, static_cast<int16_t>(column * CELL_WIDTH),
            static_cast<int16_t>(row * CELL_HEIGHT), -1);
}

void move_to(int16_t x, int16_t y) {
  pen_state.current_x = x;
  pen_state.current_y = y;
}

void line_to(int16_t x, int16_t y) {
  draw_polyline(pen_state.current_x, pen_state.current_y, x, y);
  move_to(x, y);
}

void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  draw_polyline(x0, y0, x1, y1);
}

void plot_point(int16_t x, int16_t y, uint16_t colour) {
  set_line_pen(colour);
  draw_polyline(x, y, x, y);
}

void fill_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t colour) {
  set_fill_pen(colour, FILL_SOLID);
  fill_rectangle(x0, y0, x1, y1);
}

void frame_box(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint16_t colour) {
  set_line_pen(colour);
  if (scan_wait != nullptr) scan_wait();
  const std::array<Point, 5> outline{Point{x0, y0}, Point{x0, y1}, Point{x1, y1}, Point{x1, y0},
                                     Point{x0, y0}};
  draw_polyline(outline);
}

void outline_circle(int16_t x, int16_t y, int16_t radius, uint16_t colour) {
  if (radius <= 0) return;
  if (is_pattern(colour)) {
    // The circle service fills patterns only as discs; the ellipse outline takes the line pen,
    // which can carry the pattern.
    set_line_pen(colour);
    draw_ellipse(x, y, radius, radius);
  } else {
    set_circle_pen(colour, CIRCLE_OUTLINE);
    draw_circle(x, y, radius);
  }
}

void fill_disc(int16_t x, int16_t y, int16_t radius, uint16_t colour) {
  if (radius <= 0) return;
  set_circle_pen(colour, CIRCLE_DISC);
  draw_circle(x, y, radius);
}

int point_in_box(int16_t x, int16_t y, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  return x0 <= x && x <= x1 && y0 <= y && y <= y1 ? 1 : 0;
}

}  // namespace platform
