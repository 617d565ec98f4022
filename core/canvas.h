// The canvas rectangle and the CanvasSnapshot: Undo, save-under, picture file content.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/canvas_geometry.h"

namespace paint {

struct Rect {
  int16_t x0, y0, x1, y1;
};
inline constexpr Rect canvas_rect{common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                                  common::CANVAS_TOP};

inline constexpr std::size_t CANVAS_WIDTH = common::CANVAS_WIDTH;
inline constexpr std::size_t CANVAS_HEIGHT = common::CANVAS_HEIGHT;
// The snapshot is a picture file's content.
inline constexpr std::size_t SNAPSHOT_HEADER_BYTES = common::PICTURE_HEADER_BYTES;
inline constexpr std::size_t SNAPSHOT_ROW_BYTES = common::PICTURE_ROW_BYTES;
inline constexpr std::size_t SNAPSHOT_BYTES = common::PICTURE_BYTES;

struct CanvasState {
  std::array<std::byte, SNAPSHOT_BYTES> snapshot{};
  uint8_t snapshot_valid = 0;
};
extern CanvasState& canvas;  // a part of core::core_record

void save_canvas();
void restore_canvas();

}  // namespace paint
