/*
 * Assigns a default-built value to one state struct after another, then hands the platform layer
 * its two callbacks, for pattern bytes and the scan wait.
 */
#include "core/program_state.h"

#include "colour/palette.h"
#include "colour/pattern_editor.h"
#include "colour/whizzo.h"
#include "colour/zoom.h"
#include "core/input.h"
#include "core/main_loop.h"
#include "core/panels.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "paint/canvas.h"
#include "paint/jars.h"
#include "paint/pointer.h"
#include "paint/polys.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "typing/typing.h"

namespace core {

void reset_program_state() {
  input = {};
  // Assigned through a reference, so the state is overwritten in place; with a button count of 0,
  // no button can be hit until select_panel runs.
  panels = {};
  tools = {};
  paint::canvas = {};
  paint::brush = {};
  paint::pointer = {};
  paint::polys = {};
  paint::jar_state = {};
  paint::area = {};
  colour::palette = {};
  colour::zoom = {};
  colour::whizzo = {};
  colour::pattern_editor = {};
  typing::typing_state = {};
  platform::firmware_state = {};
  platform::pen_state = {};

  // Installed after the platform structs are reset, so that the reset cannot drop the hooks.
  platform::set_pattern_lookup(colour::pattern_bytes);
  platform::set_scan_wait(paint::wait_for_scan);
}

}  // namespace core
