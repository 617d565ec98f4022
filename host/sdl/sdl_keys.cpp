// Keyboard mapping for the desktop host.
#include "host/sdl/sdl_keys.h"

namespace desktop {

// Either Ctrl key gives the op key, since KMOD_CTRL covers left and right, while the two Shift
// keys are told apart as one jar key each.
void apply_modifiers(SDL_Keymod mod, std::array<uint8_t, machine::KEY_STATE_BYTES>& key_state) {
  machine::set_held_key(key_state, machine::OP_KEY, (mod & KMOD_CTRL) != 0);
  machine::set_held_key(key_state, machine::JAR0_KEY, (mod & KMOD_LSHIFT) != 0);
  machine::set_held_key(key_state, machine::JAR1_KEY, (mod & KMOD_RSHIFT) != 0);
}

namespace {

// The count of 1 marks the second byte as padding, not as a key to send.
ConsoleKey plain(uint8_t code) {
  return {{code, 0}, 1};
}
// Here the leading 0 is part of the message, so both bytes count.
ConsoleKey extended(uint8_t scan) {
  return {{0, scan}, 2};
}

}  // namespace

ConsoleKey console_key(SDL_Keycode key) {
  switch (key) {
    case SDLK_BACKSPACE:
      return plain(8);
    case SDLK_TAB:
      return plain(9);
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return plain(13);
    case SDLK_ESCAPE:
      return plain(27);
    case SDLK_DELETE:
      return plain(127);
    case SDLK_UP:
      return extended(0x48);
    case SDLK_DOWN:
      return extended(0x50);
    case SDLK_LEFT:
      return extended(0x4B);
    case SDLK_RIGHT:
      return extended(0x4D);
    case SDLK_HOME:
      return extended(0x47);
    case SDLK_END:
      return extended(0x4F);
    case SDLK_PAGEUP:
      return extended(0x49);
    case SDLK_PAGEDOWN:
      return extended(0x51);
    case SDLK_INSERT:
      return extended(0x52);
    // F12 lies outside the consecutive run handled below, where F10 gives 0x3B + 9 = 0x44, so it
    // needs its own case.
    case SDLK_F12:
      return extended(0x86);
    default:
      break;
  }
  // F1..F10 have consecutive scan codes.
  if (key >= SDLK_F1 && key <= SDLK_F10)
    return extended(static_cast<uint8_t>(0x3B + (key - SDLK_F1)));
  // Printable keys end here with count 0, because append_text_input delivers them.
  return {};
}

void append_text_input(const char* utf8, std::deque<uint8_t>& console_keys) {
  for (const char* p = utf8; *p != '\0'; ++p) {
    // The range also drops control codes and 0x7F, so Tab or Delete come from console_key alone.
    const auto c = static_cast<unsigned char>(*p);
    // Bytes of multi-byte characters are all 0x80 or above, so they fall out here too.
    if (c >= 0x20 && c <= 0x7E) console_keys.push_back(c);
  }
}

}  // namespace desktop
