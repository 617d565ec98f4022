// The firmware binding: one operation per firmware function the program uses.
//
// Each operation fills a parameter block of 16-bit words in fixed storage and raises the
// firmware interrupt of the bound machine. Drawing calls read their attributes through a far
// address to an attribute block kept here between calls; set_*_attributes rewrite a whole
// block. Nothing above this file talks to the machine, and it shows the program only the
// machine's contract (machine/contract.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "machine/contract.h"
#include "platform/colour_codes.h"

namespace platform {

using machine::FarAddress;
using machine::SCAN_WAIT_LINE;

struct Point {
  int16_t x = 0;
  int16_t y = 0;
};

inline constexpr uint16_t PATTERN_SLOT = 8;
inline constexpr uint16_t PATTERN_PREVIEW_SLOT = 9;

// The attribute blocks, word for word.
using LineAttributes = std::array<uint16_t, 5>;
using FillAttributes = std::array<uint16_t, 5>;
using CircleAttributes = std::array<uint16_t, 5>;
using SeedFillAttributes = std::array<uint16_t, 7>;
using MarkerAttributes = std::array<uint16_t, 6>;
using TextAttributes = std::array<uint16_t, 7>;

struct AttributeBlocks {
  LineAttributes line{};
  FillAttributes fill{};
  CircleAttributes circle{};
  SeedFillAttributes seed_fill{};
  MarkerAttributes marker{};
  TextAttributes text{};
};

// The binding's storage: attribute blocks and what DOS left behind. Plain data, reset with
// the rest of the program's state.
struct FirmwareState {
  AttributeBlocks blocks{};
  uint16_t dos_error_code = 0;
  machine::DosResult dos_result{};  // AX, BX, CX, DX and the carry after the last call_dos
};
extern FirmwareState& firmware_state;  // a part of platform_state

// Binds the program to a machine and maps the binding's storage into its far memory.
void bind_machine(machine::Machine& m);
machine::Machine& bound_machine();

// Far address of program storage, for blocks and buffers handed to the firmware.
FarAddress far_address(std::span<std::byte> bytes);
FarAddress far_address(std::span<const std::byte> bytes);

// --- attribute blocks ------------------------------------------------------------------------
void set_line_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                         uint16_t zero3, uint16_t zero4);
void set_fill_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                         uint16_t zero3, uint16_t zero4);
void set_circle_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                           uint16_t zero3, uint16_t zero4);
void set_seed_fill_attributes(uint16_t style, uint16_t pattern_slot, uint16_t colour_word,
                              uint16_t zero3, uint16_t zero4, uint16_t zero5, uint16_t zero6);
void set_marker_attributes(uint16_t kind, uint16_t size_x, uint16_t size_y, uint16_t colour_word,
                           uint16_t address_offset, uint16_t address_segment);
void set_text_attributes(uint16_t zero0, uint16_t magnify_y, uint16_t magnify_x,
                         uint16_t colour_word, uint16_t font_selector);
// The font selectors of TextAttributes' word 4; PROGRAM_FONT is the font set by set_text_font.
using machine::BUILT_IN_FONT;
using machine::PROGRAM_FONT;

// Words 5 and 6 of TextAttributes: the program font the text calls read with PROGRAM_FONT.
void set_text_font(std::span<const std::byte> font);

// --- graphics (subsystem 6) --------------------------------------------------------------
void open_graphics();
void close_graphics();
void draw_markers(int16_t x, int16_t y);  // one dot
void draw_polyline(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void draw_polyline(std::span<const Point> points);
void fill_polygon(std::span<const Point> points);
void fill_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1);  // four-corner polygon
void flood_fill(int16_t x, int16_t y);
// length -1: up to the zero byte.
void draw_text(const char* text, int16_t x, int16_t y, int16_t length = -1);
void set_clip_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void set_clipping(uint16_t flag);
void set_palette_entry(uint16_t index, uint16_t colour);
void define_pattern(uint16_t slot, std::span<const std::byte, 8> pattern);
uint16_t read_pixel(int16_t x, int16_t y);
void overlay_image(std::span<const std::byte> buffer, int16_t x, int16_t y, uint16_t key);
void copy_rectangle(int16_t x0, int16_t y0, int16_t x1, int16_t y1, int16_t x, int16_t y,
                    uint16_t key);
void save_image(std::span<std::byte> buffer, int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void restore_image(std::span<std::byte> buffer, int16_t x, int16_t y);
void set_screen_colour(uint16_t colour);
uint16_t get_screen_colour();
void draw_circle(int16_t x, int16_t y, int16_t radius);
void draw_ellipse(int16_t x, int16_t y, int16_t radius_x, int16_t radius_y);
uint16_t read_scan_position();

// --- pointer (subsystem 5) ----------------------------------------------------------------
void pointer_open();
void pointer_close();
uint16_t read_pointer_buttons();
void set_pointer_limits(int16_t x0, int16_t y0, int16_t x1, int16_t y1);
void read_pointer_position(int16_t& x, int16_t& y);
void set_pointer_ratio(uint16_t x_ratio, uint16_t y_ratio);

// --- keyboard state (subsystem 9) ---------------------------------------------------------
FarAddress get_key_state_table();
// Reads one byte of memory the firmware gave a far address for (the keyboard state table).
uint8_t read_far_byte(FarAddress base, uint16_t offset);

// --- printer (subsystem 1) -----------------------------------------------------------------
uint16_t printer_status();
void printer_output(uint8_t byte);

// --- DOS (interrupt 0x21) ------------------------------------------------------------------
// One call's registers, filled by name: AH the function, AL what it takes there, the rest as the
// function needs them; ds and es are the segments of calls that take addresses (DS:DX, DS:SI,
// ES:DI). What is not named is 0.
struct DosCall {
  uint8_t function = 0;
  uint8_t al = 0;
  uint16_t bx = 0;
  uint16_t cx = 0;
  uint16_t dx = 0;
  uint16_t di = 0;
  uint16_t si = 0;
  uint16_t ds = 0;
  uint16_t es = 0;
};
// Returns AX, or -1 with the error code stored when the carry flag comes back set.
int16_t call_dos(const DosCall& call);

// The machine's busy-delay service behind the program's delay: n units of about 4 ms.
void machine_delay(uint16_t units);

}  // namespace platform
