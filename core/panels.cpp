// Panels and buttons along the bottom of the screen: drawing a panel, highlighting and marking a
// button, and finding the button under the pointer or named by a key.
#include "core/panels.h"

#include "core/canvas.h"
#include "core/input.h"
#include "core/pointer.h"
#include "core/services.h"
#include "core/tools.h"
#include "platform/pens.h"

namespace core {

namespace {

constexpr int CELL_WIDTH = 8;
constexpr int CELL_HEIGHT = 10;

// Button n of the panel on show, or nullptr for 0 and numbers past its count.
const ButtonDef* button(uint8_t n) {
  if (n == 0 || n > panels.panel_button_count || panels.panel_buttons == nullptr) return nullptr;
  return &panels.panel_buttons[n - 1];
}

void draw_markers_of(uint8_t n, uint16_t colour) {
  const ButtonDef* b = button(n);
  if (b == nullptr) return;
  platform::draw_cell_text(b->column, b->row, MARK_LEFT, colour);
  platform::draw_cell_text(static_cast<uint8_t>(b->column + b->width + 1), b->row, MARK_RIGHT,
                           colour);
}

uint8_t hit_by_position() {
  // The pointer never leaves the screen, but a negative position must not round into row 0.
  if (input.pointer_x < 0 || input.pointer_y < 0) return 0;
  const int cx = input.pointer_x / CELL_WIDTH;
  const int cy = input.pointer_y / CELL_HEIGHT;
  for (uint8_t i = 0; i < panels.panel_button_count; ++i) {
    const ButtonDef& b = panels.panel_buttons[i];
    // Both marker cells belong to the button.
    if (b.row == cy && b.column <= cx && cx <= b.column + b.width + 1) {
      return static_cast<uint8_t>(i + 1);
    }
  }
  return 0;
}

uint8_t hit_by_key() {
  if (input.last_key > 95) input.last_key = static_cast<uint8_t>(input.last_key & 95);
  for (uint8_t i = 0; i < panels.panel_button_count; ++i) {
    const char* label = panels.panel_buttons[i].label;
    if (static_cast<uint8_t>(label[0]) == input.last_key) return static_cast<uint8_t>(i + 1);
  }
  return 0;
}

}  // namespace

void select_panel(uint8_t id) {
  if (id >= PANEL_DIRECTORY.size()) return;
  panels.current_panel = id;
  panels.panel_button_count = PANEL_DIRECTORY[id].button_count;
  panels.panel_buttons = PANEL_DIRECTORY[id].buttons;
}

void draw_panel() {
  for (uint8_t i = 0; i < panels.panel_button_count; ++i) {
    const ButtonDef& b = panels.panel_buttons[i];
    platform::draw_cell_text(static_cast<uint8_t>(b.column + 1), b.row, b.label, LABEL_COLOUR);
  }
}

void open_panel(uint8_t id) {
  clear_panel_area();
  select_panel(id);
  draw_panel();
}

void show_main_panel() {
  select_panel(PANEL_MAIN);
  draw_panel();
  highlight_button(tools.current_tool);
}

void highlight_button(uint8_t n) {
  draw_markers_of(n, LABEL_COLOUR);
}

void unhighlight_button(uint8_t n) {
  draw_markers_of(n, PANEL_COLOUR);
}

void mark_button(uint8_t n, bool on) {
  if (on) {
    highlight_button(n);
  } else {
    unhighlight_button(n);
  }
}

void find_button() {
  panels.button_hit = 0;
  if (input.press_button || input.op_button) {
    panels.button_hit = hit_by_position();
  } else if (input.last_key != 0) {
    panels.button_hit = hit_by_key();
  }
}

void locate_pointer() {
  const Rect& c = canvas_rect;
  panels.over_panel = input.pointer_y < c.y0;
  panels.over_canvas = !panels.over_panel && input.pointer_x <= c.x1;
  panels.over_palette = !panels.over_panel && !panels.over_canvas;
}

void wait_panel_press() {
  for (;;) {
    // Located before the poll, so the caller sees the place of the previous poll.
    locate_pointer();
    draw_pointer();
    poll_input();
    draw_pointer();
    // An op press alone does not answer a modal panel.
    if (input.press_button || input.last_key != 0) {
      find_button();
      return;
    }
  }
}

uint8_t highlight_hit_until_release() {
  highlight_button(panels.button_hit);
  wait_release();
  return panels.button_hit;
}

}  // namespace core
