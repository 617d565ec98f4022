// Writes a sample of both typing fonts to a PNG, for people to judge the glyphs by eye:
// every glyph and a few sample lines, plain, bold, wide and tall, drawn by the program's own
// renderer on the headless machine and enlarged.
//
//   font_sample OUT.png [SCALE [SIZE [STYLE]]]   SIZE 9 or 12, STYLE plain, bold, wide or tall
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "host/png/png_write.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/program_state.h"
#include "typing/fonts.h"

namespace {

// Line wrapping, the clip box, the copied rows and the PNG writer all share this width; write_png
// even finds the height by dividing the image size by it.
constexpr int WIDTH = 320;
constexpr uint8_t PAPER = 15;
constexpr uint8_t INK = 0;
constexpr uint8_t RULE = 7;

struct Style {
  const char* name;
  uint8_t bold_passes, scale_x, scale_y;
};
constexpr Style STYLES[] = {
    {"plain", 1, 1, 1}, {"bold", 2, 1, 1}, {"wide", 1, 2, 1}, {"tall", 1, 1, 2}};

const char* const SAMPLES[] = {
    "0O 1lI Ill1 o0O8B",         "The quick brown fox",
    "jumps over the lazy dog.",  "Daisy's cat, Jip; 7 + 5 = 12?",
    "\x5f 4 \x23 5 \x5e \x60 2",
};

// Lines of text, each fitting the screen in the current style.
std::vector<std::string> sample_lines() {
  // The advances depend on the selected font and typing_style, so both must be set before this is
  // called.
  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  // Codes 33 to 122 are every glyph of the fonts but the space, code 32.
  for (int code = 33; code <= 122; ++code) {
    const int advance = typing::typing_advance(static_cast<uint8_t>(code));
    // The text starts at x = 4, so taking 8 from the width leaves a margin of 4 on each side: a
    // line holds at most 312 pixels.
    if (width + advance > WIDTH - 8) {
      lines.push_back(line);
      line.clear();
      width = 0;
    }
    line += static_cast<char>(code);
    width += advance;
  }
  // The last row of glyphs is seldom full, so the loop has not yet stored it.
  lines.push_back(line);
  for (const char* s : SAMPLES) lines.emplace_back(s);
  return lines;
}

// Appends the screen rows from top down to bottom (inclusive) to the image, top first.
void take_rows(const machine::Graphics& g, int top, int bottom, std::vector<uint8_t>& image) {
  // Screen y grows upwards while PNG rows run downwards, so the rows are taken from the highest y
  // to the lowest.
  for (int y = top; y >= bottom; --y)
    for (int x = 0; x < WIDTH; ++x) image.push_back(g.pixel(x, y));
}

// Grey, enlarged scale times: ink black, the rules light grey, the paper white.
bool write_png(const char* path, const std::vector<uint8_t>& image, int scale) {
  const int height = static_cast<int>(image.size()) / WIDTH;
  png_out::PngLayout layout;
  layout.width = static_cast<uint32_t>(WIDTH * scale);
  layout.height = static_cast<uint32_t>(height * scale);
  layout.colour_type = png_out::ColourType::Grey;
  std::vector<uint8_t> row(static_cast<std::size_t>(WIDTH * scale));
  return png_out::write_png_file(
      path, layout,
      [&](uint32_t y) {
        const std::size_t line = y / static_cast<uint32_t>(scale) * WIDTH;
        for (int x = 0; x < WIDTH * scale; ++x) {
          const uint8_t p = image[line + static_cast<std::size_t>(x / scale)];
          row[static_cast<std::size_t>(x)] = p == INK ? 0 : p == RULE ? 170 : 255;
        }
        return row.data();
      },
      false);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: font_sample OUT.png [SCALE [SIZE [STYLE]]]\n");
    return 2;
  }
  const int scale = argc > 2 ? std::atoi(argv[2]) : 3;
  if (scale < 1 || scale > 8) {
    std::fprintf(stderr, "font_sample: scale must be 1 to 8\n");
    return 2;
  }
  const std::string size = argc > 3 ? argv[3] : "";
  const std::string style = argc > 4 ? argv[4] : "";
  headless::HeadlessHost host;
  machine::Machine m(host);
  program::reset_program_state();
  platform::bind_machine(m);
  platform::set_clip_box(0, 0, WIDTH - 1, 249);

  std::vector<uint8_t> image;
  for (uint8_t font = 0; font < 2; ++font) {
    if (!size.empty() && size != (font == 0 ? "9" : "12")) continue;
    for (const Style& s : STYLES) {
      if (!style.empty() && style != s.name) continue;
      typing::typing_style = {s.bold_passes, s.scale_x, s.scale_y, 1, 4, 0};
      typing::select_typing_font(font);
      std::string text;
      for (const std::string& line : sample_lines()) text += line + "\r";
      platform::fill_box(0, 0, WIDTH - 1, 249, PAPER);
      const int height = typing::renderer.current_font.height * s.scale_y;
      const int top = 249;
      typing::draw_typing_text(4, static_cast<int16_t>(top - 2 - height), text.c_str(), INK);
      const int bottom = std::max(0, typing::renderer.last_line_y + 2);
      take_rows(m.graphics(), top, bottom, image);
      image.insert(image.end(), WIDTH, RULE);
    }
  }
  if (image.empty()) {
    std::fprintf(stderr, "font_sample: no size %s, style %s\n", size.c_str(), style.c_str());
    return 2;
  }
  if (!write_png(argv[1], image, scale)) {
    std::fprintf(stderr, "font_sample: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
