// The web page's keyboard mapping: held keys into the keyboard-state table, key events into
// console bytes, as the desktop maps them. No browser is needed.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "host/web/web_keys.h"

namespace {

using KeyState = std::array<uint8_t, machine::KEY_STATE_BYTES>;

TEST(WebKeys, HeldKeysSetAndClearOnlyTheirOwnBits) {
  struct Step {
    const char* code;
    bool down;
    uint8_t op_byte, jar0_byte, jar1_byte;  // on a table that was all 0x5A
  };
  const Step steps[] = {
      {"ControlLeft", true, 0x7A, 0x5A, 0x4A},  // nothing held clears the jar1 bit 0x10
      {"ControlRight", true, 0x7A, 0x5A, 0x4A},
      {"ControlLeft", false, 0x7A, 0x5A, 0x4A},  // the other Ctrl is still down
      {"ControlRight", false, 0x5A, 0x5A, 0x4A},
      {"ShiftLeft", true, 0x5A, 0x5E, 0x4A},
      {"ShiftRight", true, 0x5A, 0x5E, 0x5A},
      {"ShiftLeft", false, 0x5A, 0x5A, 0x5A},
      {"AltLeft", true, 0x5A, 0x5A, 0x5A},  // keys the program does not hold mean nothing
      {"MetaLeft", true, 0x5A, 0x5A, 0x5A},
      {"KeyA", true, 0x5A, 0x5A, 0x5A},
  };
  web::HeldKeys held;
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.code << (s.down ? " down" : " up"));
    held.key(s.code, s.down);
    KeyState state;
    state.fill(0x5A);
    held.apply(state);
    KeyState expected;
    expected.fill(0x5A);
    expected[3] = s.op_byte;
    expected[5] = s.jar0_byte;
    expected[6] = s.jar1_byte;
    EXPECT_EQ(state, expected);
  }
  // Losing focus lets go of everything.
  held.key("ControlLeft", true);
  held.key("ShiftLeft", true);
  held.release_all();
  KeyState state{};
  state.fill(0xFF);
  held.apply(state);
  EXPECT_EQ(state[3], 0xDF);
  EXPECT_EQ(state[5], 0xFB);
  EXPECT_EQ(state[6], 0xEF);
}

TEST(WebKeys, KeyEventsBecomeConsoleBytes) {
  struct Case {
    const char* key;
    web::KeyModifiers modifiers;
    std::vector<uint8_t> bytes;
  };
  const web::KeyModifiers none{};
  const web::KeyModifiers ctrl{true, false, false};
  const web::KeyModifiers alt_gr{true, true, false};
  const web::KeyModifiers meta{false, false, true};
  const Case cases[] = {
      {"a", none, {'a'}},
      {"L", none, {'L'}},
      {" ", none, {' '}},
      {"~", none, {'~'}},
      {"Backspace", none, {8}},
      {"Tab", none, {9}},
      {"Enter", none, {13}},
      {"Escape", none, {27}},
      {"Delete", none, {127}},
      {"F1", none, {0, 0x3B}},
      {"F10", none, {0, 0x44}},
      {"F12", none, {0, 0x86}},
      {"ArrowUp", none, {0, 0x48}},
      {"ArrowLeft", none, {0, 0x4B}},
      {"ArrowRight", none, {0, 0x4D}},
      {"ArrowDown", none, {0, 0x50}},
      {"Home", none, {0, 0x47}},
      {"End", none, {0, 0x4F}},
      {"PageUp", none, {0, 0x49}},
      {"PageDown", none, {0, 0x51}},
      {"Insert", none, {0, 0x52}},
      // The page keeps F11 for full screen; modifiers and dead keys type nothing.
      {"F11", none, {}},
      {"Control", ctrl, {}},
      {"Shift", none, {}},
      {"Dead", none, {}},
      {"Unidentified", none, {}},
      {"", none, {}},
      // Outside printable ASCII.
      {"\xc3\xa9", none, {}},
      {"\x7f", none, {}},
      {"\x1f", none, {}},
      // Ctrl with a letter is a shortcut, not text; AltGr (Ctrl with Alt) types.
      {"c", ctrl, {}},
      {"@", alt_gr, {'@'}},
      {"v", meta, {}},
      // Ctrl does not stop the keys that are not text.
      {"Escape", ctrl, {27}},
      {"Enter", ctrl, {13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const web::ConsoleKey key = web::console_key(c.key, c.modifiers);
    EXPECT_EQ(std::vector<uint8_t>(key.bytes.begin(), key.bytes.begin() + key.count), c.bytes);
  }
}

}  // namespace
