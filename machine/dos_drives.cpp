// The DOS disk's drive and directory functions: the current drive, free space, and each
// drive's current directory.
#include <sys/statvfs.h>

#include <algorithm>
#include <string>

#include "machine/dos_disk.h"
#include "machine/dos_names.h"
#include "machine/machine.h"

namespace machine {
namespace {

constexpr std::size_t MAX_DIRECTORY_TEXT = DIRECTORY_TEXT_BYTES - 1;  // and its terminator
constexpr uint64_t SECTOR_BYTES = 512;

// The unit statvfs counts blocks in: the fragment size, else the block size (0 if neither).
uint64_t block_unit(const struct statvfs& st) {
  return st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
}

}  // namespace

using namespace dos_errors;
using namespace dos_names;

// 0x0E: DL = drive (0 = A); an unmapped drive leaves the current one. AL = drives there can be.
void DosDisk::select_drive(DosRegisters& regs) {
  const uint8_t drive = low_byte(regs.dx);
  if (mounted(drive)) current_ = drive;
  regs.ax = with_low_byte(regs.ax, DRIVE_COUNT);
}

// 0x36: DL = drive (0 the current one, 1 = A). Clusters of the host's block size, each word
// saturated to 16 bits; a size limit caps the free clusters.
void DosDisk::free_space(DosRegisters& regs) {
  const uint8_t dl = low_byte(regs.dx);
  const uint8_t drive = dl == 0 ? current_ : static_cast<uint8_t>(dl - 1);
  struct statvfs st {};
  if (!mounted(drive) || statvfs(drives_[drive]->root.c_str(), &st) != 0) {
    regs.ax = NO_SUCH_DRIVE;
    return;
  }
  const uint64_t unit = block_unit(st);
  const uint64_t block = unit != 0 ? unit : SECTOR_BYTES;
  uint64_t sector_bytes = SECTOR_BYTES;
  uint64_t sectors_per_cluster = block / SECTOR_BYTES;
  if (block % SECTOR_BYTES != 0 || sectors_per_cluster == 0) {
    sector_bytes = block;  // an odd block size: one sector a cluster
    sectors_per_cluster = 1;
  }
  uint64_t free_clusters = st.f_bavail * unit / block;
  uint64_t total_clusters = st.f_blocks * unit / block;
  if (const auto& limit = drives_[drive]->size_limit) {
    const uint64_t used = used_bytes(drive);
    free_clusters = std::min(free_clusters, used >= *limit ? 0 : (*limit - used) / block);
    total_clusters = std::min(total_clusters, *limit / block);
  }
  regs.ax = saturate16(sectors_per_cluster);
  regs.bx = saturate16(free_clusters);
  regs.cx = saturate16(sector_bytes);
  regs.dx = saturate16(total_clusters);
}

// 0x3B: DS:DX = a path, drive prefix allowed; that drive's current directory becomes it.
void DosDisk::change_directory(DosRegisters& regs, FarMemory& memory) {
  const std::optional<std::string> text = far_text(memory, FarAddress{regs.dx, regs.ds});
  const std::optional<DosPath> path =
      text && !text->empty() ? parse(*text, false, false) : std::nullopt;
  if (!path || !open_folder(path->drive, path->directories)) return fail(regs, PATH_NOT_FOUND);
  std::size_t length = 0;
  for (const std::string& d : path->directories) length += d.size() + 1;
  if (length > MAX_DIRECTORY_TEXT + 1) return fail(regs, PATH_NOT_FOUND);
  drives_[path->drive]->directory = path->directories;
}

// 0x47: DL = drive (0 the current one, 1 = A), DS:SI = 64 bytes for the path, without the
// drive and the leading backslash.
void DosDisk::current_directory(DosRegisters& regs, FarMemory& memory) {
  const uint8_t dl = low_byte(regs.dx);
  const uint8_t drive = dl == 0 ? current_ : static_cast<uint8_t>(dl - 1);
  if (!mounted(drive)) return fail(regs, INVALID_DRIVE);
  std::string text;
  for (const std::string& d : drives_[drive]->directory) {
    if (!text.empty()) text += '\\';
    text += d;
  }
  const std::span<std::byte> out = memory.writable_from(FarAddress{regs.si, regs.ds});
  if (out.size() < text.size() + 1) return fail(regs, INVALID_FUNCTION);
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<std::byte>(text[i]);
  out[text.size()] = std::byte{0};
}

}  // namespace machine
