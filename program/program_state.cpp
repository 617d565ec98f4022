// The one reset: every level's record assigned afresh, so a run, or a test, starts as the program
// does.
#include "program/program_state.h"

#include "colour/colour_record.h"
#include "core/core_record.h"
#include "paint/paint_record.h"
#include "paint/tool_pointers.h"
#include "platform/platform_state.h"
#include "store/store_record.h"
#include "typing/typing_record.h"

namespace program {

// A new level's record is reset here too; within a level a new part joins its record.
void reset_program_state() {
  core::core_record = {};
  paint::paint_record = {};
  colour::colour_record = {};
  typing::typing_record = {};
  store::store_record = {};
  platform::platform_state = {};

  platform::set_pattern_lookup(core::pattern_bytes);
  platform::set_scan_wait(core::wait_for_scan);
  paint::install_tool_pointers();
  colour::install_zoom_pointer();
  typing::install_typing_pointer();
}

}  // namespace program
