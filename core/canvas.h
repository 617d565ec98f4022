// The canvas rectangle and the CanvasSnapshot: Undo, save-under, picture file content.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace paint {

struct Rect {
  int16_t x0, y0, x1, y1;
};
inline constexpr Rect canvas_rect{0, 42, 287, 249};

inline constexpr std::size_t CANVAS_WIDTH = 288;
inline constexpr std::size_t CANVAS_HEIGHT = 208;
inline constexpr std::size_t SNAPSHOT_HEADER_BYTES = 16;
inline constexpr std::size_t SNAPSHOT_ROW_BYTES = CANVAS_WIDTH / 2;  // 72 words
inline constexpr std::size_t SNAPSHOT_BYTES =
    SNAPSHOT_HEADER_BYTES + CANVAS_HEIGHT * SNAPSHOT_ROW_BYTES;  // 29,968
static_assert(SNAPSHOT_BYTES == 29968);

struct CanvasState {
  std::array<std::byte, SNAPSHOT_BYTES> snapshot{};
  uint8_t snapshot_valid = 0;
};
extern CanvasState& canvas;  // a part of core::core_record

void save_canvas();
void restore_canvas();

}  // namespace paint
