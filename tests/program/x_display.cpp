// A virtual X display for the window tests, and the window read back from it (an xwd dump parsed
// into pixels).
#include "x_display.h"

namespace test_support {

namespace {

uint32_t big_endian_word(const std::string& data, std::size_t at) {
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i)
    v = v << 8 | static_cast<uint8_t>(data[at + static_cast<std::size_t>(i)]);
  return v;
}

// Counts the zero bits below the mask's lowest set bit: 0xFF00 gives 8. A mask of 0 gives 0;
// without the test for it the loop would never end.
int mask_shift(uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

std::optional<WindowShot> parse_xwd(const std::string& data) {
  // The fields read below reach word 19, so they end at byte 80, inside these 100 bytes.
  if (data.size() < 100) return std::nullopt;
  auto field = [&](int n) { return big_endian_word(data, static_cast<std::size_t>(n) * 4); };
  const uint32_t header_size = field(0), width = field(4), height = field(5);
  const uint32_t byte_order = field(7), bits_per_pixel = field(11), bytes_per_line = field(12);
  const uint32_t red_mask = field(14), green_mask = field(15), blue_mask = field(16);
  const uint32_t colours = field(19);
  if (bits_per_pixel != 32 || width == 0 || height == 0) return std::nullopt;
  // The pixels follow the header and the colour map, whose entries take 12 bytes each: a header of
  // 100 and 256 colours put them at 100 + 3072 = 3172.
  const std::size_t pixels_at = header_size + colours * 12;
  if (data.size() < pixels_at + static_cast<std::size_t>(bytes_per_line) * height)
    return std::nullopt;
  WindowShot shot;
  shot.width = static_cast<int>(width);
  shot.height = static_cast<int>(height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      // Rows are stepped by bytes_per_line, not width * 4, since a row may end in padding.
      const std::size_t at = pixels_at + static_cast<std::size_t>(y) * bytes_per_line + x * 4;
      uint32_t p = 0;
      for (int i = 0; i < 4; ++i) {
        const uint32_t byte = static_cast<uint8_t>(data[at + static_cast<std::size_t>(i)]);
        // Byte order 0 puts the lowest byte first: 33 22 11 00 in hex becomes 0x00112233.
        p |= byte_order == 0 ? byte << (8 * i) : byte << (8 * (3 - i));
      }
      auto channel = [p](uint32_t mask) { return ((p & mask) >> mask_shift(mask)) & 0xFF; };
      shot.rgb.push_back(channel(red_mask) << 16 | channel(green_mask) << 8 | channel(blue_mask));
    }
  }
  return shot;
}

}  // namespace test_support
