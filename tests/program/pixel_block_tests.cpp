// Pixel blocks against the picture file layout, which the test decodes by itself, and fat
// points drawn from a block.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "colour/pixel_block.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "platform/pens.h"
#include "program/program_fixture.h"

namespace {

// Canvas pixel (x, screen y) of a picture file's bytes: 16 header bytes, then 208 rows of 144
// bytes from the top (y 249), each 16-bit word low byte first with its leftmost pixel in the
// top four bits.
uint8_t file_pixel(std::span<const std::byte> file, int x, int y) {
  const std::size_t at =
      16 + static_cast<std::size_t>(249 - y) * 144 + static_cast<std::size_t>(x / 4) * 2;
  const unsigned word =
      std::to_integer<unsigned>(file[at]) | std::to_integer<unsigned>(file[at + 1]) << 8;
  return static_cast<uint8_t>(word >> (12 - 4 * (x % 4)) & 15);
}

std::vector<uint8_t> decode_file(std::span<const std::byte> file) {
  std::vector<uint8_t> out;
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; ++x) out.push_back(file_pixel(file, x, y));
  return out;
}

std::span<std::byte> snapshot_block() {
  return std::span<std::byte>(core::canvas.snapshot).subspan(core::SNAPSHOT_HEADER_BYTES);
}

class PixelBlockTest : public ProgramTest {
 protected:
  // Stripes one pixel wide in every colour, crossed by rows of others, so each of a word's
  // four places and every row shows a pixel its neighbours do not share; then the snapshot
  // a Keep would write.
  void keep_striped_picture() {
    start_program();
    call([] {
      for (int16_t x = 0; x <= 287; ++x)
        platform::fill_box(x, 42, x, 249, static_cast<uint16_t>(x % 16));
      for (int16_t y = 43; y <= 249; y += 5)
        platform::fill_box(0, y, 287, y, static_cast<uint16_t>(15 - y % 7));
      core::save_canvas();
    });
  }
};

TEST_F(PixelBlockTest, GetReadsEveryPixelOfTheSnapshotAsThePictureFileHoldsIt) {
  keep_striped_picture();
  const std::vector<uint8_t> file = decode_file(core::canvas.snapshot);
  ASSERT_EQ(file, canvas_pixels()) << "the test's own decoding disagrees with the screen";
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; ++x)
      ASSERT_EQ(colour::get_block_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y - 42),
                                        std::span<const std::byte>(snapshot_block()), 288, 208),
                file_pixel(core::canvas.snapshot, x, y))
          << x << "," << y;
}

TEST_F(PixelBlockTest, SetChangesOnePixelOfTheFileAndTheRestoredCanvasShowsIt) {
  keep_striped_picture();
  std::vector<uint8_t> want = decode_file(core::canvas.snapshot);
  struct Edit {
    int x, y;
    uint8_t value;
  };
  // Each place within a word, the four corners, and a pixel written twice.
  const std::array<Edit, 9> edits{{{100, 150, 3},
                                   {101, 150, 12},
                                   {102, 150, 0},
                                   {103, 150, 15},
                                   {0, 42, 9},
                                   {287, 42, 1},
                                   {0, 249, 6},
                                   {287, 249, 10},
                                   {100, 150, 7}}};
  for (const Edit& e : edits) {
    colour::set_block_pixel(static_cast<int16_t>(e.x), static_cast<int16_t>(e.y - 42), e.value,
                            snapshot_block(), 288, 208);
    want[static_cast<std::size_t>((e.y - 42) * 288 + e.x)] = e.value;
  }
  EXPECT_EQ(decode_file(core::canvas.snapshot), want);

  call([] { core::restore_canvas(); });
  EXPECT_EQ(canvas_pixels(), want);
}

TEST(PixelBlock, APatternHeldAsWordsFollowsTheSameRule) {
  // Word 0 is the top row; the leftmost pixel of each word is its top four bits.
  core::Pattern p{0x1234, 0x5678, 0x9ABC, 0xDEF0};
  EXPECT_EQ(colour::get_block_pixel(0, 3, p, 4, 4), 0x1);
  EXPECT_EQ(colour::get_block_pixel(3, 3, p, 4, 4), 0x4);
  EXPECT_EQ(colour::get_block_pixel(1, 2, p, 4, 4), 0x6);
  EXPECT_EQ(colour::get_block_pixel(0, 0, p, 4, 4), 0xD);
  EXPECT_EQ(colour::get_block_pixel(3, 0, p, 4, 4), 0x0);

  colour::set_block_pixel(2, 1, 0xF, p, 4, 4);
  colour::set_block_pixel(0, 0, 0x3, p, 4, 4);
  EXPECT_EQ(p, (core::Pattern{0x1234, 0x5678, 0x9AFC, 0x3EF0}));
}

TEST(PixelBlock, PixelsOutsideTheBlockReadZeroAndAreNeverWritten) {
  core::Pattern p{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
  const core::Pattern before = p;
  for (const auto& [x, y] : {Pixel{4, 0}, Pixel{-1, 0}, Pixel{0, 4}, Pixel{0, -1}}) {
    EXPECT_EQ(colour::get_block_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y), p, 4, 4),
              0);
    colour::set_block_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y), 0, p, 4, 4);
  }
  // A block said to be larger than the memory given: its far rows lie past the end.
  std::array<std::byte, 4> two_words{};
  colour::set_block_pixel(0, 0, 5, two_words, 4, 2);  // the bottom row is the second word
  EXPECT_EQ(two_words[3], std::byte{0x50});
  two_words = {};
  colour::set_block_pixel(0, 0, 5, two_words, 4, 3);  // it would be a third word
  EXPECT_EQ(two_words, (std::array<std::byte, 4>{}));
  two_words[3] = std::byte{0x50};
  EXPECT_EQ(colour::get_block_pixel(0, 1, two_words, 4, 3), 5);
  EXPECT_EQ(colour::get_block_pixel(0, 0, two_words, 4, 3), 0);
  EXPECT_EQ(p, before);
}

class FatPointsTest : public ProgramTest {};

TEST_F(FatPointsTest, EachFatPointIsASquareInItsPixelsColour) {
  start_program();
  const core::Pattern p{0x1234, 0x5678, 0x9ABC, 0xDEF1};
  call([&] { colour::draw_fat_points(0, 0, 4, 4, p, 4, 4, 166, 98, 20); });
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const uint8_t want =
          colour::get_block_pixel(static_cast<int16_t>(i), static_cast<int16_t>(j), p, 4, 4);
      const int x0 = 166 + 20 * i;
      const int y0 = 98 + 20 * j;
      EXPECT_EQ(count_pixels(x0, y0, x0 + 19, y0 + 19, want), 400) << i << "," << j;
    }
  }
  // Nothing beyond the block's squares.
  EXPECT_EQ(count_pixels(165, 97, 246, 178, 0), 82 * 82 - 80 * 80);
}

TEST_F(FatPointsTest, APartOfTheBlockStartsAtItsFirstPixel) {
  start_program();
  const core::Pattern p{0x1234, 0x5678, 0x9ABC, 0xDEF1};
  // Pixels (1..2, 2..3): 2 and 3 on the top row, 6 and 7 below them.
  call([&] { colour::draw_fat_points(1, 2, 2, 2, p, 4, 4, 10, 50, 3); });
  EXPECT_EQ(count_pixels(10, 50, 12, 52, 6), 9);
  EXPECT_EQ(count_pixels(13, 50, 15, 52, 7), 9);
  EXPECT_EQ(count_pixels(10, 53, 12, 55, 2), 9);
  EXPECT_EQ(count_pixels(13, 53, 15, 55, 3), 9);
  EXPECT_EQ(painted().size(), 36u);
}

}  // namespace
