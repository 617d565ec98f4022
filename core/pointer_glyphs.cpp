// The pointer's glyphs as text art, made into the font the firmware draws them from.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/text_art.h"
#include "core/pointer.h"

namespace core {

namespace {

constexpr std::size_t GLYPH_WIDTH = 8;
constexpr std::size_t GLYPH_HEIGHT = 9;
constexpr std::size_t GLYPH_COUNT = 5;

// Top row first. The cell's lower-left corner stands on the point drawn at, so the arrow
// drawn nine pixels below the pointer has its tip just under it.
constexpr std::array<std::string_view, GLYPH_COUNT * GLYPH_HEIGHT> GLYPH_ART{
    // 0: blank, never drawn
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    "........",
    // 1: arrow
    "#.......",
    "##......",
    "###.....",
    "####....",
    "#####...",
    "###.....",
    "#.#.....",
    "...#....",
    "...#....",
    // 2: paint drip (Fill)
    "..###...",
    "..###...",
    "..###...",
    "..###...",
    "..###...",
    "...#....",
    "...#....",
    "........",
    "...#....",
    // 3: text bar (Typing)
    "..###...",
    "...#....",
    "...#....",
    "...#....",
    "...#....",
    "...#....",
    "...#....",
    "...#....",
    "..###...",
    // 4: beetle (over the blanked palette rows)
    ".#....#.",
    "##....##",
    ".######.",
    "#..##..#",
    "#..##..#",
    ".######.",
    "..#..#..",
    "##.##.##",
    ".#.##.#.",
};

constexpr std::array<std::byte, 2 + GLYPH_COUNT * GLYPH_HEIGHT> build_pointer_font() {
  std::array<std::byte, 2 + GLYPH_COUNT * GLYPH_HEIGHT> font{};
  font[0] = std::byte{GLYPH_WIDTH};
  font[1] = std::byte{GLYPH_HEIGHT};
  for (std::size_t i = 0; i < GLYPH_ART.size(); ++i) {
    font[2 + i] = std::byte{common::art_row<uint8_t>(GLYPH_ART[i])};
  }
  return font;
}

}  // namespace

constinit const std::array<std::byte, 47> POINTER_GLYPHS = build_pointer_font();

}  // namespace core
