// The console's output: recorded byte by byte, the bell rung as it is written.
#include "machine/console.h"

#include <algorithm>

namespace machine {

void Console::write(uint8_t character) {
  output_.push_back(character);
  if (character == CONSOLE_BELL) host_.bell();
}

void Console::write_string(std::span<const std::byte> text) {
  for (const std::byte b : text) {
    const uint8_t character = std::to_integer<uint8_t>(b);
    if (character == '$') break;
    write(character);
  }
}

std::size_t Console::write_bytes(std::span<const std::byte> bytes, std::size_t count) {
  const std::size_t written = std::min(count, bytes.size());
  for (std::size_t i = 0; i < written; ++i) write(std::to_integer<uint8_t>(bytes[i]));
  return written;
}

}  // namespace machine
