// Rubber: the canvas rubbed back to its empty colour under the brush, with a flash that shows where
// it rubs.
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/input.h"
#include "core/pointer.h"
#include "paint/brush.h"
#include "paint/line_rubber.h"
#include "platform/firmware.h"

namespace paint {

namespace {

constexpr uint16_t FLASH_COLOUR = platform::XOR_COLOUR(7);
constexpr uint16_t RUBBED_COLOUR = 0;  // the colour of an empty canvas
constexpr std::size_t FILL_COLOUR_WORD = 2;

}  // namespace

void rubber_press() {
  // Set once; each pass only swaps the colour word between the flash and the rub.
  platform::set_fill_attributes(1, 0, FLASH_COLOUR, 0, 0);
  uint16_t& fill_colour = platform::firmware_state.blocks.fill[FILL_COLOUR_WORD];
  do {
    core::poll_input();
    const int16_t x = core::input.canvas_x;
    const int16_t y = core::input.canvas_y;
    const int16_t hx = brush.rubber_half_x;
    const int16_t hy = brush.rubber_half_y;
    const auto left = static_cast<int16_t>(x - hx);
    const auto right = static_cast<int16_t>(x + hx);
    const auto bottom = static_cast<int16_t>(y - hy);
    const auto top = static_cast<int16_t>(y + hy);
    const std::array<platform::Point, 4> square{{
        {left, bottom},
        {left, top},
        {right, top},
        {right, bottom},
    }};

    fill_colour = FLASH_COLOUR;
    core::wait_for_scan();
    platform::fill_polygon(square);  // shows inverted until the next scan
    core::wait_for_scan();
    fill_colour = RUBBED_COLOUR;
    platform::fill_polygon(square);
  } while (core::input.press_button);
}

}  // namespace paint
