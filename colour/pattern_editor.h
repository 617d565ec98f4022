// The pattern editor.
#pragma once

#include <cstdint>

namespace colour {

struct PatternEditorState {
  uint8_t pattern_editor_open = 0;
};
extern PatternEditorState& pattern_editor;  // a part of core::program

void pattern_editor_canvas_press();
void pattern_editor_panel_press();
void pattern_editor_pick();

}  // namespace colour
