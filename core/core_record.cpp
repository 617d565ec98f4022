// The core's record (input, panels, tools, the canvas, the pointer, the palette) and the references
// each part is reached through.
#include "core/core_record.h"

namespace core {

CoreRecord core_record;

InputState& input = core_record.input;
PanelState& panels = core_record.panels;
ToolState& tools = core_record.tools;
CanvasState& canvas = core_record.canvas;
PointerState& pointer = core_record.pointer;
PaletteState& palette = core_record.palette;

}  // namespace core
