// The typing fonts: choosing a font, the width of each code, and drawing its glyphs one at a time
// through the firmware's text call.
#include "typing/fonts.h"

#include <algorithm>

#include "core/keys.h"
#include "core/palette.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace typing {

namespace {

// Keeps the shared renderer's font and caret in step with what is drawn. A font must be selected
// first, since measuring and drawing read its copied values together with typing_style. Text and
// single characters both set up the firmware, draw glyph by glyph from the caret, then turn
// clipping off. The caret, text_right and last_line_y left behind are what the tool uses for hit
// tests and rubbing out.
constexpr char FAMILY_NAME[] = "Brindleton";

int16_t add(int16_t a, int v) {
  return static_cast<int16_t>(a + v);
}

// The width-table entry of a code the current font has a glyph for.
uint8_t table_width(uint8_t code) {
  return renderer.current_font.width_table[code - FIRST_TYPING_CODE];
}

// Must hold before table_width is called: it keeps the index within the table, and before a font
// is selected it rejects every code, so the null table is not read.
bool has_glyph(uint8_t code) {
  return code >= FIRST_TYPING_CODE && code <= renderer.current_font.last_code;
}

}  // namespace

constinit const std::array<TypingFont, 2> TYPING_FONTS{{
    {FAMILY_NAME, 9, 7, GLYPH_COUNT, WIDTHS_9.data(), GLYPH_DATA_9},
    {FAMILY_NAME, 12, 8, GLYPH_COUNT, WIDTHS_12.data(), GLYPH_DATA_12},
}};

// Entry 1 is never drawn; it holds the warning font too so that every entry is a font.
constinit const std::array<std::span<const std::byte>, 2> SPECIAL_FONTS{
    core::WARNING_GLYPH,
    core::WARNING_GLYPH,
};

void select_typing_font(uint8_t index) {
  const TypingFont& f = TYPING_FONTS[std::min<std::size_t>(index, TYPING_FONTS.size() - 1)];
  // With 91 glyphs the last code is 32 - 1 + 91 = 122, 'z'.
  renderer.current_font = CurrentFont{f.height, f.mono_width,
                                      static_cast<uint8_t>(FIRST_TYPING_CODE - 1 + f.glyph_count),
                                      f.width_table, f.glyph_data};
}

int16_t typing_advance(uint8_t code) {
  if (!has_glyph(code)) return 0;
  const TypingStyle& s = typing_style;
  const int w = s.mono_spacing != 0 ? renderer.current_font.mono_width : table_width(code);
  // A 5-pixel letter with padding 1 moves 6 pixels plain; bold and wide it moves (1 + 2 + 5 - 1) *
  // 2 = 14.
  return static_cast<int16_t>((s.letter_padding + s.bold_passes + w - 1) * s.scale_x);
}

void begin_typing_glyphs(uint16_t colour) {
  platform::set_text_font(renderer.current_font.glyph_data);
  platform::set_text_attributes(0, typing_style.scale_y, typing_style.scale_x, colour,
                                platform::PROGRAM_FONT);
  platform::clip_on();
}

void draw_typing_glyph(uint8_t code) {
  if (!has_glyph(code)) return;
  const TypingStyle& s = typing_style;
  RendererState& r = renderer;
  int16_t x = r.caret_x;
  // Centres the glyph in its mono cell: a 2-pixel 'i' in a 7-pixel cell starts (7 - 2) / 2 = 2
  // pixels in.
  if (s.mono_spacing != 0)
    x = add(x, (r.current_font.mono_width - table_width(code)) * s.scale_x / 2);
  // The one-character text: the glyph's index in the font.
  const char glyph = static_cast<char>(code - FIRST_TYPING_CODE);
  for (uint8_t pass = 0; pass < s.bold_passes; ++pass) {
    // The length is passed because glyph index 0 would otherwise read as an end of string.
    if (code != ' ') platform::draw_text(&glyph, x, r.caret_y, 1);
    x = add(x, s.scale_x);
  }
  // Steps from the old caret, not from x, so centring and bold passes don't add up along the line.
  r.caret_x = add(r.caret_x, typing_advance(code));
}

void draw_typing_text(int16_t x, int16_t y, const char* text, uint16_t colour) {
  RendererState& r = renderer;
  r.caret_x = x;
  r.caret_y = y;
  r.text_right = 0;
  begin_typing_glyphs(colour);
  for (const char* p = text; *p != '\0'; ++p) {
    const auto code = static_cast<uint8_t>(*p);
    if (code == core::KEY_ENTER) {
      // Taken before the caret returns, so the widest line counts, not just the last.
      r.text_right = std::max(r.text_right, r.caret_x);
      r.caret_x = x;
      // y grows upwards: size 12 with leading 4, drawn tall, goes down 32.
      r.caret_y = add(r.caret_y,
                      -(r.current_font.height + typing_style.line_leading) * typing_style.scale_y);
    } else {
      draw_typing_glyph(code);
    }
  }
  r.text_right = std::max(r.text_right, r.caret_x);
  r.last_line_y = r.caret_y;
  platform::clip_off();
}

// Leaves text_right alone; typing_key widens it itself.
void draw_typing_char(uint8_t code, uint16_t colour) {
  begin_typing_glyphs(colour);
  draw_typing_glyph(code);
  platform::clip_off();
}

void draw_font_glyph(int16_t x, int16_t y, uint8_t font_number, uint16_t colour) {
  platform::set_text_font(SPECIAL_FONTS[std::min<std::size_t>(font_number, 1)]);
  platform::set_text_attributes(0, 1, 1, colour, platform::PROGRAM_FONT);
  const char glyph = 0;
  platform::draw_text(&glyph, x, y, 1);
}

}  // namespace typing
