// Far memory's table of regions: mapping the program's storage once and finding the region a
// segment names.
#include "machine/far_memory.h"

#include <limits>

namespace machine {

FarAddress FarMemory::map(std::span<std::byte> region) {
  return map_region(region.data(), region.size(), true, nullptr);
}

FarAddress FarMemory::map_read_only(std::span<const std::byte> region, uint64_t* read_count) {
  // The firmware never writes through a read-only mapping; the cast only lets both kinds
  // share one table.
  return map_region(const_cast<std::byte*>(region.data()), region.size(), false, read_count);
}

FarAddress FarMemory::map_region(std::byte* data, std::size_t size, bool writable,
                                 uint64_t* read_count) {
  // A repeat mapping needs the same start and size; it can gain write permission but not lose it,
  // and a null counter leaves the old one counting.
  for (std::size_t i = 0; i < regions_.size(); ++i) {
    Region& r = regions_[i];
    if (r.data == data && r.size == size) {
      r.writable = r.writable || writable;
      if (read_count != nullptr) r.read_count = read_count;
      return FarAddress{0, static_cast<uint16_t>(i + 1)};
    }
  }
  // Full at 65534 regions: the caller gets the null address, which later lookups turn into empty
  // spans.
  if (regions_.size() >= std::numeric_limits<uint16_t>::max() - 1) return FarAddress{};
  regions_.push_back(Region{data, size, writable, read_count});
  return FarAddress{0, static_cast<uint16_t>(regions_.size())};
}

std::span<std::byte> FarMemory::writable_from(FarAddress address) const {
  const Region* r = find(address.segment);
  // An offset equal to the size passes and gives an empty span.
  if (r == nullptr || !r->writable || address.offset > r->size) return {};
  return {r->data + address.offset, r->size - address.offset};
}

}  // namespace machine
