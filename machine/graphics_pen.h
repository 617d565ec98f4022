// The pen of one drawing call: how the shape's pixels reach video memory.
//
// Solid and pattern pixels are written at once (writing one twice does no harm). Exclusive-or
// pixels are only gathered while the shape is traced and are inverted when the pen finishes,
// each once, however often the shape passed over it: that is what makes a shape drawn twice
// leave the screen as it was. Every pixel is checked against the drawable area here, so the
// shapes themselves may trace any coordinates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "machine/graphics.h"

namespace machine {

class GraphicsPen {
 public:
  enum class Mode : uint8_t { None, Solid, Exclusive, Pattern };

  GraphicsPen(Graphics& graphics, const Paint& paint)
      : graphics_(graphics), area_(graphics.drawable_area()) {
    if (paint.kind == Paint::Kind::Pattern) {
      if (paint.slot < PATTERN_SLOTS) {
        mode_ = Mode::Pattern;
        pattern_ = graphics.patterns_[paint.slot].data();
      }
    } else {
      choose_colour(paint.colour);
    }
    if (area_.empty()) mode_ = Mode::None;
  }
  GraphicsPen(Graphics& graphics, uint16_t colour)
      : GraphicsPen(graphics, Paint{Paint::Kind::Solid, colour, 0}) {}
  ~GraphicsPen() {
    finish();
    graphics_.note_written(written_first_, written_last_);  // nothing when nothing was traced
  }
  GraphicsPen(const GraphicsPen&) = delete;
  GraphicsPen& operator=(const GraphicsPen&) = delete;

  bool draws() const { return mode_ != Mode::None; }
  Mode mode() const { return mode_; }
  uint8_t index() const { return index_; }
  const PixelArea& area() const { return area_; }

  void plot(int64_t x, int64_t y) {
    if (x < area_.x0 || x > area_.x1 || y < area_.y0 || y > area_.y1) return;
    put(static_cast<int>(x), static_cast<int>(y));
  }

  // The pixels x0..x1 of screen line y.
  void span(int64_t y, int64_t x0, int64_t x1) {
    if (y < area_.y0 || y > area_.y1) return;
    const int from = static_cast<int>(std::max<int64_t>(x0, area_.x0));
    const int to = static_cast<int>(std::min<int64_t>(x1, area_.x1));
    if (from > to) return;
    row(static_cast<int>(y), from, to);
  }

  // The upright box x0..x1 by y0..y1 (x0 <= x1, y0 <= y1), clipped once rather than row by row:
  // boxes are the program's commonest shape.
  void box(int x0, int y0, int x1, int y1) {
    const int from = std::max(x0, area_.x0);
    const int to = std::min(x1, area_.x1);
    if (from > to) return;
    const int first = std::max(y0, area_.y0);
    const int last = std::min(y1, area_.y1);
    if (mode_ != Mode::Solid) {
      for (int y = first; y <= last; ++y) row(y, from, to);
      return;
    }
    // Solid, the usual pen: the rows are the same bytes, one screen line apart.
    if (first > last) return;
    note_line(first);
    note_line(last);
    uint8_t* line = graphics_.video_.data() + static_cast<std::size_t>(first) * SCREEN_WIDTH;
    for (int y = first; y <= last; ++y, line += SCREEN_WIDTH) solid_run(line, from, to);
  }

  // Inverts the gathered exclusive-or pixels; later pixels start a new shape.
  void finish() {
    if (mode_ != Mode::Exclusive) return;
    for (uint32_t i : graphics_.shape_pixels_) {
      graphics_.video_[i] ^= index_;
      graphics_.shape_mask_[i] = 0;
    }
    graphics_.shape_pixels_.clear();
  }

  // The pattern row shown on screen line y. Rows are counted from the top of the screen, so
  // the top line shows row 0 and a pattern reads upright wherever it is filled.
  static int pattern_row_of(int y) { return (SCREEN_HEIGHT - 1 - y) & 3; }

 private:
  // The pixels from..to of screen line y, all inside the drawable area.
  void row(int y, int from, int to) {
    note_line(y);
    uint8_t* line = graphics_.video_.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH;
    switch (mode_) {
      case Mode::None:
        return;
      case Mode::Solid:
        solid_run(line, from, to);
        return;
      case Mode::Pattern: {
        const uint8_t* pattern_row = pattern_ + pattern_row_of(y) * 4;
        for (int x = from; x <= to; ++x) line[x] = pattern_row[x & 3];
        return;
      }
      case Mode::Exclusive:
        for (int x = from; x <= to; ++x) gather(y, x);
        return;
    }
  }

  void solid_run(uint8_t* line, int from, int to) const {
    uint8_t* at = line + from;
    const auto n = static_cast<std::size_t>(to - from + 1);
    if (n >= 8) {
      std::memset(at, index_, n);
      return;
    }
    // Fat points and brush dots are runs of a few pixels, where a call or a loop costs more
    // than the bytes: two overlapping stores of the same bytes cover any length up to 8.
    if (n >= 4) {
      const uint32_t bytes = index_ * 0x01010101u;
      std::memcpy(at, &bytes, 4);
      std::memcpy(at + n - 4, &bytes, 4);
    } else if (n >= 2) {
      const auto bytes = static_cast<uint16_t>(index_ * 0x0101u);
      std::memcpy(at, &bytes, 2);
      std::memcpy(at + n - 2, &bytes, 2);
    } else {
      *at = index_;
    }
  }

  void choose_colour(uint16_t colour) {
    index_ = static_cast<uint8_t>(colour & 0x0F);
    if (colour < 256) {
      mode_ = Mode::Solid;
    } else if (index_ != 0) {  // exclusive-or with 0 changes nothing
      mode_ = Mode::Exclusive;
    }
  }

  void put(int x, int y) {
    note_line(y);
    const std::size_t i = static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(x);
    switch (mode_) {
      case Mode::None:
        return;
      case Mode::Solid:
        graphics_.video_[i] = index_;
        return;
      case Mode::Pattern:
        graphics_.video_[i] = pattern_[pattern_row_of(y) * 4 + (x & 3)];
        return;
      case Mode::Exclusive:
        gather(y, x);
        return;
    }
  }

  // Lines are noted as the shape is traced (exclusive-or pixels too, inverted later) and
  // handed to the graphics once, when the pen is done.
  void note_line(int y) {
    written_first_ = std::min(written_first_, y);
    written_last_ = std::max(written_last_, y);
  }

  void gather(int y, int x) {
    const std::size_t i = static_cast<std::size_t>(y) * SCREEN_WIDTH + static_cast<std::size_t>(x);
    if (graphics_.shape_mask_[i]) return;
    graphics_.shape_mask_[i] = 1;
    graphics_.shape_pixels_.push_back(static_cast<uint32_t>(i));
  }

  Graphics& graphics_;
  PixelArea area_;
  Mode mode_ = Mode::None;
  uint8_t index_ = 0;
  const uint8_t* pattern_ = nullptr;
  int written_first_ = SCREEN_HEIGHT;
  int written_last_ = -1;
};

}  // namespace machine
