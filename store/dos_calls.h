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

// Raises function AH with AL, BX, CX and DS:DX; returns AX, or -1 when the carry came back.
inline int16_t call(uint8_t function, uint8_t al, uint16_t bx, uint16_t cx, FarAddress ds_dx) {
  return platform::call_dos(static_cast<uint16_t>((function << 8) | al), bx, cx, ds_dx.offset, 0, 0,
                            ds_dx.segment);
}
// AX, BX, CX, DX as the last call left them.
inline const machine::DosRegisters& result() {
  return platform::firmware_state.dos_result;
}

}  // namespace store::dos
