// Printing: the print panel (Negative, Start print, Quit) and the canvas sent to a dot-matrix
// printer as bit-image graphics, turned a quarter turn, each colour index its own grey of dots.
#pragma once

#include <array>
#include <cstdint>

namespace store {

// The print panel's buttons.
enum PrintButton : uint8_t { PRINT_NEGATIVE = 1, PRINT_START = 2, PRINT_QUIT = 3 };

struct PrintState {
  bool negative_on = true;             // print colour index 15 - c in place of c
  uint8_t shown_printer_state = 0xFF;  // 0 not ready, other values ready, 0xFF nothing shown
  bool print_aborted = false;          // ESC while waiting on the printer: nothing more is sent
};
extern PrintState& print_state;  // a part of store::store_record

// Readings of the printer's status allowed before the child is asked to wake it up.
inline constexpr uint16_t PRINTER_PATIENCE = 10'000;

// For each colour index, four 2-bit values, one per printer column of the pixel's dot cell:
// the high bit the upper dot, the low bit the lower. From 8 dots for index 0 to none for 15.
// clang-format off
inline constexpr std::array<std::array<uint8_t, 4>, 16> PRINT_DOTS{{
    {3, 3, 3, 3}, {2, 3, 3, 3}, {2, 1, 3, 3}, {2, 3, 1, 3},
    {2, 1, 3, 1}, {2, 3, 0, 3}, {2, 1, 2, 1}, {0, 3, 0, 3},
    {0, 2, 1, 2}, {0, 1, 1, 2}, {0, 1, 1, 1}, {0, 1, 0, 2},
    {0, 1, 2, 0}, {0, 1, 1, 0}, {0, 1, 0, 0}, {0, 0, 0, 0},
}};
// clang-format on

inline constexpr char PRINTING_MESSAGE[] = "Printing... press ESC to stop";
inline constexpr char WAKE_UP_MESSAGE[] = "Wake up printer - or press ESC to stop";
inline constexpr char NOT_READY_MESSAGE[] = "(Printer not ready)";

// The print panel, opened by Print on the Picture Store panel; returns when printing has ended
// or Quit was pressed, and the Picture Store panel then closes too.
void print_panel();
// Shows or erases "(Printer not ready)" when the printer's state differs from the one shown.
void show_printer_state();
// Sends the whole canvas; returns at the end or after ESC.
void print_canvas();
// Waits for the printer and sends one byte; nothing once the print is aborted.
void send_printer_byte(uint8_t byte);

}  // namespace store
