// PNG snapshots read back with libpng: an indexed image whose pixel values are the palette
// indices, top line first, and whose PLTE holds the colours the palette shows.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "host/headless/png_snapshot.h"
#include "machine/machine.h"

namespace {

struct ReadBack {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  std::vector<png_color> palette;
  std::vector<std::vector<png_byte>> rows;
};

ReadBack read_png(const std::filesystem::path& path) {
  ReadBack r;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> pointers;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    r.ok = false;
    return r;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  r.width = png_get_image_width(png, info);
  r.height = png_get_image_height(png, info);
  r.bit_depth = png_get_bit_depth(png, info);
  r.colour_type = png_get_color_type(png, info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(png, info, &colours, &count) != 0) r.palette.assign(colours, colours + count);
  r.rows.assign(r.height, std::vector<png_byte>(png_get_rowbytes(png, info)));
  for (auto& row : r.rows) pointers.push_back(row.data());
  png_read_image(png, pointers.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  r.ok = true;
  return r;
}

class PngTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path); }
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("snapshot-" + std::to_string(getpid()) + ".png");
};

TEST_F(PngTest, PixelsArePaletteIndicesTopLineFirst) {
  machine::Graphics g;
  const struct {
    int x, y;
    uint8_t index;
  } pixels[] = {{0, 249, 1}, {319, 249, 2}, {0, 0, 3}, {319, 0, 15}, {100, 42, 9}};
  for (const auto& p : pixels) {
    g.video()[static_cast<std::size_t>(p.y) * machine::SCREEN_WIDTH + p.x] = p.index;
  }
  g.set_palette_entry(0, 6);   // index 0 shows brown
  g.set_palette_entry(15, 0);  // index 15 shows black
  ASSERT_TRUE(headless::write_png_snapshot(path, g));

  const ReadBack r = read_png(path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, 320u);
  EXPECT_EQ(r.height, 250u);
  EXPECT_EQ(r.bit_depth, 8);
  EXPECT_EQ(r.colour_type, PNG_COLOR_TYPE_PALETTE);
  for (const auto& p : pixels) {
    EXPECT_EQ(r.rows[static_cast<std::size_t>(249 - p.y)][static_cast<std::size_t>(p.x)], p.index)
        << p.x << "," << p.y;
  }
  EXPECT_EQ(r.rows[1][1], 0);

  ASSERT_EQ(r.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    const uint32_t argb = machine::HARDWARE_COLOURS[g.palette()[i]];
    EXPECT_EQ(r.palette[i].red, (argb >> 16) & 0xFF) << i;
    EXPECT_EQ(r.palette[i].green, (argb >> 8) & 0xFF) << i;
    EXPECT_EQ(r.palette[i].blue, argb & 0xFF) << i;
  }
  EXPECT_EQ(r.palette[0].red, (machine::HARDWARE_COLOURS[6] >> 16) & 0xFF);
  EXPECT_EQ(r.palette[15].red, 0);
  EXPECT_EQ(r.palette[15].green, 0);
  EXPECT_EQ(r.palette[15].blue, 0);
}

TEST_F(PngTest, AnUnwritablePathFailsAndLeavesNoFile) {
  machine::Graphics g;
  const std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "no-such-folder-for-snapshots" / "x.png";
  EXPECT_FALSE(headless::write_png_snapshot(missing, g));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

}  // namespace
