// The DOS calls the Picture Store makes, with their addresses in the program's fixed storage.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "platform/firmware.h"

namespace store::dos {

using machine::FarAddress;
namespace fn = machine::dos_functions;

using machine::NO_SUCH_DRIVE;

// The far address of zero-terminated text in fixed storage (the text and its terminator).
inline FarAddress text_address(const char* text) {
  return platform::far_address(std::as_bytes(std::span<const char>(text, std::strlen(text) + 1)));
}
inline FarAddress buffer_address(std::span<std::byte> bytes) {
  return platform::far_address(bytes);
}

// AX, BX, CX, DX as the last call left them.
inline const machine::DosResult& result() {
  return platform::firmware_state.dos_result;
}

}  // namespace store::dos
