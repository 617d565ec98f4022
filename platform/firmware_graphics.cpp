// The graphics functions (subsystem 6): each fills its parameter block in the order the
// firmware reads it and raises the call. Far addresses go in as offset word, then segment.
#include <array>

#include "machine/firmware_functions.h"
#include "platform/firmware.h"
#include "platform/firmware_calls.h"

namespace platform {
namespace {

using binding::block_addresses;
using binding::word;

using namespace machine::graphics_functions;

// An empty block stands for a call without parameters, as open and close use it.
void graphics(uint16_t function, std::span<uint16_t> block) {
  binding::call(machine::SUBSYSTEM_GRAPHICS, function, block);
}

// A call whose block is an attribute block's address, then a point list and its count.
void point_list_call(uint16_t function, FarAddress attributes, std::span<const Point> points) {
  // Set by load_point_list to the number of points copied, so a list of 70 is cut to 64 and the
  // firmware is told 64. The points land in one fixed buffer that the next list overwrites, so the
  // caller's span need only last until this returns.
  uint16_t count = 0;
  const FarAddress list = binding::load_point_list(points, count);
  std::array<uint16_t, 5> block{attributes.offset, attributes.segment, list.offset, list.segment,
                                count};
  graphics(function, block);
}

}  // namespace

void open_graphics() {
  graphics(OPEN, {});
}
void close_graphics() {
  graphics(CLOSE, {});
}

void draw_markers(int16_t x, int16_t y) {
  // Even a single dot goes through the point list, with a count of 1; its look comes from the last
  // set_marker_attributes.
  const std::array<Point, 1> point{Point{x, y}};
  point_list_call(DRAW_MARKERS, block_addresses().marker, point);
}

void draw_polyline(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  const std::array<Point, 2> points{Point{x0, y0}, Point{x1, y1}};
  point_list_call(DRAW_POLYLINE, block_addresses().line, points);
}

// Nothing here closes the line: an outline must repeat its first point at the end, as frame_box
// does with five points for four corners.
void draw_polyline(std::span<const Point> points) {
  point_list_call(DRAW_POLYLINE, block_addresses().line, points);
}

// The fill block is read through its address at the time of the call, so changing just its colour
// word between two calls is enough to repaint the same polygon differently.
void fill_polygon(std::span<const Point> points) {
  point_list_call(FILL_POLYGON, block_addresses().fill, points);
}

void fill_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  // The corners run round the edge; swapping the last two would make the sides cross. For (0,0) to
  // (9,5) they are (0,0), (9,0), (9,5), (0,5).
  const std::array<Point, 4> corners{Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}};
  fill_polygon(corners);
}

void flood_fill(int16_t x, int16_t y) {
  // The seed-fill block is separate from the one fill_polygon uses, so set_fill_attributes has no
  // effect on this call.
  const FarAddress attributes = block_addresses().seed_fill;
  std::array<uint16_t, 4> block{attributes.offset, attributes.segment, word(x), word(y)};
  graphics(FLOOD_FILL, block);
}

void draw_text(const char* text, int16_t x, int16_t y, int16_t length) {
  const FarAddress attributes = block_addresses().text;
  int16_t length_word = -1;
  // Replaces length_word: any negative length becomes -1, and a longer one than the buffer holds
  // is cut, so 300 is sent as 255 to leave room for the zero byte.
  const FarAddress characters = binding::load_text(text, length, length_word);
  std::array<uint16_t, 7> block{
      attributes.offset, attributes.segment, characters.offset, characters.segment, word(x),
      word(y),           word(length_word)};
  graphics(DRAW_TEXT, block);
}

void set_clip_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  std::array<uint16_t, 5> block{1, word(x0), word(y0), word(x1), word(y1)};
  graphics(SET_CLIP_RECTANGLE, block);
}

void set_clipping(uint16_t flag) {
  std::array<uint16_t, 1> block{flag};
  graphics(SET_CLIPPING, block);
}

void set_palette_entry(uint16_t index, uint16_t colour) {
  std::array<uint16_t, 2> block{index, colour};
  graphics(SET_PALETTE_ENTRY, block);
}

void define_pattern(uint16_t slot, std::span<const std::byte, 8> pattern) {
  std::array<uint16_t, 5> block{slot};
  // The bytes travel as the four little-endian row words they form in the pattern table.
  for (std::size_t i = 0; i < 4; ++i) {
    // The even byte is the low half: 0x12 followed by 0x34 becomes 0x3412.
    block[1 + i] = static_cast<uint16_t>(std::to_integer<uint16_t>(pattern[2 * i]) |
                                         (std::to_integer<uint16_t>(pattern[2 * i + 1]) << 8));
  }
  graphics(DEFINE_PATTERN, block);
}

uint16_t read_pixel(int16_t x, int16_t y) {
  // The third word is only a place for the reply, the pixel's colour.
  std::array<uint16_t, 3> block{word(x), word(y), 0};
  graphics(READ_PIXEL, block);
  return block[2];
}

void overlay_image(std::span<const std::byte> buffer, int16_t x, int16_t y, uint16_t key) {
  // A const span picks the read-only mapping. An empty one is not mapped and gives a default far
  // address.
  const FarAddress image = far_address(buffer);
  std::array<uint16_t, 6> block{image.offset, image.segment, word(x), word(y), 0, key};
  graphics(OVERLAY_IMAGE, block);
}

void copy_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x, int16_t y,
                    uint16_t key) {
  std::array<uint16_t, 8> block{word(x0), word(y0), word(x1), word(y1), word(x), word(y), 0, key};
  graphics(COPY_RECTANGLE, block);
}

void save_image(std::span<std::byte> buffer, int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
  // Mapped writable because the firmware stores the pixels here. The block carries no buffer size,
  // so the caller must provide room for the whole rectangle.
  const FarAddress image = far_address(buffer);
  std::array<uint16_t, 6> block{image.offset, image.segment, word(x0),
                                word(y0),     word(x1),      word(y1)};
  graphics(SAVE_IMAGE, block);
}

void restore_image(std::span<std::byte> buffer, int16_t x, int16_t y) {
  const FarAddress image = far_address(buffer);
  // Only the position is passed, with no width or height, so the buffer should be one that
  // save_image has filled.
  std::array<uint16_t, 4> block{image.offset, image.segment, word(x), word(y)};
  graphics(RESTORE_IMAGE, block);
}

void set_screen_colour(uint16_t colour) {
  std::array<uint16_t, 1> block{colour};
  graphics(SET_SCREEN_COLOUR, block);
}

uint16_t get_screen_colour() {
  std::array<uint16_t, 1> block{0};
  graphics(GET_SCREEN_COLOUR, block);
  return block[0];
}

void draw_circle(int16_t x, int16_t y, int16_t radius) {
  // The style in the circle block decides between outline and disc, so set_circle_pen comes first.
  // The radius is passed unchecked; outline_circle and fill_disc turn away 0 and below before
  // calling.
  const FarAddress attributes = block_addresses().circle;
  std::array<uint16_t, 7> block{
      attributes.offset, attributes.segment, word(x), word(y), word(radius), 0, 0};
  graphics(DRAW_CIRCLE, block);
}

void draw_ellipse(int16_t x, int16_t y, int16_t radius_x, int16_t radius_y) {
  // Takes the line block, not the circle one, which lets outline_circle draw a patterned outline
  // with the line pen.
  const FarAddress attributes = block_addresses().line;
  // The zero word comes before the two radii here, while draw_circle puts its zeros after the
  // radius.
  std::array<uint16_t, 7> block{attributes.offset, attributes.segment, word(x), word(y), 0,
                                word(radius_x),    word(radius_y)};
  graphics(DRAW_ELLIPSE, block);
}

uint16_t read_scan_position() {
  // Takes one reading and returns at once; waiting for a given position means calling this
  // repeatedly.
  std::array<uint16_t, 1> block{0};
  graphics(READ_SCAN_POSITION, block);
  return block[0];
}

}  // namespace platform
