// The typing fonts (sizes 9 and 12) and the renderer that draws a text of lines with them.
//
// Each glyph goes through the firmware's text call with a program font: the glyph is the one
// character of the text, so the style (bold passes, mono centring) is worked out here and the
// firmware only magnifies. Text is measured while it is drawn; drawing in XOR_COLOUR 0
// changes no pixel and so only measures.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace typing {

inline constexpr uint8_t FIRST_TYPING_CODE = 32;

struct TypingFont {
  const char* family_name;
  uint8_t height;
  uint8_t mono_width;
  uint8_t glyph_count;  // codes 32 .. 31 + count
  const uint8_t* width_table;
  std::span<const std::byte> glyph_data;  // program font layout: width, height, rows
};

inline constexpr std::size_t GLYPH_COUNT = 91;
inline constexpr std::size_t GLYPH_DATA_9_BYTES = 2 + GLYPH_COUNT * 9;    // 821
inline constexpr std::size_t GLYPH_DATA_12_BYTES = 2 + GLYPH_COUNT * 12;  // 1,094

// Widths in pixels before magnification, for codes 32 upwards, sixteen codes a line.
// clang-format off
inline constexpr std::array<uint8_t, GLYPH_COUNT> WIDTHS_9{
    4, 1, 3, 5, 5, 7, 5, 2, 3, 3, 5, 5, 2, 5, 5, 5,
    5, 2, 5, 5, 6, 5, 5, 5, 5, 5, 1, 2, 4, 5, 4, 5,
    7, 5, 5, 5, 5, 5, 5, 5, 5, 1, 5, 5, 4, 7, 5, 5,
    5, 5, 5, 5, 5, 5, 5, 7, 5, 5, 5, 2, 4, 2, 5, 5,
    5, 4, 4, 4, 4, 4, 4, 4, 4, 2, 3, 4, 2, 7, 4, 4,
    4, 4, 4, 4, 3, 4, 5, 7, 5, 4, 4,
};
inline constexpr std::array<uint8_t, GLYPH_COUNT> WIDTHS_12{
    4, 1, 3, 6, 5, 7, 8, 2, 3, 3, 6, 5, 2, 5, 2, 5,
    6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 1, 2, 5, 5, 5, 6,
    8, 7, 6, 6, 6, 5, 5, 6, 6, 1, 6, 6, 5, 7, 6, 6,
    6, 6, 6, 6, 7, 6, 6, 7, 5, 5, 5, 2, 5, 2, 7, 6,
    5, 5, 5, 5, 5, 5, 4, 5, 5, 2, 3, 5, 2, 7, 5, 5,
    5, 5, 5, 5, 4, 5, 5, 7, 5, 5, 5,
};
// clang-format on
extern const std::array<std::byte, GLYPH_DATA_9_BYTES> GLYPH_DATA_9;
extern const std::array<std::byte, GLYPH_DATA_12_BYTES> GLYPH_DATA_12;

// Index 0 is size 9, index 1 size 12.
extern const std::array<TypingFont, 2> TYPING_FONTS;

// Fonts whose glyph 0 draw_font_glyph draws; entry 0 is the palette warning glyph.
extern const std::array<std::span<const std::byte>, 2> SPECIAL_FONTS;

struct TypingStyle {
  uint8_t bold_passes = 1;
  uint8_t scale_x = 1;
  uint8_t scale_y = 1;
  uint8_t letter_padding = 1;
  uint8_t line_leading = 4;
  uint8_t mono_spacing = 0;
};
extern TypingStyle& typing_style;  // a part of typing::typing_record

// The values of the selected TypingFont. Until one is selected no code has a glyph.
struct CurrentFont {
  uint8_t height = 0;
  uint8_t mono_width = 0;
  uint8_t last_code = FIRST_TYPING_CODE - 1;
  const uint8_t* width_table = nullptr;
  std::span<const std::byte> glyph_data{};
};

struct RendererState {
  CurrentFont current_font{};
  int16_t caret_x = 0;
  int16_t caret_y = 0;
  int16_t text_right = 0;
  int16_t last_line_y = 0;
};
extern RendererState& renderer;  // a part of typing::typing_record

void select_typing_font(uint8_t index);
// Screen pixels the caret moves for the code; 0 for a code the font has no glyph for.
int16_t typing_advance(uint8_t code);
void begin_typing_glyphs(uint16_t colour);
void draw_typing_glyph(uint8_t code);
void draw_typing_text(int16_t x, int16_t y, const char* text, uint16_t colour);
void draw_typing_char(uint8_t code, uint16_t colour);
void draw_font_glyph(int16_t x, int16_t y, uint8_t font_number, uint16_t colour);

}  // namespace typing
