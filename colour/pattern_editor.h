// The pattern editor: one pattern of the palette redrawn as a 4 x 4 block of fat points, with
// a preview beside it. Not modal: it puts its box over the canvas and its panel on show, and
// the main loop routes canvas presses, panel presses and palette picks to it while it is open.
#pragma once

#include <cstdint>

#include "core/palette.h"

namespace colour {

struct PatternEditorState {
  bool pattern_editor_open = false;
  core::ColourCode edited_code = core::FIRST_PATTERN_CODE;
  core::Pattern edit_pattern{};         // the working copy, in the pattern table's layout
  core::ColourCode editing_colour = 1;  // always a base colour: only those go on the fat points
  bool pattern_saved = false;
};
extern PatternEditorState& pattern_editor;  // a part of colour::colour_record

inline constexpr uint8_t PATTERN_EDITOR_PATTERNS = 1;
inline constexpr uint8_t PATTERN_EDITOR_QUIT = 2;
inline constexpr uint8_t PATTERN_EDITOR_SAVE = 3;
inline constexpr uint8_t PATTERN_EDITOR_HELP_BUTTON = 4;

// The editor box over the canvas, the preview square and the fat-point block (screen pixels,
// inclusive corners).
inline constexpr int16_t EDITOR_BOX_X0 = 70, EDITOR_BOX_Y0 = 90;
inline constexpr int16_t EDITOR_BOX_X1 = 254, EDITOR_BOX_Y1 = 186;
inline constexpr int16_t PREVIEW_X0 = 78, PREVIEW_Y0 = 98, PREVIEW_X1 = 158, PREVIEW_Y1 = 178;
inline constexpr int16_t FAT_BLOCK_X = 166, FAT_BLOCK_Y = 98;
inline constexpr uint8_t EDIT_FAT_SIZE = 20;

// Entry points: Whizzo's Edit pattern, and the main loop's routes while the editor is open.
void open_pattern_editor();
void pattern_editor_canvas_press();
void pattern_editor_panel_press();
void pattern_editor_pick();

// The steps they are built from.
void draw_pattern_editor();
void load_edit_pattern();
void store_edit_pattern();
void show_pattern_preview();

}  // namespace colour
