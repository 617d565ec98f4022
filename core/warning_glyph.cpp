// The large exclamation mark shown over the pattern cells while only base colours may be chosen, as
// text art.
#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "common/text_art.h"
#include "core/palette.h"

namespace core {

namespace {

constexpr std::size_t WARNING_WIDTH = 15;
constexpr std::size_t WARNING_HEIGHT = 39;

// The large exclamation mark over the blanked pattern rows, top row first. Fifteen columns
// in a 16-bit row word, so bit 0 is always clear.
// clang-format off
constexpr std::string_view WARNING_ART[] = {
    "....#######....",
    "..###########..",
    ".#############.",
    ".#############.",
    "###############",
    "###############",
    "###############",
    "###############",
    "###############",
    ".#############.",
    ".#############.",
    ".#############.",
    ".#############.",
    "..###########..",
    "..###########..",
    "..###########..",
    "..###########..",
    "...#########...",
    "...#########...",
    "...#########...",
    "....#######....",
    "....#######....",
    "....#######....",
    ".....#####.....",
    ".....#####.....",
    ".....#####.....",
    "......###......",
    "......###......",
    ".......#.......",
    ".......#.......",
    "...............",
    "...............",
    "......###......",
    ".....#####.....",
    "....#######....",
    "....#######....",
    "....#######....",
    ".....#####.....",
    "......###......",
};
// clang-format on
static_assert(std::size(WARNING_ART) == WARNING_HEIGHT);

// Width byte, height byte, then one little-endian word per row.
constexpr std::array<std::byte, 2 + WARNING_HEIGHT * 2> build_warning_font() {
  std::array<std::byte, 2 + WARNING_HEIGHT * 2> font{};
  font[0] = std::byte{WARNING_WIDTH};
  font[1] = std::byte{WARNING_HEIGHT};
  for (std::size_t r = 0; r < WARNING_HEIGHT; ++r) {
    // A short row would be padded with clear pixels and go unnoticed.
    if (WARNING_ART[r].size() != WARNING_WIDTH) throw std::logic_error("warning row not 15 wide");
    const uint16_t row = common::art_row<uint16_t>(WARNING_ART[r]);
    font[2 + 2 * r] = std::byte{static_cast<uint8_t>(row & 0xFF)};
    font[3 + 2 * r] = std::byte{static_cast<uint8_t>(row >> 8)};
  }
  return font;
}

}  // namespace

constinit const std::array<std::byte, 2 + 39 * 2> WARNING_GLYPH = build_warning_font();

}  // namespace core
