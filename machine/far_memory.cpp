#include "machine/far_memory.h"

#include <limits>

namespace machine {

FarAddress FarMemory::map(std::span<std::byte> region) {
  return map_region(region.data(), region.size(), true);
}

FarAddress FarMemory::map_read_only(std::span<const std::byte> region) {
  // The firmware never writes through a read-only mapping; the cast only lets both kinds
  // share one table.
  return map_region(const_cast<std::byte*>(region.data()), region.size(), false);
}

FarAddress FarMemory::map_region(std::byte* data, std::size_t size, bool writable) {
  for (std::size_t i = 0; i < regions_.size(); ++i) {
    Region& r = regions_[i];
    if (r.data == data && r.size == size) {
      r.writable = r.writable || writable;
      return FarAddress{0, static_cast<uint16_t>(i + 1)};
    }
  }
  if (regions_.size() >= std::numeric_limits<uint16_t>::max() - 1) return FarAddress{};
  regions_.push_back(Region{data, size, writable});
  return FarAddress{0, static_cast<uint16_t>(regions_.size())};
}

const FarMemory::Region* FarMemory::find(uint16_t segment) const {
  if (segment == 0 || segment > regions_.size()) return nullptr;
  return &regions_[segment - 1];
}

std::span<std::byte> FarMemory::writable_from(FarAddress address) const {
  const Region* r = find(address.segment);
  if (r == nullptr || !r->writable || address.offset > r->size) return {};
  return {r->data + address.offset, r->size - address.offset};
}

std::span<const std::byte> FarMemory::readable_from(FarAddress address) const {
  const Region* r = find(address.segment);
  if (r == nullptr || address.offset > r->size) return {};
  return {r->data + address.offset, r->size - address.offset};
}

uint16_t read_word(std::span<const std::byte> bytes, std::size_t byte_offset) {
  if (byte_offset + 2 > bytes.size()) return 0;
  return static_cast<uint16_t>(std::to_integer<uint16_t>(bytes[byte_offset]) |
                               (std::to_integer<uint16_t>(bytes[byte_offset + 1]) << 8));
}

void write_word(std::span<std::byte> bytes, std::size_t byte_offset, uint16_t value) {
  if (byte_offset + 2 > bytes.size()) return;
  bytes[byte_offset] = static_cast<std::byte>(value & 0xFF);
  bytes[byte_offset + 1] = static_cast<std::byte>(value >> 8);
}

}  // namespace machine
