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

picture_png::Colours colours_on_show(const machine::Graphics& screen) {
  picture_png::Colours colours{};
  for (std::size_t i = 0; i < colours.size(); ++i)
    colours[i] = machine::HARDWARE_COLOURS[screen.palette()[i] & 0x0F] & 0xFFFFFF;
  return colours;
}

// The PNG copy as the window leaves one after Keep: the picture in the colours on show.
bool write_png_copy(std::FILE* file, std::span<const std::byte> picture,
                    const picture_png::Colours& colours) {
  picture_png::CanvasPixels pixels;
  if (picture_png::picture_pixels(picture, pixels)) return false;
  std::array<png_out::PaletteColour, 16> plte{};
  for (std::size_t i = 0; i < plte.size(); ++i)
    plte[i] = {static_cast<uint8_t>(colours[i] >> 16), static_cast<uint8_t>(colours[i] >> 8),
               static_cast<uint8_t>(colours[i])};
  png_out::PngLayout layout;
  layout.width = picture_png::CANVAS_WIDTH;
  layout.height = picture_png::CANVAS_HEIGHT;
  layout.bit_depth = 4;
  layout.palette = plte;
  layout.byte_per_pixel = true;
  return png_out::write_png(file, layout, [&pixels](uint32_t y) {
    return pixels.data() + static_cast<std::size_t>(y) * picture_png::CANVAS_WIDTH;
  });
}

}  // namespace

void rescue_canvas(machine::Machine& machine, const RescueSettings& settings,
                   notify::Notifier& notifier) {
  if (!settings.on) return;
  // The pointer is drawn in exclusive-or: drawing it again takes it off the picture.
  if (paint::pointer.pointer_drawn != 0) {
    try {
      paint::draw_pointer();
    } catch (const machine::MachineHalt&) {
      // The host has stopped; the pointer is off all the same (the wait comes after).
    }
  }
  const paint::Rect& canvas = paint::canvas_rect;
  std::vector<std::byte> picture(paint::SNAPSHOT_BYTES);
  if (!machine.graphics().save_image(picture, canvas.x0, canvas.y0, canvas.x1, canvas.y1)) return;
  if (rescue::blank_picture(picture)) return;
  rescue::Settings keep;
  keep.store = settings.store;
  keep.write_budget = settings.write_budget;
  if (settings.png_copies) {
    keep.png_copy = [&picture, colours = colours_on_show(machine.graphics())](std::FILE* file) {
      return write_png_copy(file, picture, colours);
    };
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
