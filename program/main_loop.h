// Start-up, the main loop and its dispatch.
#pragma once

namespace program {

// Start-up in its order, then the main loop; never returns (the machine halts it).
[[noreturn]] void run_program();
void start_up();
void start_pointer();
// Start-up's screen in its order: start_up, start_pointer, the main panel and the palette bar;
// what run_program shows before its main loop.
void show_start_screen();
void main_loop_pass();  // one pass: pointer, poll, erase, locate, dispatch

void open_display();
void close_display();
void send_console_escape(const char* text);

void canvas_press();
void panel_press();
void panel_op_press();

}  // namespace program
