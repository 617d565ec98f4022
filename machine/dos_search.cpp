// The DOS disk's directory search: find-first lists a folder once, find-next walks the list,
// each result written into the find-data area the program set.
#include <algorithm>

#include "machine/dos_disk.h"
#include "machine/dos_names.h"
#include "machine/machine.h"

namespace machine {
namespace {

constexpr std::size_t MAX_SEARCHES = 16;

}  // namespace

using namespace dos_errors;
using namespace dos_names;

bool DosDisk::fill_find_data(Search& search, FarMemory& memory) {
  const std::span<std::byte> area = memory.writable_from(find_area_);
  if (area.size() < FIND_DATA_BYTES) return false;
  if (search.next >= search.matches.size()) return false;
  const Entry& e = search.matches[search.next++];
  std::fill(area.begin(), area.begin() + FIND_DATA_BYTES, std::byte{0});
  write_word(area, 0, search.id);
  area[FIND_ATTRIBUTE_OFFSET] = static_cast<std::byte>(e.attributes);
  write_word(area, 22, e.time);
  write_word(area, 24, e.date);
  write_word(area, 26, static_cast<uint16_t>(e.size & 0xFFFF));
  write_word(area, 28, static_cast<uint16_t>(e.size >> 16));
  for (std::size_t i = 0; i < e.name.size(); ++i)
    area[FIND_NAME_OFFSET + i] = static_cast<std::byte>(e.name[i]);
  return true;
}

// 0x4E: DS:DX = a name or pattern, CX = attributes. Normal and read-only files are always
// found; hidden, system and directory entries only when CX asks for them. The folder is
// listed here once; 0x4F walks the list.
void DosDisk::find_first(DosRegisters& regs, FarMemory& memory) {
  const std::optional<Located> at = locate(memory, FarAddress{regs.dx, regs.ds}, true);
  if (!at) return fail(regs, PATH_NOT_FOUND);
  const std::array<char, 11> pattern = fcb_form(at->path.name);
  const uint8_t special = ATTRIBUTE_HIDDEN | ATTRIBUTE_SYSTEM | ATTRIBUTE_DIRECTORY;
  Search search;
  search.id = next_search_id_++;
  if (next_search_id_ == 0) next_search_id_ = 1;
  for (Entry& e : list(at->path.drive, at->folder))
    if ((e.attributes & special & ~low_byte(regs.cx)) == 0 && matches(pattern, e.name))
      search.matches.push_back(std::move(e));
  if (!fill_find_data(search, memory)) return fail(regs, NO_MORE_FILES);
  if (searches_.size() >= MAX_SEARCHES) searches_.erase(searches_.begin());
  searches_.push_back(std::move(search));
  regs.ax = 0;
}

// 0x4F: the next name of the search whose record the find-data area holds.
void DosDisk::find_next(DosRegisters& regs, FarMemory& memory) {
  const uint16_t id = read_word(memory.readable_from(find_area_), 0);
  const auto it = std::find_if(searches_.begin(), searches_.end(),
                               [id](const Search& s) { return s.id == id; });
  if (it == searches_.end() || !fill_find_data(*it, memory)) {
    if (it != searches_.end()) searches_.erase(it);
    return fail(regs, NO_MORE_FILES);
  }
  regs.ax = 0;
}

}  // namespace machine
