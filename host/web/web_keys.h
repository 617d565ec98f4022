// What the browser's keyboard means to the machine: held keys as keyboard-state bits, and key
// presses as DOS console characters, mapped as the desktop maps them. Printable characters
// come from the key event's typed text (`KeyboardEvent.key`), so any keyboard layout types
// what its keys show. No browser is needed here, so the mapping is tested natively.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string_view>

#include "machine/host.h"

namespace web {

// The keys the program holds, from the key events' physical key names (`KeyboardEvent.code`).
struct HeldKeys {
  bool control_left = false;
  bool control_right = false;
  bool shift_left = false;
  bool shift_right = false;

  // Notes a key going down or up; keys the program does not hold are ignored.
  void key(std::string_view code, bool down);
  void release_all() { *this = HeldKeys{}; }
  // Sets or clears the op and jar key bits; other bits are kept.
  void apply(std::array<uint8_t, machine::KEY_STATE_BYTES>& key_state) const;
};

// The console bytes of one key press. count 0 for keys that send nothing (modifiers, F11
// which the page keeps for full screen, characters outside printable ASCII, and characters
// typed with Ctrl or a system key held, which are shortcuts rather than text; AltGr, which
// browsers report as Ctrl with Alt, still types).
struct ConsoleKey {
  std::array<uint8_t, 2> bytes{};
  uint8_t count = 0;
};
struct KeyModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};
ConsoleKey console_key(std::string_view key, KeyModifiers modifiers);

}  // namespace web
