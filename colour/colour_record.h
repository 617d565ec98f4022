// The colour tools' part of the program state: one record of their parts.
#pragma once

#include "colour/pattern_editor.h"
#include "colour/whizzo.h"
#include "colour/zoom.h"

namespace colour {

// Each part starts from its default member initialisers and is reached through a reference
// of its own (colour::zoom, colour::whizzo, ...).
struct ColourRecord {
  ZoomState zoom;
  WhizzoState whizzo;
  PatternEditorState pattern_editor;
};
extern ColourRecord colour_record;

}  // namespace colour
