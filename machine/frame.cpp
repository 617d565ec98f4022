// Frames for the display: video memory (bottom line first) and the palette turned into the
// top-row-first ARGB picture a host shows.
#include "machine/frame_presenter.h"

namespace machine {

const std::array<uint32_t, 16> HARDWARE_COLOURS = {
    0xFF000000,  // black
    0xFF0000AA,  // blue
    0xFF00AA00,  // green
    0xFF00AAAA,  // cyan
    0xFFAA0000,  // red
    0xFFAA00AA,  // magenta
    0xFFAA5500,  // brown
    0xFFAAAAAA,  // light grey
    0xFF555555,  // dark grey
    0xFF5555FF,  // light blue
    0xFF55FF55,  // light green
    0xFF55FFFF,  // light cyan
    0xFFFF5555,  // light red
    0xFFFF55FF,  // light magenta
    0xFFFFFF55,  // yellow
    0xFFFFFFFF,  // white
};

void convert_frame(const Graphics& graphics, std::span<uint32_t> argb) {
  constexpr std::size_t pixels = static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;
  if (argb.size() < pixels) return;
  // Video indices are kept below 16, but the table has room for any byte so a stray value
  // cannot read past it.
  std::array<uint32_t, 256> shown{};
  for (std::size_t i = 0; i < 16; ++i) shown[i] = HARDWARE_COLOURS[graphics.palette()[i] & 0x0F];
  const auto video = graphics.video();
  for (int row = 0; row < SCREEN_HEIGHT; ++row) {
    const uint8_t* line =
        video.data() + static_cast<std::size_t>(SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH;
    uint32_t* out = argb.data() + static_cast<std::size_t>(row) * SCREEN_WIDTH;
    for (int x = 0; x < SCREEN_WIDTH; ++x) out[x] = shown[line[x]];
  }
}

void convert_frame_part(const Graphics& graphics, std::span<uint32_t> argb, FrameRect part) {
  constexpr std::size_t pixels = static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT;
  if (argb.size() < pixels || part.x < 0 || part.y < 0 || part.width <= 0 || part.height <= 0 ||
      part.x + part.width > SCREEN_WIDTH || part.y + part.height > SCREEN_HEIGHT)
    return;
  std::array<uint32_t, 256> shown{};
  for (std::size_t i = 0; i < 16; ++i) shown[i] = HARDWARE_COLOURS[graphics.palette()[i] & 0x0F];
  const auto video = graphics.video();
  for (int row = part.y; row < part.y + part.height; ++row) {
    const uint8_t* line =
        video.data() + static_cast<std::size_t>(SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH;
    uint32_t* out = argb.data() + static_cast<std::size_t>(row) * SCREEN_WIDTH;
    for (int x = part.x; x < part.x + part.width; ++x) out[x] = shown[line[x]];
  }
}

}  // namespace machine
