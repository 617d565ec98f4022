// An independent rendering of typed text from the width tables and glyph bytes: the pixels a
// text should cover, worked out apart from the program's renderer and the firmware's text call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string_view>

#include "core/canvas.h"
#include "program/program_fixture.h"
#include "typing/fonts.h"

struct ReferenceStyle {
  int size_index = 1;  // 0 size 9, 1 size 12
  int bold_passes = 1;
  int scale_x = 1;
  int scale_y = 1;
  int padding = 1;
  int leading = 4;
  bool mono = false;
};

// Whether glyph row r of a font (top first) has ink in column k.
inline bool glyph_ink(const typing::TypingFont& f, int glyph, int r, int k) {
  const auto row = std::to_integer<unsigned>(f.glyph_data[2 + glyph * f.height + r]);
  return (row & (0x80u >> k)) != 0;
}

// The canvas pixels the text covers with its first line's cells standing on (x, y); with odd,
// only those it covers an odd number of times (what exclusive-or drawing inverts: the passes
// of bold letters, and letters that meet, overlap).
inline std::set<Pixel> reference_ink(int x, int y, std::string_view text, const ReferenceStyle& s,
                                     bool odd = false) {
  const typing::TypingFont& f = typing::TYPING_FONTS[static_cast<std::size_t>(s.size_index)];
  const int cell = std::to_integer<int>(f.glyph_data[0]);
  std::set<Pixel> ink;
  int pen_x = x;
  int pen_y = y;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == 13) {
      pen_x = x;
      pen_y -= (f.height + s.leading) * s.scale_y;
      continue;
    }
    if (c < 32 || c > 122) continue;
    const int w = f.width_table[c - 32];
    const int offset = s.mono ? (f.mono_width - w) * s.scale_x / 2 : 0;
    for (int pass = 0; pass < s.bold_passes && c != 32; ++pass) {
      for (int r = 0; r < f.height; ++r) {
        for (int k = 0; k < cell; ++k) {
          if (!glyph_ink(f, c - 32, r, k)) continue;
          const int left = pen_x + offset + pass * s.scale_x + k * s.scale_x;
          const int bottom = pen_y + (f.height - 1 - r) * s.scale_y;
          for (int dx = 0; dx < s.scale_x; ++dx) {
            for (int dy = 0; dy < s.scale_y; ++dy) {
              const int px = left + dx;
              const int py = bottom + dy;
              const core::Rect& cv = core::canvas_rect;
              if (px < cv.x0 || px > cv.x1 || py < cv.y0 || py > cv.y1) continue;
              if (odd && ink.count({px, py}) != 0) {
                ink.erase({px, py});
              } else {
                ink.insert({px, py});
              }
            }
          }
        }
      }
    }
    pen_x += (s.padding + s.bold_passes + (s.mono ? f.mono_width : w) - 1) * s.scale_x;
  }
  return ink;
}
