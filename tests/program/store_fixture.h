// The program with its Picture Store on a real temporary folder: Store, Keep, Fetch and
// Overlay by the buttons a child presses, picture files read and decoded by the format alone,
// and what a message box or the panels show.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/panels.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace store_test {

namespace fs = std::filesystem;

inline constexpr std::size_t PICTURE_BYTES = 29968;

inline const std::string STORE = press(core::PANEL_MAIN, MAIN_STORE);
inline const std::string KEEP = press(core::PANEL_STORE, STORE_KEEP);
inline const std::string FETCH = press(core::PANEL_STORE, STORE_FETCH);
inline const std::string NEW_CATALOGUE = press(core::PANEL_STORE, STORE_NEW_CATALOGUE);
inline const std::string CATALOGUE = press(core::PANEL_STORE, STORE_CATALOGUE);
inline const std::string OVERLAY = press(core::PANEL_STORE, STORE_OVERLAY);
inline const std::string YES = press(core::PANEL_YES_NO, YES_NO_YES);
inline const std::string ANY_KEY = "type x\n";

// Text for the entry line: backslash and Delete written as the script's escapes, Enter at
// the end.
inline std::string typed_line(const std::string& text) {
  std::string s = "type ";
  for (const char c : text) {
    if (c == '\\') {
      s += "\\\\";
    } else if (c == 127) {
      s += "\\d";
    } else {
      s += c;
    }
  }
  return s + "\\r\n";
}

inline std::string read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}
inline void write_bytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A whole picture file whose pixel (x, y) is (x * 3 + y + seed) % 16.
inline std::string picture(int seed) {
  std::string bytes(PICTURE_BYTES, '\0');
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; x += 4) {
      uint16_t word = 0;
      for (int j = 0; j < 4; ++j)
        word = static_cast<uint16_t>(word | (((x + j) * 3 + y + seed) % 16) << (12 - 4 * j));
      const std::size_t at =
          16 + static_cast<std::size_t>(249 - y) * 144 + static_cast<std::size_t>(x / 4) * 2;
      bytes[at] = static_cast<char>(word & 0xFF);
      bytes[at + 1] = static_cast<char>(word >> 8);
    }
  return bytes;
}

// A picture file's pixel, decoded by the format alone: 16 header bytes, then 208 rows of 72
// little-endian words, top row first, pixel 4k in the word's top nibble.
inline uint8_t file_pixel(const std::string& bytes, int x, int y) {
  const std::size_t at =
      16 + static_cast<std::size_t>(249 - y) * 144 + static_cast<std::size_t>(x / 4) * 2;
  const auto word = static_cast<uint16_t>(static_cast<uint8_t>(bytes[at]) |
                                          (static_cast<uint8_t>(bytes[at + 1]) << 8));
  return static_cast<uint8_t>((word >> (12 - 4 * (x % 4))) & 0xF);
}

class StoreFixture : public ProgramTest {
 protected:
  bool canvas_shows(const std::string& file) const {
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x)
        if (pixel(x, y) != file_pixel(file, x, y)) return false;
    return true;
  }

  // A one-line message box as show_message_box places it.
  bool message_shown(const std::string& line) { return shows_text(4, 11, line, 13); }
  bool main_panel_shown() { return shows_text(1, 3, "Draw", core::LABEL_COLOUR); }
};

}  // namespace store_test
