// The desktop keyboard mapping: SDL's modifier state into the keyboard-state table, key
// presses into console bytes, text input into printable characters. No window is opened.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "host/sdl/sdl_keys.h"

namespace {

using KeyState = std::array<uint8_t, machine::KEY_STATE_BYTES>;

struct ModifierCase {
  int mod;
  uint8_t fill;  // every byte of the table before the call
  uint8_t op_byte, jar0_byte, jar1_byte;
};

TEST(SdlKeys, ModifiersSetAndClearOnlyTheirOwnBits) {
  const ModifierCase cases[] = {
      {KMOD_NONE, 0x00, 0x00, 0x00, 0x00},
      {KMOD_LCTRL, 0x00, 0x20, 0x00, 0x00},
      {KMOD_RCTRL, 0x00, 0x20, 0x00, 0x00},
      {KMOD_LSHIFT, 0x00, 0x00, 0x04, 0x00},
      {KMOD_RSHIFT, 0x00, 0x00, 0x00, 0x10},
      {KMOD_LCTRL | KMOD_RCTRL, 0x00, 0x20, 0x00, 0x00},
      {KMOD_LSHIFT | KMOD_RSHIFT, 0x00, 0x00, 0x04, 0x10},
      {KMOD_RCTRL | KMOD_LSHIFT | KMOD_RSHIFT, 0x00, 0x20, 0x04, 0x10},
      // Keys the program does not hold mean nothing.
      {KMOD_LALT | KMOD_RALT | KMOD_GUI | KMOD_CAPS | KMOD_NUM | KMOD_MODE, 0x00, 0x00, 0x00, 0x00},
      // Nothing held clears exactly the three bits; every other bit stays.
      {KMOD_NONE, 0xFF, 0xDF, 0xFB, 0xEF},
      {KMOD_ALT, 0xFF, 0xDF, 0xFB, 0xEF},
      {KMOD_CTRL | KMOD_SHIFT, 0xFF, 0xFF, 0xFF, 0xFF},
      {KMOD_RSHIFT, 0xFF, 0xDF, 0xFB, 0xFF},
      {KMOD_LSHIFT, 0x5A, 0x5A, 0x5E, 0x4A},
      {KMOD_LCTRL | KMOD_RSHIFT, 0x5A, 0x7A, 0x5A, 0x5A},
  };
  for (const ModifierCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "mod 0x" << std::hex << c.mod << " on 0x" << int(c.fill));
    KeyState state;
    state.fill(c.fill);
    desktop::apply_modifiers(static_cast<SDL_Keymod>(c.mod), state);
    KeyState expected;
    expected.fill(c.fill);
    expected[3] = c.op_byte;
    expected[5] = c.jar0_byte;
    expected[6] = c.jar1_byte;
    EXPECT_EQ(state, expected);
  }
}

TEST(SdlKeys, LettingGoOfOneModifierLeavesTheOthersHeld) {
  KeyState state{};
  state[0] = 0x81;
  struct Step {
    int mod;
    uint8_t op_byte, jar0_byte, jar1_byte;
  };
  const Step steps[] = {
      {KMOD_LCTRL, 0x20, 0x00, 0x00},
      {KMOD_LCTRL | KMOD_LSHIFT, 0x20, 0x04, 0x00},
      {KMOD_LCTRL | KMOD_LSHIFT | KMOD_RSHIFT, 0x20, 0x04, 0x10},
      {KMOD_LSHIFT | KMOD_RSHIFT, 0x00, 0x04, 0x10},
      {KMOD_RSHIFT, 0x00, 0x00, 0x10},
      {KMOD_NONE, 0x00, 0x00, 0x00},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << "mod 0x" << std::hex << s.mod);
    desktop::apply_modifiers(static_cast<SDL_Keymod>(s.mod), state);
    EXPECT_EQ(state[3], s.op_byte);
    EXPECT_EQ(state[5], s.jar0_byte);
    EXPECT_EQ(state[6], s.jar1_byte);
    EXPECT_EQ(state[0], 0x81) << "a byte the host does not own";
  }
}

struct KeyCase {
  SDL_Keycode key;
  std::vector<uint8_t> bytes;  // empty: the key sends nothing
};

TEST(SdlKeys, ConsoleBytesOfEachKey) {
  const KeyCase cases[] = {
      {SDLK_BACKSPACE, {8}},
      {SDLK_TAB, {9}},
      {SDLK_RETURN, {13}},
      {SDLK_KP_ENTER, {13}},
      {SDLK_ESCAPE, {27}},
      {SDLK_DELETE, {127}},
      {SDLK_UP, {0, 0x48}},
      {SDLK_DOWN, {0, 0x50}},
      {SDLK_LEFT, {0, 0x4B}},
      {SDLK_RIGHT, {0, 0x4D}},
      {SDLK_HOME, {0, 0x47}},
      {SDLK_END, {0, 0x4F}},
      {SDLK_PAGEUP, {0, 0x49}},
      {SDLK_PAGEDOWN, {0, 0x51}},
      {SDLK_INSERT, {0, 0x52}},
      {SDLK_F1, {0, 0x3B}},
      {SDLK_F2, {0, 0x3C}},
      {SDLK_F3, {0, 0x3D}},
      {SDLK_F4, {0, 0x3E}},
      {SDLK_F5, {0, 0x3F}},
      {SDLK_F6, {0, 0x40}},
      {SDLK_F7, {0, 0x41}},
      {SDLK_F8, {0, 0x42}},
      {SDLK_F9, {0, 0x43}},
      {SDLK_F10, {0, 0x44}},
      {SDLK_F12, {0, 0x86}},
      // The window keeps F11 for full screen.
      {SDLK_F11, {}},
      // Printable characters come from text input, so their key presses send nothing.
      {SDLK_a, {}},
      {SDLK_z, {}},
      {SDLK_0, {}},
      {SDLK_SPACE, {}},
      {SDLK_KP_1, {}},
      // Modifiers are held keys, not characters.
      {SDLK_LCTRL, {}},
      {SDLK_RCTRL, {}},
      {SDLK_LSHIFT, {}},
      {SDLK_RSHIFT, {}},
      {SDLK_LALT, {}},
      {SDLK_CAPSLOCK, {}},
      {SDLK_F13, {}},
      {SDLK_UNKNOWN, {}},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    const desktop::ConsoleKey key = desktop::console_key(c.key);
    ASSERT_LE(key.count, key.bytes.size());
    EXPECT_EQ(std::vector<uint8_t>(key.bytes.begin(), key.bytes.begin() + key.count), c.bytes);
  }
}

struct TextCase {
  const char* utf8;
  std::string kept;
};

TEST(SdlKeys, TextInputKeepsPrintableAsciiInOrder) {
  const TextCase cases[] = {
      {"", ""},
      {"a", "a"},
      {"aB3 ~!", "aB3 ~!"},
      {"\x1f \x7e\x7f", " ~"},  // both ends of the printable range
      {"\t\r\n\x1b\x08", ""},   // control characters come as key presses instead
      {"x\x01y", "xy"},
      {"\xc3\xa9", ""},  // e acute, two bytes
      {"a\xc3\xa9z", "az"},
      {"\xe2\x82\xac"
       "5",
       "5"},                       // euro sign, three bytes
      {"\xf0\x9f\x98\x80", ""},    // an emoji, four bytes
      {"\xc2\xa0q\xc2\xbf", "q"},  // no-break space and inverted question mark
  };
  for (const TextCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.utf8)));
    std::deque<uint8_t> keys;
    desktop::append_text_input(c.utf8, keys);
    EXPECT_EQ(std::string(keys.begin(), keys.end()), c.kept);
  }
}

TEST(SdlKeys, TextInputAppendsBehindKeysAlreadyWaiting) {
  std::deque<uint8_t> keys{27, 0, 0x48};
  desktop::append_text_input("hi", keys);
  desktop::append_text_input("\xc3\xa9!", keys);
  EXPECT_EQ(keys, (std::deque<uint8_t>{27, 0, 0x48, 'h', 'i', '!'}));
}

}  // namespace
