// The four Jars: filling one with the painting method in hand, picking one up, and the flash that
// answers a fill; the Jar keys make a filled Jar keep no colour.
#include "paint/jars.h"

#include <cstddef>
#include <cstdint>

#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "paint/brush.h"
#include "paint/polys.h"

namespace paint {

namespace {

constexpr uint16_t FLASH_ON_UNITS = 5;
constexpr uint16_t FLASH_OFF_UNITS = 3;
constexpr int FLASHES = 3;
// The keyboard-state entries that make a filled Jar keep no colour.
constexpr int JAR_KEY_A = 0;
constexpr int JAR_KEY_B = 1;

bool valid_jar(int j) {
  return j >= 0 && j < static_cast<int>(jar_state.jars.size());
}

}  // namespace

void pick_up_jar(int j) {
  if (!valid_jar(j)) return;
  const Jar& jar = jar_state.jars[static_cast<std::size_t>(j)];

  // Taken even though the picture does not change, so an Undo now changes nothing.
  core::save_canvas();
  core::unhighlight_button(core::tools.current_tool);
  core::tools.current_tool = jar.tool;
  core::highlight_button(core::tools.current_tool);

  if (jar.colour != NO_COLOUR) {
    core::palette.palette_selection = jar.colour;
    core::draw_selection_pad();
  }

  if (core::tools.current_tool == core::TOOL_BRUSH) {
    brush.brush_shape = jar.setting_a;
    brush.brush_size = jar.setting_b;
    set_brush_size();
  } else if (core::tools.current_tool == core::TOOL_POLYS) {
    polys.poly_filled = jar.setting_a;
    polys.poly_shape = jar.setting_b;
  }

  core::wait_release();
  core::unhighlight_button(core::panels.button_hit);  // marked only while it was held
}

void fill_jar(int j) {
  if (!valid_jar(j)) return;
  Jar& jar = jar_state.jars[static_cast<std::size_t>(j)];

  const uint8_t button = core::panels.button_hit;
  for (int i = 0; i < FLASHES; ++i) {
    core::highlight_button(button);
    core::delay(FLASH_ON_UNITS);
    core::unhighlight_button(button);
    core::delay(FLASH_OFF_UNITS);
  }

  jar.tool = core::tools.current_tool;
  if (core::key_state_held(JAR_KEY_A) || core::key_state_held(JAR_KEY_B)) {
    jar.colour = NO_COLOUR;
  } else {
    jar.colour = static_cast<uint8_t>(core::palette.palette_selection);
  }

  // Other tools leave the settings as they were; they only matter for Brush and Polys.
  if (core::tools.current_tool == core::TOOL_BRUSH) {
    jar.setting_a = brush.brush_shape;
    jar.setting_b = brush.brush_size;
  } else if (core::tools.current_tool == core::TOOL_POLYS) {
    jar.setting_a = polys.poly_filled;
    jar.setting_b = polys.poly_shape;
  }

  core::wait_release();
}

}  // namespace paint
