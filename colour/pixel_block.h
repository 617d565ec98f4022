// Pixel blocks and fat points: single pixels of a 4-bit image read and written in place, and
// pixels drawn magnified as filled squares. Zoom and the pattern editor share them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace colour {

// A PixelBlock of W x H pixels (W a multiple of 4), each a palette index 0..15: H rows of
// W / 4 16-bit words, the top row first, the leftmost of a word's four pixels in bits 15..12.
// Pixel (x, y) counts x from the left and y from the bottom row, so it lies in word
// (H - 1 - y) * (W / 4) + x / 4 at bit (3 - x % 4) * 4.
//
// A block is held either as words (a pattern) or as the bytes of an image buffer, where each
// word is stored low byte first. A pixel outside the block (or past the memory given) reads 0
// and is never written.
uint8_t get_block_pixel(int16_t x, int16_t y, std::span<const uint16_t> block, int16_t w,
                        int16_t h);
uint8_t get_block_pixel(int16_t x, int16_t y, std::span<const std::byte> block, int16_t w,
                        int16_t h);
void set_block_pixel(int16_t x, int16_t y, uint8_t value, std::span<uint16_t> block, int16_t w,
                     int16_t h);
void set_block_pixel(int16_t x, int16_t y, uint8_t value, std::span<std::byte> block, int16_t w,
                     int16_t h);

// Fat point (i, j): the filled square of side size whose lower-left corner is
// (x0 + size * i, y0 + size * j).
void draw_fat_point(int16_t i, int16_t j, uint16_t colour, int16_t x0, int16_t y0, uint8_t size);

// Pixels (bx .. bx + w - 1, by .. by + h - 1) of a block as w x h fat points from (x0, y0),
// column by column, each column from the bottom up.
void draw_fat_points(int16_t bx, int16_t by, int16_t w, int16_t h, std::span<const uint16_t> block,
                     int16_t block_w, int16_t block_h, int16_t x0, int16_t y0, uint8_t size);
void draw_fat_points(int16_t bx, int16_t by, int16_t w, int16_t h, std::span<const std::byte> block,
                     int16_t block_w, int16_t block_h, int16_t x0, int16_t y0, uint8_t size);

}  // namespace colour
