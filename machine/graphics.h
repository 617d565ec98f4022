// The graphics device: 320 x 250 palette indices, 16 palette entries, clipping, patterns.
//
// Video memory holds one palette index per pixel, y = 0 at the bottom. Every primitive clips
// to the screen, and to the clip rectangle while clipping is on; nothing writes outside video
// memory or reads outside a buffer it was handed. Colour words 0..15 draw a palette index;
// 256 + c draws in exclusive-or with c, each pixel of one shape exactly once, so a shape drawn
// twice leaves the screen as it was. Patterns are 4 x 4 indices aligned to the screen
// (x mod 4, y mod 4): column x mod 4 from the left, and rows counted down from the top line
// (y = 249 shows row 0, the top row), so a pattern reads upright wherever it is filled. This class
// knows nothing of far addresses: the firmware dispatch decodes parameter blocks and calls these
// typed operations.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/firmware_functions.h"
#include "machine/host.h"

namespace machine {

struct Point {
  int16_t x = 0;
  int16_t y = 0;
};

// How a primitive paints: a solid colour word (index or exclusive-or) or a pattern slot.
struct Paint {
  enum class Kind : uint8_t { Solid, Pattern };
  Kind kind = Kind::Solid;
  uint16_t colour = 0;  // Solid: 0..15, or 256..271 exclusive-or
  uint8_t slot = 0;     // Pattern: the slot number
};

// How text is drawn. Selector 1 is the built-in character set and needs no bytes: 8 x 10 cells,
// the glyph's 8 rows in the middle 8 (one clear row above and below). Selector 2 is a font in
// program memory: a width byte, a height byte, then each glyph's rows top row first, one byte a
// row (leftmost pixel in bit 7) when the width is at most 8, else one little-endian word
// (leftmost pixel in bit 15); a byte k of the text draws glyph k.
struct TextStyle {
  uint16_t colour = 0;
  uint16_t scale_x = 1;
  uint16_t scale_y = 1;
  uint16_t font_selector = BUILT_IN_FONT;  // or PROGRAM_FONT
  std::span<const std::byte> font{};       // PROGRAM_FONT: the font bytes
};

inline constexpr std::size_t IMAGE_HEADER_BYTES = 16;
inline constexpr std::size_t PATTERN_SLOTS = 16;
inline constexpr uint16_t IMAGE_TAG = 0x4D49;  // header word 0; words 1, 2 width, height

// An inclusive rectangle of screen pixels; empty when x0 > x1 or y0 > y1.
struct PixelArea {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x0 > x1 || y0 > y1; }
  bool contains(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class GraphicsPen;

class Graphics {
 public:
  Graphics();

  // --- state -----------------------------------------------------------------------------
  void open();  // clears the screen to index 0, palette to the identity, clipping off
  void close();
  void set_clip_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
  void set_clipping(bool on);
  void set_palette_entry(uint16_t index, uint16_t colour);
  // 8 bytes in the pattern table layout: four little-endian row words, top row first, the
  // leftmost pixel in bits 15..12.
  void define_pattern(uint16_t slot, std::span<const std::byte, 8> bytes);
  void set_screen_colour(uint16_t colour) { screen_colour_ = colour; }
  uint16_t screen_colour() const { return screen_colour_; }

  // --- drawing ---------------------------------------------------------------------------
  void draw_polyline(const Paint& paint, std::span<const Point> points);
  void draw_marker(uint16_t colour, Point at);  // one dot
  void fill_polygon(const Paint& paint, std::span<const Point> points);
  void flood_fill(const Paint& paint, Point seed);
  void draw_circle(const Paint& paint, bool disc, Point centre, int16_t radius);
  void draw_ellipse(const Paint& paint, Point centre, int16_t radius_x, int16_t radius_y);
  void draw_text(const TextStyle& style, std::span<const uint8_t> text, Point at);
  uint16_t read_pixel(int16_t x, int16_t y) const;  // 0 outside the screen

  // --- images ----------------------------------------------------------------------------
  // Image buffer: IMAGE_HEADER_BYTES of our own header, then rows top first of width/4
  // little-endian words, the leftmost pixel in bits 15..12. Width is rounded up to a
  // multiple of 4. Returns false (and writes nothing) when the buffer is too small.
  bool save_image(std::span<std::byte> buffer, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
  // Exchanges the buffer's image with the screen rectangle at (x, y), its lower-left corner.
  void restore_image(std::span<std::byte> buffer, int16_t x, int16_t y);
  // Puts the image over the screen, leaving the screen under pixels of index key unchanged.
  void overlay_image(std::span<const std::byte> buffer, int16_t x, int16_t y, uint16_t key);
  // key 99 copies every pixel; otherwise source pixels of index key are left out.
  void copy_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x, int16_t y,
                      uint16_t key);
  static std::size_t image_bytes(int width, int height);

  // --- for the machine and tests ----------------------------------------------------------
  // Video memory, row 0 = screen line y 0 (the bottom), SCREEN_WIDTH bytes a row.
  std::span<const uint8_t> video() const { return video_; }
  // Counts as writing every line: the caller may change any pixel through the span.
  std::span<uint8_t> video() {
    note_written(0, SCREEN_HEIGHT - 1);
    return video_;
  }
  // The screen lines any call may have written since forget_written_lines(), so the display
  // compares only those with the frame it showed: first > last when none.
  struct LineRange {
    int first = SCREEN_HEIGHT;
    int last = -1;
    bool empty() const { return first > last; }
  };
  LineRange written_lines() const { return written_; }
  void forget_written_lines() { written_ = LineRange{}; }
  uint8_t pixel(int x, int y) const {
    return video_[static_cast<std::size_t>(y) * SCREEN_WIDTH + x];
  }
  const std::array<uint16_t, 16>& palette() const { return palette_; }
  bool clipping() const { return clipping_; }
  // Where drawing may land: the screen, narrowed to the clip rectangle while clipping is on.
  // Inline: every drawing call's pen asks for it.
  PixelArea drawable_area() const {
    if (!clipping_) return PixelArea{0, 0, SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1};
    return PixelArea{std::max<int>(0, clip_x0_), std::max<int>(0, clip_y0_),
                     std::min<int>(SCREEN_WIDTH - 1, clip_x1_),
                     std::min<int>(SCREEN_HEIGHT - 1, clip_y1_)};
  }

 private:
  friend class GraphicsPen;
  struct FillSpan {
    int y, x0, x1;
  };

  void fill_any_polygon(GraphicsPen& pen, std::span<const Point> points);
  void draw_line(GraphicsPen& pen, int x0, int y0, int x1, int y1);
  void draw_glyph_bits(GraphicsPen& pen, std::span<const uint16_t> rows, int width, int x, int y,
                       int scale_x, int scale_y);
  void find_region(int seed_x, int seed_y, const PixelArea& area);
  void note_written(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, SCREEN_HEIGHT - 1);
    if (first > last) return;
    written_.first = std::min(written_.first, first);
    written_.last = std::max(written_.last, last);
  }

  std::array<uint8_t, SCREEN_WIDTH * SCREEN_HEIGHT> video_{};
  LineRange written_{0, SCREEN_HEIGHT - 1};
  std::array<uint16_t, 16> palette_{};
  std::array<std::array<uint8_t, 16>, PATTERN_SLOTS> patterns_{};
  int16_t clip_x0_ = 0, clip_y0_ = 0, clip_x1_ = SCREEN_WIDTH - 1, clip_y1_ = SCREEN_HEIGHT - 1;
  bool clipping_ = false;
  uint16_t screen_colour_ = 0;

  // Scratch kept between calls, so drawing makes no big allocations per call.
  std::vector<uint8_t> shape_mask_;     // one byte per pixel: in the shape being drawn
  std::vector<uint32_t> shape_pixels_;  // the pixels marked in shape_mask_
  std::vector<FillSpan> fill_spans_;    // the region found by flood_fill
  std::vector<FillSpan> fill_stack_;    // flood_fill's pending seeds (x0 = x1 = seed x)
  std::vector<int64_t> crossings_;      // polygon edge crossings of one scan line
  std::vector<int> extents_;            // disc half widths by row offset
  std::vector<uint8_t> copy_scratch_;   // copy_rectangle's source, read whole first
};

}  // namespace machine
