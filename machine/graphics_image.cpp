// Saved images and rectangle copies of the graphics device.
//
// An image buffer is a 16-byte header (IMAGE_TAG, width, height as little-endian words, the
// rest 0) and then the pixels at 4 bits each: rows top first, width / 4 little-endian words a
// row, the leftmost pixel of a word in bits 15..12. The program edits those nibbles directly,
// so the layout is fixed. Screen pixels outside the drawable area are neither read into the
// screen nor written from it: an exchange simply leaves both sides of such pixels alone.
#include <algorithm>
#include <bit>
#include <cstring>

#include "machine/far_memory.h"
#include "machine/graphics.h"

namespace machine {

namespace {

constexpr uint16_t COPY_EVERY_PIXEL = 99;

struct ImageShape {
  int width = 0;  // a multiple of 4
  int height = 0;
  std::size_t row_bytes() const { return static_cast<std::size_t>(width) / 2; }
};

// Pixel column c of an image row: the byte holding it and whether it is that byte's high
// nibble. Within a little-endian word, pixels 0 and 1 are in the second byte.
std::size_t nibble_byte(std::size_t row_start, int column) {
  return row_start + static_cast<std::size_t>(column / 4) * 2 + ((column & 3) < 2 ? 1 : 0);
}
bool nibble_high(int column) {
  return (column & 1) == 0;
}

uint8_t get_nibble(std::span<const std::byte> buffer, std::size_t row_start, int column) {
  const auto byte = std::to_integer<uint8_t>(buffer[nibble_byte(row_start, column)]);
  return nibble_high(column) ? static_cast<uint8_t>(byte >> 4) : static_cast<uint8_t>(byte & 0x0F);
}

void set_nibble(std::span<std::byte> buffer, std::size_t row_start, int column, uint8_t value) {
  std::byte& byte = buffer[nibble_byte(row_start, column)];
  const auto old = std::to_integer<uint8_t>(byte);
  byte = nibble_high(column) ? std::byte(static_cast<uint8_t>((old & 0x0F) | (value << 4)))
                             : std::byte(static_cast<uint8_t>((old & 0xF0) | (value & 0x0F)));
}

// A row of pixels on screen into the image's words. Eight pixels at a time where the bytes can
// be read as one little-endian word: a stroke's Undo copy of the canvas is taken between the
// press and its first paint.
void pack_row(const uint8_t* pixels, std::byte* out, int words) {
  int word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; word + 2 <= words; word += 2) {
      uint64_t eight = 0;
      std::memcpy(&eight, pixels + 4 * word, sizeof eight);
      eight &= 0x0F0F0F0F0F0F0F0Fu;
      const uint64_t pairs = eight << 4 | eight >> 8;  // byte i: pixel i high, pixel i + 1 low
      out[2 * word] = std::byte(static_cast<uint8_t>(pairs >> 16));      // pixels 2, 3
      out[2 * word + 1] = std::byte(static_cast<uint8_t>(pairs));        // pixels 0, 1
      out[2 * word + 2] = std::byte(static_cast<uint8_t>(pairs >> 48));  // pixels 6, 7
      out[2 * word + 3] = std::byte(static_cast<uint8_t>(pairs >> 32));  // pixels 4, 5
    }
  }
  for (; word < words; ++word) {
    const uint8_t* p = pixels + 4 * word;
    out[2 * word] = std::byte(static_cast<uint8_t>((p[2] & 0x0F) << 4 | (p[3] & 0x0F)));
    out[2 * word + 1] = std::byte(static_cast<uint8_t>((p[0] & 0x0F) << 4 | (p[1] & 0x0F)));
  }
}

// The image's size from its header, or nothing when the buffer does not hold it whole.
bool read_shape(std::span<const std::byte> buffer, ImageShape& shape) {
  if (buffer.size() < IMAGE_HEADER_BYTES) return false;
  shape.width = (read_word(buffer, 2) + 3) / 4 * 4;
  shape.height = read_word(buffer, 4);
  return shape.width > 0 && shape.height > 0 &&
         Graphics::image_bytes(shape.width, shape.height) <= buffer.size();
}

// Visits each image row that lands inside the drawable area when the image's lower-left
// corner is at (x, y): visit(screen line, the row's first byte in the buffer, the first and
// last image columns that land inside). The line is the whole screen line, indexed by x +
// column.
template <class Visit>
void for_each_drawable_row(const ImageShape& shape, const PixelArea& area, int x, int y,
                           uint8_t* video, Visit visit) {
  const int first = std::max(0, area.x0 - x);
  const int last = std::min(shape.width - 1, area.x1 - x);
  if (first > last) return;
  const int top = y + shape.height - 1;
  for (int row = 0; row < shape.height; ++row) {
    const int screen_y = top - row;
    if (screen_y < area.y0 || screen_y > area.y1) continue;
    const std::size_t start =
        IMAGE_HEADER_BYTES + static_cast<std::size_t>(row) * shape.row_bytes();
    visit(video + static_cast<std::size_t>(screen_y) * SCREEN_WIDTH, start, first, last);
  }
}

}  // namespace

std::size_t Graphics::image_bytes(int width, int height) {
  if (width <= 0 || height <= 0) return IMAGE_HEADER_BYTES;
  const auto words_per_row = (static_cast<std::size_t>(width) + 3) / 4;
  return IMAGE_HEADER_BYTES + words_per_row * 2 * static_cast<std::size_t>(height);
}

bool Graphics::save_image(std::span<std::byte> buffer, int16_t x0, int16_t y0, int16_t x1,
                          int16_t y1) {
  const int left = std::min(x0, x1);
  const int bottom = std::min(y0, y1);
  const int top = std::max(y0, y1);
  const ImageShape shape{(std::max(x0, x1) - left + 1 + 3) / 4 * 4, top - bottom + 1};
  // A width rounded up to 65536 does not fit the header's word; such an image never fits a
  // buffer the program has, so it is refused with the rest.
  if (shape.width > 0xFFFF || image_bytes(shape.width, shape.height) > buffer.size()) return false;
  std::fill(buffer.begin(), buffer.begin() + IMAGE_HEADER_BYTES, std::byte{0});
  write_word(buffer, 0, IMAGE_TAG);
  write_word(buffer, 2, static_cast<uint16_t>(shape.width));
  write_word(buffer, 4, static_cast<uint16_t>(shape.height));
  const bool columns_on_screen = left >= 0 && left + shape.width <= SCREEN_WIDTH;
  for (int row = 0; row < shape.height; ++row) {
    const int y = top - row;
    std::byte* out =
        buffer.data() + IMAGE_HEADER_BYTES + static_cast<std::size_t>(row) * shape.row_bytes();
    const bool line_on_screen = y >= 0 && y < SCREEN_HEIGHT;
    const uint8_t* line =
        video_.data() + static_cast<std::size_t>(line_on_screen ? y : 0) * SCREEN_WIDTH;
    if (line_on_screen && columns_on_screen) {
      pack_row(line + left, out, shape.width / 4);
      continue;
    }
    for (int word = 0; word < shape.width / 4; ++word) {
      const int x = left + word * 4;
      unsigned value = 0;
      for (int i = 0; i < 4; ++i) {
        const bool on = line_on_screen && x + i >= 0 && x + i < SCREEN_WIDTH;
        value = value << 4 | (on ? line[x + i] & 0x0Fu : 0u);
      }
      out[2 * word] = std::byte(static_cast<uint8_t>(value));
      out[2 * word + 1] = std::byte(static_cast<uint8_t>(value >> 8));
    }
  }
  return true;
}

void Graphics::restore_image(std::span<std::byte> buffer, int16_t x, int16_t y) {
  ImageShape shape;
  if (!read_shape(buffer, shape)) return;
  note_written(y, y + shape.height - 1);
  for_each_drawable_row(
      shape, drawable_area(), x, y, video_.data(),
      [&](uint8_t* line, std::size_t start, int first, int last) {
        for (int column = first; column <= last;) {
          if ((column & 3) == 0 && column + 3 <= last) {  // a whole word: exchange four at once
            std::byte* word = buffer.data() + start + static_cast<std::size_t>(column / 2);
            uint8_t* screen = line + x + column;
            const auto low = std::to_integer<uint8_t>(word[0]);
            const auto high = std::to_integer<uint8_t>(word[1]);
            word[1] = std::byte(static_cast<uint8_t>((screen[0] & 0x0F) << 4 | (screen[1] & 0x0F)));
            word[0] = std::byte(static_cast<uint8_t>((screen[2] & 0x0F) << 4 | (screen[3] & 0x0F)));
            screen[0] = static_cast<uint8_t>(high >> 4);
            screen[1] = static_cast<uint8_t>(high & 0x0F);
            screen[2] = static_cast<uint8_t>(low >> 4);
            screen[3] = static_cast<uint8_t>(low & 0x0F);
            column += 4;
            continue;
          }
          uint8_t& screen = line[x + column];
          const uint8_t shown = get_nibble(buffer, start, column);
          set_nibble(buffer, start, column, static_cast<uint8_t>(screen & 0x0F));
          screen = shown;
          ++column;
        }
      });
}

void Graphics::overlay_image(std::span<const std::byte> buffer, int16_t x, int16_t y,
                             uint16_t key) {
  ImageShape shape;
  if (!read_shape(buffer, shape)) return;
  note_written(y, y + shape.height - 1);
  for_each_drawable_row(shape, drawable_area(), x, y, video_.data(),
                        [&](uint8_t* line, std::size_t start, int first, int last) {
                          for (int column = first; column <= last; ++column) {
                            const uint8_t index = get_nibble(buffer, start, column);
                            if (key != COPY_EVERY_PIXEL && index == key) continue;
                            line[x + column] = index;
                          }
                        });
}

void Graphics::copy_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x, int16_t y,
                              uint16_t key) {
  const int left = std::min(x0, x1);
  const int bottom = std::min(y0, y1);
  const int width = std::max(x0, x1) - left + 1;
  const int height = std::max(y0, y1) - bottom + 1;
  const PixelArea area = drawable_area();
  // The destination pixels that can change, and the source pixel each one takes: a source
  // off the screen has nothing to give, so it leaves its destination alone.
  PixelArea target{std::max<int>(x, area.x0), std::max<int>(y, area.y0),
                   std::min(x + width - 1, area.x1), std::min(y + height - 1, area.y1)};
  const int shift_x = left - x;
  const int shift_y = bottom - y;
  target.x0 = std::max(target.x0, -shift_x);
  target.x1 = std::min(target.x1, SCREEN_WIDTH - 1 - shift_x);
  target.y0 = std::max(target.y0, -shift_y);
  target.y1 = std::min(target.y1, SCREEN_HEIGHT - 1 - shift_y);
  if (target.empty()) return;
  note_written(target.y0, target.y1);
  // Read the whole source before writing, so overlapping copies see the picture as it was.
  const auto run = static_cast<std::size_t>(target.x1 - target.x0 + 1);
  uint8_t* scratch = copy_scratch_.data();
  for (int ty = target.y0; ty <= target.y1; ++ty) {
    const uint8_t* source = video_.data() + static_cast<std::size_t>(ty + shift_y) * SCREEN_WIDTH +
                            static_cast<std::size_t>(target.x0 + shift_x);
    std::copy_n(source, run, scratch + static_cast<std::size_t>(ty - target.y0) * run);
  }
  for (int ty = target.y0; ty <= target.y1; ++ty) {
    uint8_t* line = video_.data() + static_cast<std::size_t>(ty) * SCREEN_WIDTH +
                    static_cast<std::size_t>(target.x0);
    const uint8_t* source = scratch + static_cast<std::size_t>(ty - target.y0) * run;
    for (std::size_t i = 0; i < run; ++i) {
      if (key != COPY_EVERY_PIXEL && source[i] == key) continue;
      line[i] = source[i];
    }
  }
}

}  // namespace machine
