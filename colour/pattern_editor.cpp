// The pattern editor. While it is open the picture is kept in the CanvasSnapshot and the
// canvas shows the editor box; Quit exchanges them back. The preview fills through pattern
// slot 9 so that slot 8, which the pens keep track of, stays the painting pattern.
#include "colour/pattern_editor.h"

#include <algorithm>
#include <array>
#include <span>

#include "colour/pixel_block.h"
#include "core/canvas.h"
#include "core/help_texts.h"
#include "core/input.h"
#include "core/messages.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/services.h"
#include "core/tools.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace colour {

namespace {

constexpr uint16_t BOX_FRAME_COLOUR = 14;
constexpr uint16_t BOX_FILL_COLOUR = 8;
constexpr uint16_t FILL_PATTERN_STYLE = 2;
constexpr core::ColourCode EDITING_COLOUR_FOR_A_PATTERN = 10;
constexpr int16_t BLOCK_SIDE = 4;

core::Pattern& table_entry(core::ColourCode code) {
  return core::palette.pattern_table.at(static_cast<std::size_t>(code - core::FIRST_PATTERN_CODE));
}

// The fat point under the canvas pointer; outside the block, the nearest one on its edge.
int16_t fat_index(int16_t at, int16_t origin) {
  return static_cast<int16_t>(std::clamp((at - origin) / EDIT_FAT_SIZE, 0, BLOCK_SIDE - 1));
}

void quit_pattern_editor() {
  core::restore_canvas();  // the picture back on the screen
  // The snapshot holds the editor box now, not a picture to undo to.
  core::canvas.snapshot_valid = false;
  core::restore_tool();
  pattern_editor.pattern_editor_open = false;
  if (pattern_editor.pattern_saved) {
    core::palette.palette_selection = pattern_editor.edited_code;
    core::draw_selection_pad();
  }
}

void save_pattern() {
  store_edit_pattern();
  core::draw_palette_bar();  // the pattern's cell shows the new pattern, and slot 8 is fresh
  core::unhighlight_button(PATTERN_EDITOR_SAVE);
  pattern_editor.pattern_saved = true;
}

// The help page goes over the picture, not over the editor; afterwards the box is drawn
// again from the table, so an edit not saved is dropped.
void pattern_editor_help() {
  core::restore_canvas();
  core::show_help_page(core::PATTERN_EDITOR_HELP);
  core::save_canvas();
  draw_pattern_editor();
  core::unhighlight_button(PATTERN_EDITOR_HELP_BUTTON);
}

}  // namespace

void show_pattern_preview() {
  platform::define_pattern(
      platform::PATTERN_PREVIEW_SLOT,
      std::as_bytes(std::span<const uint16_t, 4>(pattern_editor.edit_pattern)));
  platform::set_fill_attributes(FILL_PATTERN_STYLE, platform::PATTERN_PREVIEW_SLOT, 0, 0, 0);
  platform::fill_rectangle(PREVIEW_X0, PREVIEW_Y0, PREVIEW_X1, PREVIEW_Y1);
}

void load_edit_pattern() {
  pattern_editor.edit_pattern = table_entry(pattern_editor.edited_code);
  show_pattern_preview();
  draw_fat_points(0, 0, BLOCK_SIDE, BLOCK_SIDE,
                  std::span<const uint16_t>(pattern_editor.edit_pattern), BLOCK_SIDE, BLOCK_SIDE,
                  FAT_BLOCK_X, FAT_BLOCK_Y, EDIT_FAT_SIZE);
}

void store_edit_pattern() {
  table_entry(pattern_editor.edited_code) = pattern_editor.edit_pattern;
}

void draw_pattern_editor() {
  core::draw_framed_box(EDITOR_BOX_X0, EDITOR_BOX_Y0, EDITOR_BOX_X1, EDITOR_BOX_Y1,
                        BOX_FRAME_COLOUR, BOX_FILL_COLOUR);
  load_edit_pattern();
}

void open_pattern_editor() {
  core::save_canvas();
  // Only base colours go on the fat points: a pattern selected becomes the pattern edited.
  if (core::is_pattern(core::palette.palette_selection)) {
    pattern_editor.edited_code = core::palette.palette_selection;
    core::palette.palette_selection = EDITING_COLOUR_FOR_A_PATTERN;
  } else {
    pattern_editor.edited_code = core::FIRST_PATTERN_CODE;
  }
  core::draw_selection_pad();
  pattern_editor.editing_colour = core::palette.palette_selection;
  draw_pattern_editor();
  core::open_panel(core::PANEL_PATTERN_EDITOR);
  if (core::palette.palette_page == 1) core::highlight_button(PATTERN_EDITOR_PATTERNS);
  core::select_tool(core::TOOL_DRAW);
  pattern_editor.pattern_editor_open = true;
  pattern_editor.pattern_saved = false;
}

// A press that starts outside the block paints nothing; one that starts inside paints every
// fat point it passes until the button is let go.
void pattern_editor_canvas_press() {
  if (platform::point_in_box(core::input.canvas_x, core::input.canvas_y, FAT_BLOCK_X, FAT_BLOCK_Y,
                             FAT_BLOCK_X + BLOCK_SIDE * EDIT_FAT_SIZE - 1,
                             FAT_BLOCK_Y + BLOCK_SIDE * EDIT_FAT_SIZE - 1) == 0) {
    // The main loop would hand the held press back on the next pass; it is used up here so
    // that dragging it onto the block paints nothing.
    core::wait_release();
    return;
  }
  const core::ColourCode colour = pattern_editor.editing_colour;
  do {
    const int16_t i = fat_index(core::input.canvas_x, FAT_BLOCK_X);
    const int16_t j = fat_index(core::input.canvas_y, FAT_BLOCK_Y);
    set_block_pixel(i, j, static_cast<uint8_t>(colour & 0x0F),
                    std::span<uint16_t>(pattern_editor.edit_pattern), BLOCK_SIDE, BLOCK_SIDE);
    draw_fat_point(i, j, colour, FAT_BLOCK_X, FAT_BLOCK_Y, EDIT_FAT_SIZE);
    show_pattern_preview();
    core::draw_pointer();
    core::poll_input();
    core::draw_pointer();
  } while (core::input.press_button);
}

void pattern_editor_panel_press() {
  core::find_button();
  const uint8_t hit = core::highlight_hit_until_release();
  switch (hit) {
    case PATTERN_EDITOR_PATTERNS:
      // Left marked exactly while page 1 is shown.
      if (core::palette.palette_page == 1) core::unhighlight_button(PATTERN_EDITOR_PATTERNS);
      core::palette.palette_page = core::palette.palette_page == 0 ? 1 : 0;
      core::draw_palette_bar();
      break;
    case PATTERN_EDITOR_QUIT:
      quit_pattern_editor();
      break;
    case PATTERN_EDITOR_SAVE:
      save_pattern();
      break;
    case PATTERN_EDITOR_HELP_BUTTON:
      pattern_editor_help();
      break;
    default:
      break;
  }
}

void pattern_editor_pick() {
  if (core::is_pattern(core::palette.palette_selection)) {
    pattern_editor.edited_code = core::palette.palette_selection;
    load_edit_pattern();  // an edit not saved is dropped
    // The pad keeps showing the colour the fat points are painted in.
    core::palette.palette_selection = pattern_editor.editing_colour;
  } else {
    pattern_editor.editing_colour = core::palette.palette_selection;
  }
}

}  // namespace colour
