// The console's character codes the program names: the keys it reacts to. Enter is also the
// line break kept in a typed text, and Escape also starts the console's own sequences.
#pragma once

#include <cstdint>

namespace core {

inline constexpr uint8_t KEY_BACKSPACE = 8;
inline constexpr uint8_t KEY_ENTER = 13;
inline constexpr uint8_t KEY_ESCAPE = 27;
inline constexpr uint8_t KEY_DELETE = 127;

}  // namespace core
