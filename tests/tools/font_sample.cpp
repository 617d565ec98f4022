// Writes a sample of both typing fonts to a PNG, for people to judge the glyphs by eye:
// every glyph and a few sample lines, plain, bold, wide and tall, drawn by the program's own
// renderer on the headless machine and enlarged.
//
//   font_sample OUT.png [SCALE [SIZE [STYLE]]]   SIZE 9 or 12, STYLE plain, bold, wide or tall
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/headless/headless_host.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/program_state.h"
#include "typing/fonts.h"

namespace {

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
  std::vector<std::string> lines;
  std::string line;
  int width = 0;
  for (int code = 33; code <= 122; ++code) {
    const int advance = typing::typing_advance(static_cast<uint8_t>(code));
    if (width + advance > WIDTH - 8) {
      lines.push_back(line);
      line.clear();
      width = 0;
    }
    line += static_cast<char>(code);
    width += advance;
  }
  lines.push_back(line);
  for (const char* s : SAMPLES) lines.emplace_back(s);
  return lines;
}

// Appends the screen rows from top down to bottom (inclusive) to the image, top first.
void take_rows(const machine::Graphics& g, int top, int bottom, std::vector<uint8_t>& image) {
  for (int y = top; y >= bottom; --y)
    for (int x = 0; x < WIDTH; ++x) image.push_back(g.pixel(x, y));
}

bool write_png(const char* path, const std::vector<uint8_t>& image, int scale) {
  const int height = static_cast<int>(image.size()) / WIDTH;
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<png_byte> row(static_cast<std::size_t>(WIDTH * scale));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(WIDTH * scale),
               static_cast<png_uint_32>(height * scale), 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < WIDTH * scale; ++x) {
      const uint8_t p = image[static_cast<std::size_t>(y * WIDTH + x / scale)];
      row[static_cast<std::size_t>(x)] = p == INK ? 0 : p == RULE ? 170 : 255;
    }
    for (int k = 0; k < scale; ++k) png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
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
  core::reset_program_state();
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
