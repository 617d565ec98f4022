// Function numbers of the firmware services, by subsystem, and of the DOS services (AH of
// interrupt 0x21): the contract between the program, which raises them, and the machine,
// which serves them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace machine {

namespace graphics_functions {
enum GraphicsFunction : uint16_t {
  OPEN = 0x01,
  CLOSE = 0x03,
  DRAW_MARKERS = 0x05,
  DRAW_POLYLINE = 0x06,
  FILL_POLYGON = 0x07,
  FLOOD_FILL = 0x08,
  DRAW_TEXT = 0x09,
  SET_CLIP_RECTANGLE = 0x0A,
  SET_CLIPPING = 0x0C,
  SET_PALETTE_ENTRY = 0x0E,
  DEFINE_PATTERN = 0x12,
  READ_PIXEL = 0x17,
  OVERLAY_IMAGE = 0x1A,
  COPY_RECTANGLE = 0x1B,
  SAVE_IMAGE = 0x1D,
  RESTORE_IMAGE = 0x20,
  SET_SCREEN_COLOUR = 0x21,
  GET_SCREEN_COLOUR = 0x22,
  DRAW_CIRCLE = 0x24,
  DRAW_ELLIPSE = 0x26,
  READ_SCAN_POSITION = 0x2B,
};
}  // namespace graphics_functions

// The font selectors of DRAW_TEXT's text attributes (word 4).
inline constexpr uint16_t BUILT_IN_FONT = 1;
inline constexpr uint16_t PROGRAM_FONT = 2;  // the font at the attributes' far address

// The scan line the program's wait for the display stops on (it reads the scan position
// until it reaches the line, then until it is back at it); the machine makes that wait a sleep.
inline constexpr uint16_t SCAN_WAIT_LINE = 51;

namespace pointer_functions {
enum PointerFunction : uint16_t {
  POINTER_OPEN = 1,
  POINTER_CLOSE = 2,
  READ_BUTTONS = 3,
  SET_LIMITS = 4,
  READ_POSITION = 6,
  SET_RATIO = 12,
};
}  // namespace pointer_functions

namespace keyboard_functions {
inline constexpr uint16_t GET_KEY_STATE_TABLE = 3;
}  // namespace keyboard_functions

namespace printer_functions {
enum PrinterFunction : uint16_t {
  PRINTER_STATUS = 1,
  PRINTER_OUTPUT = 2,
};
}  // namespace printer_functions

namespace dos_functions {
enum DosFunction : uint8_t {
  CONSOLE_OUTPUT = 0x02,
  DIRECT_CONSOLE = 0x06,
  PRINT_STRING = 0x09,
  SELECT_DRIVE = 0x0E,
  CURRENT_DRIVE = 0x19,
  SET_FIND_AREA = 0x1A,
  FREE_SPACE = 0x36,
  CHANGE_DIRECTORY = 0x3B,
  CREATE_FILE = 0x3C,
  OPEN_FILE = 0x3D,
  CLOSE_FILE = 0x3E,
  READ_FILE = 0x3F,
  WRITE_FILE = 0x40,
  DELETE_FILE = 0x41,
  CURRENT_DIRECTORY = 0x47,
  EXIT_PROCESS = 0x4C,
  FIND_FIRST = 0x4E,
  FIND_NEXT = 0x4F,
  // DS:DX = a directory path ending in a backslash (or empty: the current directory) with 13
  // bytes after it; makes a new file of a name no entry has, puts its name after the path and
  // opens it (AX = the handle). Ours are eight hexadecimal digits and the extension $$$.
  CREATE_UNIQUE_FILE = 0x5A,
  // As CREATE_FILE, but fails (FILE_EXISTS) when anything of that name is there.
  CREATE_NEW_FILE = 0x5B,
  // Ours, not DOS's (whose rename refuses an existing target): renames DS:DX to ES:DI,
  // replacing a file of the new name in one step, so a reader sees the old file or the new.
  REPLACE_FILE = 0xE1,
};
}  // namespace dos_functions

// The find-data area a directory search (FIND_FIRST, FIND_NEXT) fills: the entry's attribute
// byte and its zero-terminated name at these offsets.
inline constexpr std::size_t FIND_DATA_BYTES = 43;
inline constexpr std::size_t FIND_ATTRIBUTE_OFFSET = 21;
inline constexpr std::size_t FIND_NAME_OFFSET = 30;

// DOS attribute bits.
inline constexpr uint8_t ATTRIBUTE_READ_ONLY = 0x01;
inline constexpr uint8_t ATTRIBUTE_HIDDEN = 0x02;
inline constexpr uint8_t ATTRIBUTE_SYSTEM = 0x04;
inline constexpr uint8_t ATTRIBUTE_DIRECTORY = 0x10;
inline constexpr uint8_t ATTRIBUTE_ARCHIVE = 0x20;

// CURRENT_DIRECTORY writes at most this many bytes: the path and its zero terminator.
inline constexpr std::size_t DIRECTORY_TEXT_BYTES = 64;

// AX from FREE_SPACE when the drive asked about is not there.
inline constexpr uint16_t NO_SUCH_DRIVE = 0xFFFF;

}  // namespace machine
