// What every tool shares, as the core's part of the program state: one record of its parts.
#pragma once

#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/tools.h"

namespace core {

// Each part starts from its default member initialisers. The code reaches a part through a
// reference of its own (core::input, core::canvas, ...), so a part added here is reset with
// the rest and nowhere else.
struct CoreRecord {
  InputState input;
  PanelState panels;
  ToolState tools;
  CanvasState canvas;
  PointerState pointer;
  PaletteState palette;
};
extern CoreRecord core_record;

}  // namespace core
