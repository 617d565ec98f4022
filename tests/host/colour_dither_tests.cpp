// Import with diffused colours keeps a photograph's colours: over a generated photo-like image
// (smooth gradients of greens, browns and sky), each 8 x 8 block of the picture shows on
// average a colour much nearer the image's own than nearest-colour mapping gives, and the
// default import stays nearest-colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "machine/machine.h"
#include "png_files.h"
#include "temp_folder.h"

namespace {

namespace fs = std::filesystem;
using picture_png::CANVAS_HEIGHT;
using picture_png::CANVAS_WIDTH;
using picture_png::CanvasPixels;
using picture_png::Colouring;

constexpr int BLOCK = 8;

struct Rgb {
  double r = 0, g = 0, b = 0;
};

// A landscape of the canvas's own size, so every canvas pixel is one image pixel: sky above,
// grass and trees below, each a gradient with a gentle wave, no colour one of the 16.
Rgb photo(int x, int y) {
  const double wave = 12 * std::sin(x / 23.0) * std::cos(y / 17.0);
  if (y < 80) return {110 + y * 0.6 + wave, 150 + y * 0.5, 215 - y * 0.3};
  const double depth = (y - 80) / 128.0;
  const double tree = 0.5 + 0.5 * std::sin(x / 31.0 + y / 41.0);
  return {60 + 70 * depth * tree + wave, 120 + 50 * (1 - depth) - 30 * tree, 40 + 25 * depth};
}

test_png::Image photo_png() {
  test_png::Image image;
  image.width = CANVAS_WIDTH;
  image.height = CANVAS_HEIGHT;
  for (int y = 0; y < CANVAS_HEIGHT; ++y) {
    std::vector<png_byte> row;
    for (int x = 0; x < CANVAS_WIDTH; ++x) {
      const Rgb c = photo(x, y);
      for (const double v : {c.r, c.g, c.b})
        row.push_back(static_cast<png_byte>(std::lround(std::fmin(255, std::fmax(0, v)))));
    }
    image.rows.push_back(row);
  }
  return image;
}

Rgb shown(uint8_t index) {
  const uint32_t c = machine::HARDWARE_COLOURS[index];
  return {double(c >> 16 & 0xFF), double(c >> 8 & 0xFF), double(c & 0xFF)};
}

// The distance between the mean colour of each block in the image and in the picture.
std::vector<double> block_errors(const test_png::Image& image, const CanvasPixels& pixels) {
  std::vector<double> errors;
  for (int by = 0; by < CANVAS_HEIGHT / BLOCK; ++by) {
    for (int bx = 0; bx < CANVAS_WIDTH / BLOCK; ++bx) {
      Rgb want, got;
      for (int y = by * BLOCK; y < (by + 1) * BLOCK; ++y) {
        for (int x = bx * BLOCK; x < (bx + 1) * BLOCK; ++x) {
          const png_byte* p =
              &image.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x) * 3];
          want.r += p[0], want.g += p[1], want.b += p[2];
          const Rgb s = shown(
              pixels[static_cast<std::size_t>(y) * CANVAS_WIDTH + static_cast<std::size_t>(x)]);
          got.r += s.r, got.g += s.g, got.b += s.b;
        }
      }
      constexpr double n = BLOCK * BLOCK;
      errors.push_back(
          std::hypot(want.r / n - got.r / n, want.g / n - got.g / n, want.b / n - got.b / n));
    }
  }
  return errors;
}

CanvasPixels import(const fs::path& png, const fs::path& picture, Colouring colouring) {
  EXPECT_EQ(picture_png::import_picture(png, picture, colouring), std::nullopt);
  std::ifstream file(picture, std::ios::binary);
  std::vector<std::byte> bytes(picture_png::PICTURE_BYTES);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  CanvasPixels pixels;
  EXPECT_EQ(picture_png::picture_pixels(bytes, pixels), std::nullopt);
  return pixels;
}

TEST(ColourDither, EachBlockOfAPhotoKeepsItsMeanColourBetterThanNearestColours) {
  test_support::TempFolder folder;
  const test_png::Image image = photo_png();
  const fs::path png = folder.path() / "photo.png";
  ASSERT_TRUE(test_png::write(png, image));
  const CanvasPixels nearest = import(png, folder.path() / "`NEAREST", Colouring::Nearest);
  const CanvasPixels dithered = import(png, folder.path() / "`DITHER", Colouring::Dithered);
  ASSERT_EQ(nearest.size(), dithered.size());

  // The default is nearest-colour: the same picture as asking for it.
  EXPECT_EQ(import(png, folder.path() / "`DEFAULT", Colouring::Nearest), nearest);
  CanvasPixels by_default;
  ASSERT_EQ(picture_png::read_png_canvas(png, by_default), std::nullopt);
  EXPECT_EQ(by_default, nearest);

  const std::vector<double> flat = block_errors(image, nearest);
  const std::vector<double> mixed = block_errors(image, dithered);
  double flat_sum = 0, mixed_sum = 0;
  std::size_t better = 0;
  for (std::size_t i = 0; i < flat.size(); ++i) {
    flat_sum += flat[i];
    mixed_sum += mixed[i];
    if (mixed[i] < flat[i]) ++better;
  }
  const double flat_mean = flat_sum / double(flat.size());
  const double mixed_mean = mixed_sum / double(mixed.size());
  // Diffusion leaves a block a few levels off at most; nearest colours miss by tens.
  EXPECT_LT(mixed_mean * 5, flat_mean)
      << "mean block error " << mixed_mean << " dithered, " << flat_mean << " nearest";
  EXPECT_GE(better * 10, flat.size() * 9)
      << better << " of " << flat.size() << " blocks nearer with dithering";
}

}  // namespace
