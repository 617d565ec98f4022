// The Area panel: mark, move, copy and flip an area of the canvas.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/canvas.h"

namespace paint {

// Area panel button numbers.
enum AreaButton : uint8_t {
  AREA_COPY = 1,
  AREA_UP_DOWN_FLIP = 2,
  AREA_QUIT = 3,
  AREA_MOVE = 4,
  AREA_ACROSS_FLIP = 5,
  AREA_HELP = 6,
  AREA_OPAQUE = 7,
};

// copy_rectangle's key: every pixel copied, or colour 0 left out.
inline constexpr uint8_t COPY_EVERY_PIXEL = 99;
inline constexpr uint8_t COPY_LEAVING_OUT_0 = 0;

// Room for one canvas column (a word a row) or one canvas row as an image: the flips' store.
inline constexpr std::size_t FLIP_STRIP_BYTES =
    core::SNAPSHOT_HEADER_BYTES + core::CANVAS_HEIGHT * 2;
static_assert(core::SNAPSHOT_HEADER_BYTES + core::SNAPSHOT_ROW_BYTES <= FLIP_STRIP_BYTES);

struct AreaState {
  bool area_panel_up = false;
  bool area_marked = false;  // the marker of marked_rect is on screen
  uint8_t area_mode = AREA_MOVE;
  bool area_opaque = true;
  uint8_t copy_key = COPY_EVERY_PIXEL;  // follows area_opaque
  core::Rect marked_rect{};             // kept when unmarked
  core::Rect source_rect{};             // where the next copy or move takes the area from
  std::array<std::byte, FLIP_STRIP_BYTES> flip_strip{};
};
extern AreaState& area;  // a part of paint::paint_record

void open_area_panel();
void area_panel_press();
void mark_area();
void drag_area();
// Removes the marker, if an area is marked, and unmarks it; marked_rect keeps its value.
void unmark_area();

// The pieces of marking and dropping, each on its own for tests and benchmarks.
// Drags an exclusive-or outline from the press point until release and leaves the last one on
// screen; the result is normalised. Returns whether it has both width and height.
bool drag_rectangle(core::Rect& result);
void copy_area();
void move_area();
void flip_up_down();
void flip_across();

}  // namespace paint
