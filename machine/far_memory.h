// Far memory: how the firmware reaches the program's storage.
//
// The program hands the firmware far addresses (offset, segment) inside its parameter blocks:
// attribute blocks, point lists, strings, fonts and image buffers. Here a segment names one
// region of host memory that was mapped beforehand, and an offset is a byte offset into it.
// Every access is checked against the region's length, so no call, whatever its arguments,
// can read or write outside a buffer it was given. Segment 0 is the null segment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/contract.h"

namespace machine {

class FarMemory {
 public:
  // Maps a region (or finds the mapping made before for the same region) and returns its
  // base address. Regions are the program's fixed storage and must outlive the machine.
  FarAddress map(std::span<std::byte> region);
  // A read-only region may count the program's reads of it (each readable_from call).
  FarAddress map_read_only(std::span<const std::byte> region, uint64_t* read_count = nullptr);

  // The bytes from the address to the end of its region; empty when the address is unmapped.
  std::span<std::byte> writable_from(FarAddress address) const;
  std::span<const std::byte> readable_from(FarAddress address) const {
    const Region* r = find(address.segment);
    if (r == nullptr || address.offset > r->size) return {};
    if (r->read_count != nullptr) ++*r->read_count;
    return {r->data + address.offset, r->size - address.offset};
  }

 private:
  struct Region {
    std::byte* data;
    std::size_t size;
    bool writable;
    uint64_t* read_count;
  };
  FarAddress map_region(std::byte* data, std::size_t size, bool writable, uint64_t* read_count);
  const Region* find(uint16_t segment) const {
    if (segment == 0 || segment > regions_.size()) return nullptr;
    return &regions_[segment - 1];
  }
  std::vector<Region> regions_;
};

// Reads a little-endian word at a byte offset; 0 when it lies outside the bytes.
// Inline: every drawing call reads its blocks through these.
inline uint16_t read_word(std::span<const std::byte> bytes, std::size_t byte_offset) {
  if (byte_offset + 2 > bytes.size()) return 0;
  return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[byte_offset]) |
                               (std::to_integer<uint16_t>(bytes[byte_offset + 1]) << 8));
}
inline void write_word(std::span<std::byte> bytes, std::size_t byte_offset, uint16_t value) {
  if (byte_offset + 2 > bytes.size()) return;
  bytes[byte_offset] = static_cast<std::byte>(value & 0xFF);
  bytes[byte_offset + 1] = static_cast<std::byte>(value >> 8);
}

}  // namespace machine
