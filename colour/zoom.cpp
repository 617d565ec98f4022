// Zoom: marking out the area, exploding it into fat points and painting on them. While the
// fat-point view is shown the picture itself lives in the CanvasSnapshot.
#include "colour/zoom.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "colour/pixel_block.h"
#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/services.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace colour {

namespace {

constexpr uint16_t BAND_COLOUR = platform::XOR_COLOUR(14);
constexpr uint8_t WAIT_TEXT_COLOUR = 12;
constexpr uint8_t SMALLEST_QUICK_FAT_SIZE = 5;
constexpr uint8_t CLICK_FAT_SIZE = 8;
constexpr uint8_t LARGEST_FAT_SIZE = 24;
constexpr int16_t CANVAS_W = static_cast<int16_t>(core::CANVAS_WIDTH);
constexpr int16_t CANVAS_H = static_cast<int16_t>(core::CANVAS_HEIGHT);
constexpr int16_t CANVAS_BOTTOM = core::canvas_rect.y0;

// A writable view into the snapshot itself, past its header, so a pixel set through it changes the
// hidden picture directly.
std::span<std::byte> picture_pixels() {
  return std::span<std::byte>(core::canvas.snapshot).subspan(core::SNAPSHOT_HEADER_BYTES);
}

struct FatPoint {
  int16_t i, j;
};

FatPoint fat_point_under_pointer() {
  const ZoomArea& a = zoom.zoom_area;
  // The division can leave a strip that belongs to no whole fat point, and the min below gives it
  // to the last one. At size 5 there are 57 columns covering 0..284, so x = 286 gives 57 and is
  // brought back to 56.
  const int i = core::input.canvas_x / zoom.fat_size;
  const int j = (core::input.canvas_y - CANVAS_BOTTOM) / zoom.fat_size;
  return {static_cast<int16_t>(std::min(i, a.width - 1)),
          static_cast<int16_t>(std::min(j, a.height - 1))};
}

}  // namespace

void keep_zoom_area_inside() {
  ZoomArea& a = zoom.zoom_area;
  // One correction for each axis is enough because the area is never larger than the canvas. The
  // width and height must therefore be set before this is called.
  if (a.x < 0) {
    a.x = 0;
  } else if (a.x + a.width > CANVAS_W) {
    a.x = static_cast<int16_t>(CANVAS_W - a.width);
  }
  if (a.y < CANVAS_BOTTOM) {
    a.y = CANVAS_BOTTOM;
  } else if (a.y + a.height > CANVAS_BOTTOM + CANVAS_H) {
    a.y = static_cast<int16_t>(CANVAS_BOTTOM + CANVAS_H - a.height);
  }
}

ZoomArea mark_zoom_area() {
  const int16_t sx = core::input.canvas_x;
  const int16_t sy = core::input.canvas_y;
  for (;;) {
    const int dx = core::input.canvas_x - sx;
    const int dy = core::input.canvas_y - sy;
    const int m = std::min(std::abs(dx), std::abs(dy));
    // Whole fat sizes only: the side grows in the steps that 288 / side allows.
    const int f = CANVAS_W / (m + 1);
    const int s = std::min(CANVAS_W / f, CANVAS_W / 2) - 1;
    const int rise = 13 * s / 18;
    const auto ex = static_cast<int16_t>(dx >= 0 ? sx + s : sx - s);
    const auto ey = static_cast<int16_t>(dy >= 0 ? sy + rise : sy - rise);
    // The band is drawn, held during the poll, and taken off by the same call with the same
    // corners. It is thus already gone when the release is noticed, and the picture is clean for
    // explode to save.
    platform::frame_box(sx, sy, ex, ey, BAND_COLOUR);
    core::poll_input();
    platform::frame_box(sx, sy, ex, ey, BAND_COLOUR);
    if (!core::input.press_button) {
      const int16_t x0 = std::min(sx, ex);
      const int16_t y0 = std::min(sy, ey);
      // Both corners belong to the box, hence the + 1.
      return {x0, y0, static_cast<int16_t>(std::max(sx, ex) - x0 + 1),
              static_cast<int16_t>(std::max(sy, ey) - y0 + 1)};
    }
  }
}

void choose_zoom_area() {
  const ZoomArea marked = mark_zoom_area();
  ZoomArea& a = zoom.zoom_area;
  a = marked;
  bool centre = true;
  if (marked.width > 2) {
    const int size = CANVAS_W / marked.width;
    // A marked width of 32 gives size 9 and keeps its corner. A width of 3 would give 96, so the
    // size is held at 24 and the area, now 12 wide, is centred on the mark instead.
    centre = size > LARGEST_FAT_SIZE;
    zoom.fat_size = static_cast<uint8_t>(centre ? LARGEST_FAT_SIZE : size);
  } else {
    zoom.fat_size = CLICK_FAT_SIZE;  // a click, or too short a drag to mark anything
  }
  if (centre) {
    // After a click the size is 8 and the area 36 pixels wide, so the left column moves 144 / 8 =
    // 18 to the left of the point clicked. This may fall outside the canvas until
    // keep_zoom_area_inside corrects it.
    a.x = static_cast<int16_t>(a.x + marked.width / 2 - CANVAS_W / 2 / zoom.fat_size);
    a.y = static_cast<int16_t>(a.y + marked.height / 2 - CANVAS_H / 2 / zoom.fat_size);
  }
  a.width = static_cast<int16_t>(CANVAS_W / zoom.fat_size);
  a.height = static_cast<int16_t>(CANVAS_H / zoom.fat_size);
  keep_zoom_area_inside();
  platform::clip_off();
  explode();
  core::restrict_to_base_colours();
}

void explode() {
  if (zoom.fat_size < SMALLEST_QUICK_FAT_SIZE) {
    core::clear_panel_area();
    platform::draw_cell_text(4, 1, EXPLODE_WAIT_TEXT, WAIT_TEXT_COLOUR);
  }
  // The canvas must show the bare picture at this point, without frame or band: the snapshot taken
  // here is what the fat points are read from and what painting edits.
  core::save_canvas();
  const core::Rect& c = core::canvas_rect;
  // Clearing first covers the margin at the edges that whole fat points do not reach.
  platform::fill_box(c.x0, c.y0, c.x1, c.y1, 0);
  const ZoomArea& a = zoom.zoom_area;
  // The area is kept in screen rows while the block counts from the bottom row of the canvas, so
  // CANVAS_BOTTOM comes off a.y.
  draw_fat_points(a.x, static_cast<int16_t>(a.y - CANVAS_BOTTOM), a.width, a.height,
                  std::span<const std::byte>(picture_pixels()), CANVAS_W, CANVAS_H, 0,
                  CANVAS_BOTTOM, zoom.fat_size);
  draw_zoom_panel();
  zoom.fat_view_on = true;
  zoom.canvas_view_on = false;
}

void paint_fat_points() {
  const ZoomArea& a = zoom.zoom_area;
  FatPoint p = fat_point_under_pointer();
  // One colour for the whole stroke, decided where it starts.
  core::ColourCode colour = core::palette.palette_selection;
  if (zoom.flip_on) {
    const uint8_t c = get_block_pixel(
        static_cast<int16_t>(a.x + p.i), static_cast<int16_t>(a.y - CANVAS_BOTTOM + p.j),
        std::span<const std::byte>(picture_pixels()), CANVAS_W, CANVAS_H);
    // With background 0 and selection 3, a stroke begun on a 0 paints 3, and one begun on any
    // other colour paints 0, so pressing again on a painted point clears it.
    colour = c == zoom.background_colour ? core::palette.palette_selection : zoom.background_colour;
  }
  do {
    // Each point is written twice, into the hidden picture and as a square on the screen. Leaving
    // out either would make the two views disagree after the next exchange.
    set_block_pixel(static_cast<int16_t>(a.x + p.i),
                    static_cast<int16_t>(a.y - CANVAS_BOTTOM + p.j),
                    static_cast<uint8_t>(colour & 0x0F), picture_pixels(), CANVAS_W, CANVAS_H);
    draw_fat_point(p.i, p.j, colour, 0, CANVAS_BOTTOM, zoom.fat_size);
    core::draw_pointer();
    core::poll_input();
    p = fat_point_under_pointer();
    core::draw_pointer();
  } while (core::input.press_button);
}

}  // namespace colour
