// The core's record (input, panels, tools, the canvas, the pointer, the palette) and the references
// each part is reached through.
#include "core/core_record.h"

namespace core {

CoreRecord core_record;

InputState& input = core_record.input;
PanelState& panels = core_record.panels;
ToolState& tools = core_record.tools;

}  // namespace core

namespace paint {

CanvasState& canvas = core::core_record.canvas;
PointerState& pointer = core::core_record.pointer;

}  // namespace paint

namespace colour {

PaletteState& palette = core::core_record.palette;

}  // namespace colour
