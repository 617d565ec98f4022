// What the desktop keyboard means to the machine: modifier keys as keyboard-state bits, and
// keys as DOS console characters. Printable characters come from SDL's text input (so any
// keyboard layout types what its keys show); only the keys text input does not deliver are
// mapped here.
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <deque>

#include "machine/host.h"

namespace desktop {

// Sets or clears the op and jar key bits from SDL's modifier state; other bits are kept.
void apply_modifiers(SDL_Keymod mod, std::array<uint8_t, machine::KEY_STATE_BYTES>& key_state);

// The console bytes of one key press that text input does not cover: control keys as their
// ASCII codes, other special keys as 0 and their DOS scan code. count 0 for keys that send
// nothing (letters, modifiers, F11 which the window keeps for itself).
struct ConsoleKey {
  std::array<uint8_t, 2> bytes{};
  uint8_t count = 0;
};
ConsoleKey console_key(SDL_Keycode key);

// Appends the printable ASCII characters of a text-input string; anything else is dropped.
void append_text_input(const char* utf8, std::deque<uint8_t>& console_keys);

}  // namespace desktop
