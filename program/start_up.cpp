// Start-up and the run: the display opened, the console cleared, the start screen drawn, the
// pointer started, and the main loop entered.
#include "core/canvas.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/services.h"
#include "core/tools.h"
#include "platform/firmware.h"
#include "platform/pens.h"
#include "program/main_loop.h"

namespace program {

namespace {

constexpr uint8_t LINE_FEED = 10;
constexpr uint8_t FORM_FEED = 12;
constexpr uint16_t MARKER_COLOUR = platform::XOR_COLOUR(14);

// One character to standard output, DL = the character.
void write_console(uint8_t ch) {
  platform::call_dos({.function = machine::dos_functions::CONSOLE_OUTPUT, .dx = ch});
}

}  // namespace

void send_console_escape(const char* text) {
  write_console(core::KEY_ESCAPE);
  for (const char* p = text; *p != '\0'; ++p) write_console(static_cast<uint8_t>(*p));
  write_console(LINE_FEED);
}

void open_display() {
  write_console(FORM_FEED);
  send_console_escape("c");
  send_console_escape("[=0h");
  send_console_escape("[;;;;1~A");
  platform::open_graphics();
  platform::pointer_open();
  core::tools.saved_screen_colour = platform::get_screen_colour();
  platform::set_screen_colour(core::PANEL_COLOUR);
  // Single dots in exclusive-or 14: the Airbrush pointer's dots.
  platform::set_marker_attributes(1, 1, 1, MARKER_COLOUR, 0, 0);
}

void close_display() {
  platform::set_screen_colour(core::tools.saved_screen_colour);
  platform::pointer_close();
  platform::close_graphics();
  send_console_escape("c");
}

void start_up() {
  open_display();
  const core::Rect& c = core::canvas_rect;
  platform::set_clip_box(c.x0, c.y0, c.x1, c.y1);
  core::revert_base_colours();
  // The first snapshot: Undo before any painting shows the empty canvas.
  core::save_canvas();
}

void start_pointer() {
  platform::pointer_open();
  platform::set_pointer_limits(0, 0, 319, 249);
  core::fetch_key_state_table();
}

void show_start_screen() {
  start_up();
  start_pointer();
  core::clear_panel_area();
  core::show_main_panel();
  core::draw_palette_bar();
}

void run_program() {
  show_start_screen();
  // The machine ends the run from inside a service; nothing here returns.
  for (;;) main_loop_pass();
}

}  // namespace program
