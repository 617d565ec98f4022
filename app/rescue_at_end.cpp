// The canvas taken from the halted machine's screen, as Keep takes it, without the pointer
// the program draws over it.
#include "app/rescue_at_end.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <span>
#include <vector>

#include "core/canvas.h"
#include "core/pointer.h"
#include "host/picture_png/picture_png.h"
#include "host/png/png_write.h"
#include "host/rescue/rescue.h"

namespace app {

namespace {

// The PNG copy as the window leaves one after Keep: the picture in the colours on show.
bool write_png_copy(std::FILE* file, std::span<const std::byte> picture,
                    const picture_png::Colours& colours) {
  picture_png::CanvasPixels pixels;
  if (picture_png::picture_pixels(picture, pixels)) return false;
  return picture_png::write_canvas_png_to(file, pixels, colours);
}

}  // namespace

void rescue_canvas(machine::Machine& machine, const RescueSettings& settings,
                   notify::Notifier& notifier) {
  if (!settings.on) return;
  // The pointer is drawn in exclusive-or: drawing it again takes it off the picture.
  if (core::pointer.pointer_drawn != 0) {
    try {
      core::draw_pointer();
    } catch (const machine::MachineHalt&) {
      // The host has stopped; the pointer is off all the same (the wait comes after).
    }
  }
  const core::Rect& canvas = core::canvas_rect;
  std::vector<std::byte> picture(core::SNAPSHOT_BYTES);
  if (!machine.graphics().save_image(picture, canvas.x0, canvas.y0, canvas.x1, canvas.y1)) return;
  if (rescue::blank_picture(picture)) return;
  rescue::Settings keep;
  keep.store = settings.store;
  keep.write_budget = settings.write_budget;
  if (settings.png_copies) {
    keep.png_copy = [&picture, colours = picture_png::colours_on_show(machine.graphics())](
                        std::FILE* file) { return write_png_copy(file, picture, colours); };
  }
  notifier.tell(rescue::told(rescue::keep_picture(keep, picture), settings.store));
}

std::optional<uint64_t> test_write_budget(const std::string& test_disk) {
  constexpr std::string_view key = "write_budget=";
  const std::size_t at = test_disk.find(key);
  if (at == std::string::npos) return std::nullopt;
  uint64_t bytes = 0;
  const char* from = test_disk.data() + at + key.size();
  if (std::from_chars(from, test_disk.data() + test_disk.size(), bytes).ec != std::errc{})
    return std::nullopt;
  return bytes;
}

}  // namespace app
