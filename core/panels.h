// Panels and buttons: the panel tables, drawing, highlighting, hit-testing, the modal wait.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace core {

struct ButtonDef {
  uint8_t column;
  uint8_t row;
  // Excludes the two marker cells: column 0 with width 6 takes up cells 0 to 7.
  uint8_t width;
  const char* label;
};

struct PanelDef {
  uint8_t button_count;
  const ButtonDef* buttons;
};

enum PanelId : uint8_t {
  PANEL_MAIN = 1,
  PANEL_STORE = 2,
  PANEL_QUIT = 3,
  PANEL_BRUSH = 4,
  PANEL_AREA = 5,
  PANEL_WHIZZO = 6,
  PANEL_TYPING = 7,
  PANEL_POLYS = 8,
  PANEL_PRINT = 9,
  PANEL_PALETTE_EDITOR = 10,
  PANEL_YES_NO = 11,
  PANEL_ZOOM = 12,
  PANEL_PATTERN_EDITOR = 13,
};

inline constexpr uint16_t PANEL_COLOUR = 6;
inline constexpr uint16_t LABEL_COLOUR = 14;
inline constexpr char MARK_LEFT[] = "\x09";
inline constexpr char MARK_RIGHT[] = "\x0D";

// Indexed by PanelId; entry 0 is unused.
extern const std::array<PanelDef, 14> PANEL_DIRECTORY;

struct PanelState {
  uint8_t current_panel = 0;
  uint8_t panel_button_count = 0;
  const ButtonDef* panel_buttons = nullptr;
  uint8_t button_hit = 0;
  bool over_canvas = true;
  bool over_panel = false;
  bool over_palette = false;
};
extern PanelState& panels;  // a part of core::core_record

void select_panel(uint8_t id);
void draw_panel();
// Clears the panel area, makes panel id current and draws its labels; no highlights.
void open_panel(uint8_t id);
void show_main_panel();
void highlight_button(uint8_t n);
void unhighlight_button(uint8_t n);
// Highlights button n when on is set, unhighlights it otherwise.
void mark_button(uint8_t n, bool on);
void find_button();
void locate_pointer();
void wait_panel_press();
// Highlights the button found (none for 0) and waits until the pointer buttons are up, so the
// press shows while it is held; returns button_hit.
uint8_t highlight_hit_until_release();

}  // namespace core
