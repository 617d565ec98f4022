// Keyboard mapping for the web host.
#include "host/web/web_keys.h"

#include <utility>

namespace web {

void HeldKeys::key(std::string_view code, bool down) {
  if (code == "ControlLeft") control_left = down;
  if (code == "ControlRight") control_right = down;
  if (code == "ShiftLeft") shift_left = down;
  if (code == "ShiftRight") shift_right = down;
}

void HeldKeys::apply(std::array<uint8_t, machine::KEY_STATE_BYTES>& key_state) const {
  machine::set_held_key(key_state, machine::OP_KEY, control_left || control_right);
  machine::set_held_key(key_state, machine::JAR0_KEY, shift_left);
  machine::set_held_key(key_state, machine::JAR1_KEY, shift_right);
}

namespace {

ConsoleKey plain(uint8_t code) {
  return {{code, 0}, 1};
}
ConsoleKey extended(uint8_t scan) {
  return {{0, scan}, 2};
}

constexpr std::pair<std::string_view, uint8_t> PLAIN_KEYS[] = {
    {"Backspace", 8}, {"Tab", 9}, {"Enter", 13}, {"Escape", 27}, {"Delete", 127},
};

// DOS scan codes of the keys that arrive as 0 and a second byte.
constexpr std::pair<std::string_view, uint8_t> EXTENDED_KEYS[] = {
    {"F1", 0x3B},        {"F2", 0x3C},        {"F3", 0x3D},         {"F4", 0x3E},
    {"F5", 0x3F},        {"F6", 0x40},        {"F7", 0x41},         {"F8", 0x42},
    {"F9", 0x43},        {"F10", 0x44},       {"F12", 0x86},        {"ArrowUp", 0x48},
    {"ArrowDown", 0x50}, {"ArrowLeft", 0x4B}, {"ArrowRight", 0x4D}, {"Home", 0x47},
    {"End", 0x4F},       {"PageUp", 0x49},    {"PageDown", 0x51},   {"Insert", 0x52},
};

}  // namespace

ConsoleKey console_key(std::string_view key, KeyModifiers modifiers) {
  for (const auto& [name, code] : PLAIN_KEYS) {
    if (key == name) return plain(code);
  }
  for (const auto& [name, scan] : EXTENDED_KEYS) {
    if (key == name) return extended(scan);
  }
  // A typed character is a key name of one byte; multi-byte characters and named keys such
  // as "Shift" are longer.
  if (key.size() != 1) return {};
  const auto c = static_cast<unsigned char>(key[0]);
  if (c < 0x20 || c > 0x7E) return {};
  if (modifiers.meta || (modifiers.ctrl && !modifiers.alt)) return {};
  return plain(c);
}

}  // namespace web
