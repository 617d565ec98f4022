// Daubster's icon: a canvas with blobs of paint and a brush, drawn with the stand-in machine's
// graphics, as RGBA pixels at any size. The installed icons and the window's icon are both
// these pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace icon {

// The sizes installed for a desktop, and the one the window hands to the window system.
inline constexpr int INSTALLED_SIZES[] = {48, 128, 256};
inline constexpr int WINDOW_SIZE = 128;

// size x size pixels, top row first, four bytes each (red, green, blue, alpha; not
// premultiplied).
std::vector<uint8_t> icon_rgba(int size);

}  // namespace icon
