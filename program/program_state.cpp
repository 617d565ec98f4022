#include "program/program_state.h"

#include "platform/platform_state.h"

namespace core {

ProgramState program;

InputState& input = program.input;
PanelState& panels = program.panels;
ToolState& tools = program.tools;

}  // namespace core

namespace paint {

CanvasState& canvas = core::program.canvas;
BrushState& brush = core::program.brush;
PointerState& pointer = core::program.pointer;
PolysState& polys = core::program.polys;
JarState& jar_state = core::program.jar_state;
AreaState& area = core::program.area;

}  // namespace paint

namespace colour {

PaletteState& palette = core::program.palette;
ZoomState& zoom = core::program.zoom;
WhizzoState& whizzo = core::program.whizzo;
PatternEditorState& pattern_editor = core::program.pattern_editor;

}  // namespace colour

namespace typing {

TypingState& typing_state = core::program.typing_state;
TypingStyle& typing_style = core::program.typing_style;
RendererState& renderer = core::program.renderer;

}  // namespace typing

namespace store {

StoreState& store_state = core::program.store_state;
PrintState& print_state = core::program.print_state;

}  // namespace store

namespace core {

void reset_program_state() {
  program = {};
  platform::platform_state = {};

  platform::set_pattern_lookup(colour::pattern_bytes);
  platform::set_scan_wait(paint::wait_for_scan);
}

}  // namespace core
