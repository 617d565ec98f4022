// Zoom's pointer: the arrow over the area the fat points show, the marking cross elsewhere on the
// canvas.
#include <cstdint>

#include "colour/zoom.h"
#include "core/pointer.h"
#include "core/tools.h"

namespace colour {

namespace {

bool inside_zoom_area(int16_t x, int16_t y) {
  const ZoomArea& a = zoom.zoom_area;
  return x >= a.x && x <= a.x + a.width - 1 && y >= a.y && y <= a.y + a.height - 1;
}

// Over the area the canvas view shows, the arrow: a press there paints a fat point.
void draw_zoom_pointer(int16_t x, int16_t y) {
  if (zoom.canvas_view_on && inside_zoom_area(x, y)) {
    core::draw_arrow(x, y);
  } else {
    core::draw_cross(x, y);
  }
}

}  // namespace

void install_zoom_pointer() {
  core::pointer.canvas_shapes[core::TOOL_ZOOM] = draw_zoom_pointer;
}

}  // namespace colour
