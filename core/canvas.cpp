// The canvas snapshot: the picture saved off the screen and put back, for Undo and save-under.
#include "core/canvas.h"

#include "platform/firmware.h"

namespace core {

void save_canvas() {
  platform::save_image(canvas.snapshot, canvas_rect.x0, canvas_rect.y0, canvas_rect.x1,
                       canvas_rect.y1);
  canvas.snapshot_valid = true;
}

// The firmware exchanges buffer and screen, so the picture taken off the canvas stays in the
// snapshot and the next restore brings it back: Undo undoes itself.
void restore_canvas() {
  if (!canvas.snapshot_valid) return;
  platform::restore_image(canvas.snapshot, canvas_rect.x0, canvas_rect.y0);
}

}  // namespace core
