// The program's whole state as one record, and the one place that resets it.
#pragma once

#include "colour/pattern_editor.h"
#include "colour/whizzo.h"
#include "colour/zoom.h"
#include "core/canvas.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/tools.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "paint/jars.h"
#include "paint/polys.h"
#include "store/printing.h"
#include "store/store.h"
#include "typing/fonts.h"
#include "typing/typing.h"

namespace core {

// Every subsystem's state, each part starting from its default member initialisers. The
// subsystems reach their part through a reference of their own (core::input, paint::canvas,
// ...), so a new part is added here and nowhere else can it be missed by a reset.
struct ProgramState {
  InputState input;
  PanelState panels;
  ToolState tools;
  paint::CanvasState canvas;
  paint::BrushState brush;
  paint::PointerState pointer;
  paint::PolysState polys;
  paint::JarState jar_state;
  paint::AreaState area;
  colour::PaletteState palette;
  colour::ZoomState zoom;
  colour::WhizzoState whizzo;
  colour::PatternEditorState pattern_editor;
  typing::TypingState typing_state;
  typing::TypingStyle typing_style;
  typing::RendererState renderer;
  store::StoreState store_state;
  store::PrintState print_state;
};
extern ProgramState program;

// Puts the whole program state back to its initial values, with the binding's own storage,
// and installs the hooks the pens need. Tests call it before each case.
void reset_program_state();

}  // namespace core
