// The canvas rectangle and the CanvasSnapshot: Undo, save-under, picture file content.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/canvas_geometry.h"

namespace core {

// A rectangle of the screen, inclusive corners: (x0, y0) the lower left, (x1, y1) the upper
// right. Filled by field names ({.x0 = ..., .y0 = ..., ...}), never by position.
struct Rect {
  int16_t x0 = 0;
  int16_t y0 = 0;
  int16_t x1 = 0;
  int16_t y1 = 0;
};
inline constexpr Rect canvas_rect{.x0 = common::CANVAS_LEFT,
                                  .y0 = common::CANVAS_BOTTOM,
                                  .x1 = common::CANVAS_RIGHT,
                                  .y1 = common::CANVAS_TOP};

inline constexpr std::size_t CANVAS_WIDTH = common::CANVAS_WIDTH;
inline constexpr std::size_t CANVAS_HEIGHT = common::CANVAS_HEIGHT;
// The snapshot is a picture file's content.
inline constexpr std::size_t SNAPSHOT_HEADER_BYTES = common::PICTURE_HEADER_BYTES;
inline constexpr std::size_t SNAPSHOT_ROW_BYTES = common::PICTURE_ROW_BYTES;
inline constexpr std::size_t SNAPSHOT_BYTES = common::PICTURE_BYTES;

struct CanvasState {
  std::array<std::byte, SNAPSHOT_BYTES> snapshot{};
  bool snapshot_valid = false;
};
extern CanvasState& canvas;  // a part of core::core_record

void save_canvas();
void restore_canvas();

}  // namespace core
