// The canvas on the screen and the picture file that holds it: the sizes the program, the
// hosts' picture converters and the web page (host/web/page.js, checked against these by a
// test) all take from here.
#pragma once

#include <cstddef>

namespace common {

// Inclusive corners on the 320 x 250 screen, whose y runs up from the bottom line.
inline constexpr int CANVAS_LEFT = 0;
inline constexpr int CANVAS_BOTTOM = 42;
inline constexpr int CANVAS_WIDTH = 288;
inline constexpr int CANVAS_HEIGHT = 208;
inline constexpr int CANVAS_RIGHT = CANVAS_LEFT + CANVAS_WIDTH - 1;   // 287
inline constexpr int CANVAS_TOP = CANVAS_BOTTOM + CANVAS_HEIGHT - 1;  // 249, the screen's top

// A picture file is the canvas's saved image: a 16-byte header, then rows of 4-bit pixels.
inline constexpr std::size_t PICTURE_HEADER_BYTES = 16;
inline constexpr std::size_t PICTURE_ROW_BYTES = CANVAS_WIDTH / 2;  // 72 words
inline constexpr std::size_t PICTURE_BYTES =
    PICTURE_HEADER_BYTES + CANVAS_HEIGHT * PICTURE_ROW_BYTES;
static_assert(PICTURE_BYTES == 29'968);

}  // namespace common
