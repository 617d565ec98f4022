// Pixel blocks and fat points: single pixels of a 4-bit saved image read and written in place, and
// pixels drawn magnified as filled squares, for Zoom and the pattern editor.
#include "colour/pixel_block.h"

#include "platform/pens.h"

namespace colour {

namespace {

// The word holding pixel (x, y) and the shift of its four bits, or false when the pixel lies
// outside the block.
bool locate(int16_t x, int16_t y, int16_t w, int16_t h, std::size_t& word, unsigned& shift) {
  // Rejecting negative coordinates first matters for the arithmetic below, because x % 4 of a
  // negative x would be negative and give a shift past the word.
  if (x < 0 || y < 0 || x >= w || y >= h) return false;
  // In a 4 x 4 block each row is one word, so pixel (1, 0) lies in word (4 - 1 - 0) * 1 + 0 = 3,
  // the bottom row, with shift (3 - 1) * 4 = 8, bits 11..8.
  word = static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w / 4) +
         static_cast<std::size_t>(x / 4);
  shift = static_cast<unsigned>(3 - x % 4) * 4;
  return true;
}

// Word access for the two ways a block is held.
uint16_t read_word(std::span<const uint16_t> block, std::size_t n) {
  return block[n];
}
uint16_t read_word(std::span<const std::byte> block, std::size_t n) {
  // The word is built by shifts, not by casting the pointer, so neither the alignment of the
  // buffer nor the byte order of the machine matters. Bytes 0x34, 0x12 read as 0x1234.
  return static_cast<uint16_t>(std::to_integer<unsigned>(block[2 * n]) |
                               std::to_integer<unsigned>(block[2 * n + 1]) << 8);
}
void write_word(std::span<uint16_t> block, std::size_t n, uint16_t value) {
  block[n] = value;
}
void write_word(std::span<std::byte> block, std::size_t n, uint16_t value) {
  block[2 * n] = std::byte(static_cast<uint8_t>(value));
  block[2 * n + 1] = std::byte(static_cast<uint8_t>(value >> 8));
}
template <class T>
std::size_t word_count(std::span<T> block) {
  // For a byte span of odd length the last byte is not counted, so the access to byte 2 * n + 1
  // stays within the span.
  return block.size_bytes() / 2;
}

template <class Block>
uint8_t get_pixel(int16_t x, int16_t y, Block block, int16_t w, int16_t h) {
  std::size_t word = 0;
  unsigned shift = 0;
  // locate checks against the stated w and h, the second test against the memory really given,
  // which may be shorter. word is only meaningful once locate has returned true, so the order of
  // the two tests counts.
  if (!locate(x, y, w, h, word, shift) || word >= word_count(block)) return 0;
  return static_cast<uint8_t>(read_word(block, word) >> shift & 0x0F);
}

template <class Block>
void set_pixel(int16_t x, int16_t y, uint8_t value, Block block, int16_t w, int16_t h) {
  std::size_t word = 0;
  unsigned shift = 0;
  if (!locate(x, y, w, h, word, shift) || word >= word_count(block)) return;
  const auto old = static_cast<unsigned>(read_word(block, word));
  const unsigned mask = 0x0Fu << shift;
  // Only the pixel's own four bits change. With old 0xEAEA, shift 8 and value 3 the word becomes
  // 0xE3EA. Masking value keeps a number above 15 from spilling into the pixel on the left.
  write_word(block, word, static_cast<uint16_t>((old & ~mask) | (value & 0x0Fu) << shift));
}

template <class Block>
void draw_points(int16_t bx, int16_t by, int16_t w, int16_t h, Block block, int16_t block_w,
                 int16_t block_h, int16_t x0, int16_t y0, uint8_t size) {
  for (int16_t i = 0; i < w; ++i) {
    for (int16_t j = 0; j < h; ++j) {
      // The offset (bx, by) applies to the block alone; the fat points are numbered from 0 at (x0,
      // y0). A pixel outside the block comes back as 0 and is still drawn, in colour 0.
      const uint8_t c = get_pixel(static_cast<int16_t>(bx + i), static_cast<int16_t>(by + j), block,
                                  block_w, block_h);
      draw_fat_point(i, j, c, x0, y0, size);
    }
  }
}

}  // namespace

uint8_t get_block_pixel(int16_t x, int16_t y, std::span<const uint16_t> block, int16_t w,
                        int16_t h) {
  return get_pixel(x, y, block, w, h);
}
uint8_t get_block_pixel(int16_t x, int16_t y, std::span<const std::byte> block, int16_t w,
                        int16_t h) {
  return get_pixel(x, y, block, w, h);
}
void set_block_pixel(int16_t x, int16_t y, uint8_t value, std::span<uint16_t> block, int16_t w,
                     int16_t h) {
  set_pixel(x, y, value, block, w, h);
}
void set_block_pixel(int16_t x, int16_t y, uint8_t value, std::span<std::byte> block, int16_t w,
                     int16_t h) {
  set_pixel(x, y, value, block, w, h);
}

void draw_fat_point(int16_t i, int16_t j, uint16_t colour, int16_t x0, int16_t y0, uint8_t size) {
  const auto left = static_cast<int16_t>(x0 + size * i);
  const auto bottom = static_cast<int16_t>(y0 + size * j);
  // The far corner is size - 1 away so that neighbours touch without overlapping: with x0 = 166
  // and size 20, fat point 0 spans 166..185 and fat point 1 spans 186..205.
  platform::fill_box(left, bottom, static_cast<int16_t>(left + size - 1),
                     static_cast<int16_t>(bottom + size - 1), colour);
}

void draw_fat_points(int16_t bx, int16_t by, int16_t w, int16_t h, std::span<const uint16_t> block,
                     int16_t block_w, int16_t block_h, int16_t x0, int16_t y0, uint8_t size) {
  draw_points(bx, by, w, h, block, block_w, block_h, x0, y0, size);
}
void draw_fat_points(int16_t bx, int16_t by, int16_t w, int16_t h, std::span<const std::byte> block,
                     int16_t block_w, int16_t block_h, int16_t x0, int16_t y0, uint8_t size) {
  draw_points(bx, by, w, h, block, block_w, block_h, x0, y0, size);
}

}  // namespace colour
