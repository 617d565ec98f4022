// Printing. The canvas goes to the printer in 96 bands of three canvas columns each; in a
// band every canvas row, bottom first, is four printer columns of six dots (two dot rows per
// pixel), so the canvas's left edge comes out at the top of the page. The printer is read
// before every byte, with a key read before every reading, so ESC stops the print at once
// and a printer that stops taking bytes is called for with the bell and a message.
#include "store/printing.h"

#include "core/canvas.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/services.h"
#include "platform/firmware.h"
#include "platform/pens.h"

namespace store {
namespace {

constexpr uint8_t BELL = 7;
constexpr uint16_t MESSAGE_COLOUR = 12;
constexpr uint16_t WAKE_UP_COLOUR = 10;
constexpr uint8_t PRINTING_COLUMN = 10;
constexpr uint8_t WAKE_UP_COLUMN = 1;
constexpr uint8_t NOT_READY_COLUMN = 20;
constexpr uint8_t MESSAGE_ROW = 0;
constexpr int16_t BAND_COLUMNS = 3;
constexpr int BLANK_COLUMNS = 192;  // completing the band's 1,024 columns

// The printer is ready when the low byte of its status is not 0.
bool printer_ready() {
  return (platform::printer_status() & 0xFF) != 0;
}

void ring_bell() {
  // One character to standard output.
  platform::call_dos({.function = machine::dos_functions::CONSOLE_OUTPUT, .dx = BELL});
}

void send_bytes(std::initializer_list<uint8_t> bytes) {
  for (const uint8_t b : bytes) send_printer_byte(b);
}

}  // namespace

void print_panel() {
  print_state.shown_printer_state = 0xFF;
  core::wait_release();
  core::open_panel(core::PANEL_PRINT);
  if (print_state.negative_on) core::highlight_button(PRINT_NEGATIVE);
  for (;;) {
    // The message follows the printer's state while the panel waits.
    do {
      show_printer_state();
      core::draw_pointer();
      core::poll_input();
      core::draw_pointer();
    } while (!core::input.press_button && core::input.last_key == 0);

    core::find_button();
    switch (core::highlight_hit_until_release()) {
      case PRINT_START: {
        const bool ready = print_state.shown_printer_state != 0;
        if (ready) {
          platform::draw_cell_text(PRINTING_COLUMN, MESSAGE_ROW, PRINTING_MESSAGE, MESSAGE_COLOUR);
          print_canvas();
        }
        core::unhighlight_button(PRINT_START);
        if (ready) return;
        break;
      }
      case PRINT_NEGATIVE:
        // Coming on, it keeps the highlight the press gave it.
        if (print_state.negative_on) core::unhighlight_button(PRINT_NEGATIVE);
        print_state.negative_on = !print_state.negative_on;
        break;
      case PRINT_QUIT:
        return;
      default:
        break;
    }
  }
}

void show_printer_state() {
  const auto s = static_cast<uint8_t>(platform::printer_status() & 0xFF);
  if (s == print_state.shown_printer_state) return;
  print_state.shown_printer_state = s;
  // Drawn in the panel's own colour, the message is erased.
  platform::draw_cell_text(NOT_READY_COLUMN, MESSAGE_ROW, NOT_READY_MESSAGE,
                           s == 0 ? MESSAGE_COLOUR : core::PANEL_COLOUR);
}

void print_canvas() {
  print_state.print_aborted = false;
  send_bytes({0x1B, 0x40});        // initialise the printer
  send_bytes({0x1B, 0x41, 0x06});  // lines 6/72 inch apart
  const core::Rect& c = core::canvas_rect;
  for (int16_t x = c.x0; x + BAND_COLUMNS - 1 <= c.x1; x = static_cast<int16_t>(x + BAND_COLUMNS)) {
    // Any other key read here is dropped.
    if (core::read_key() == core::KEY_ESCAPE || print_state.print_aborted) {
      while (core::read_key() != 0) {
      }
      return;  // no form feed: the page stops where it is
    }
    send_bytes({0x1B, 0x4C, 0x00, 0x04});  // 1,024 columns at 120 dots an inch
    for (int16_t y = c.y0; y <= c.y1; ++y) {
      std::array<uint8_t, 4> b{};
      for (int16_t j = 0; j < BAND_COLUMNS; ++j) {
        auto colour =
            static_cast<uint8_t>(platform::read_pixel(static_cast<int16_t>(x + j), y) & 0x0F);
        if (print_state.negative_on) colour = static_cast<uint8_t>(15 - colour);
        for (std::size_t k = 0; k < b.size(); ++k)
          b[k] = static_cast<uint8_t>(b[k] * 4 + PRINT_DOTS[colour][k]);
      }
      for (const uint8_t byte : b) send_printer_byte(byte);
    }
    for (int i = 0; i < BLANK_COLUMNS; ++i) send_printer_byte(0x00);
    send_bytes({0x0D, 0x0A});
  }
  send_printer_byte(0x0C);  // form feed
}

void send_printer_byte(uint8_t byte) {
  if (print_state.print_aborted) return;
  uint32_t readings = 0;
  bool ready = false;
  while (!ready && readings <= PRINTER_PATIENCE) {
    // Keys other than ESC are dropped.
    if (core::read_key() == core::KEY_ESCAPE) {
      print_state.print_aborted = true;
      return;
    }
    ++readings;
    ready = printer_ready();
  }
  if (ready && readings <= PRINTER_PATIENCE) {
    platform::printer_output(byte);
    return;
  }

  platform::draw_cell_text(PRINTING_COLUMN, MESSAGE_ROW, PRINTING_MESSAGE, core::PANEL_COLOUR);
  ring_bell();
  platform::draw_cell_text(WAKE_UP_COLUMN, MESSAGE_ROW, WAKE_UP_MESSAGE, WAKE_UP_COLOUR);
  while (!printer_ready()) {
    if (core::read_key() == core::KEY_ESCAPE) {
      print_state.print_aborted = true;
      return;
    }
  }
  platform::draw_cell_text(WAKE_UP_COLUMN, MESSAGE_ROW, WAKE_UP_MESSAGE, core::PANEL_COLOUR);
  platform::draw_cell_text(PRINTING_COLUMN, MESSAGE_ROW, PRINTING_MESSAGE, MESSAGE_COLOUR);
  platform::printer_output(byte);
}

}  // namespace store
