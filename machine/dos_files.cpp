// The DOS disk's file handles: create, open, read, write, close and delete, and our one-step
// replace, so a reader sees the old file or the new.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>

#include "machine/dos_disk.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace machine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t MAX_OPEN_FILES = 15;

void sync_folder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

using namespace dos_errors;

std::size_t DosDisk::free_slot() const {
  std::size_t slot = 0;
  while (slot < handles_.size() && handles_[slot]) ++slot;
  return slot;
}

bool DosDisk::has_free_slot() const {
  return free_slot() < MAX_OPEN_FILES;
}

DosDisk::OpenFile* DosDisk::open_at(uint16_t bx) {
  const std::size_t slot = static_cast<std::size_t>(bx) - FIRST_FILE_HANDLE;
  if (bx < FIRST_FILE_HANDLE || slot >= handles_.size() || !handles_[slot]) return nullptr;
  return &*handles_[slot];
}

void DosDisk::open_handle(DosRegisters& regs, int fd, uint8_t drive, bool readable, bool writable) {
  const std::size_t slot = free_slot();
  if (slot >= MAX_OPEN_FILES) {
    close(fd);
    return fail(regs, TOO_MANY_OPEN_FILES);
  }
  if (slot == handles_.size()) handles_.emplace_back();
  handles_[slot] = OpenFile{fd, drive, readable, writable, false};
  regs.ax = static_cast<uint16_t>(slot + FIRST_FILE_HANDLE);
}

// 0x3C: DS:DX = a file name, CX = attributes. Creates the file, or empties one that exists
// and may be written; opens it for reading and writing.
void DosDisk::create_file(DosRegisters& regs, FarMemory& memory) {
  if (!has_free_slot()) return fail(regs, TOO_MANY_OPEN_FILES);
  const std::optional<Located> at = locate(memory, FarAddress{regs.dx, regs.ds}, false);
  if (!at) return fail(regs, PATH_NOT_FOUND);
  const std::optional<fs::path> host = write_target(at->path.drive, at->folder, at->path.name);
  if (!host) return fail(regs, ACCESS_DENIED);
  const int fd = open(host->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(regs, ACCESS_DENIED);
  open_handle(regs, fd, at->path.drive, true, true);
}

// 0x3D: DS:DX = a file name, AL = access (0 read, 1 write, 2 both).
void DosDisk::open_file(DosRegisters& regs, FarMemory& memory) {
  const uint8_t access_mode = low_byte(regs.ax) & 0x07;
  if (access_mode > 2) return fail(regs, INVALID_ACCESS);
  const std::optional<Located> at = locate(memory, FarAddress{regs.dx, regs.ds}, false);
  if (!at) return fail(regs, PATH_NOT_FOUND);
  const std::optional<Entry> e = find_entry(at->path.drive, at->folder, at->path.name);
  if (!e) return fail(regs, FILE_NOT_FOUND);
  if (e->attributes & ATTRIBUTE_DIRECTORY) return fail(regs, ACCESS_DENIED);
  const bool readable = access_mode != 1;
  const bool writable = access_mode != 0;
  if (writable && (e->attributes & ATTRIBUTE_READ_ONLY)) return fail(regs, ACCESS_DENIED);
  const int flags = readable && writable ? O_RDWR : writable ? O_WRONLY : O_RDONLY;
  const int fd = open(e->host.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return fail(regs, ACCESS_DENIED);
  open_handle(regs, fd, at->path.drive, readable, writable);
}

// 0x3E: BX = handle. A file written to is flushed to the disk before it is closed.
void DosDisk::close_file(DosRegisters& regs) {
  OpenFile* const found = open_at(regs.bx);
  if (found == nullptr) return fail(regs, INVALID_HANDLE);
  const OpenFile file = *found;
  handles_[static_cast<std::size_t>(regs.bx) - FIRST_FILE_HANDLE].reset();
  const bool synced = !file.written || fsync(file.fd) == 0;
  const bool closed = close(file.fd) == 0;
  if (!synced || !closed) fail(regs, WRITE_FAULT);
}

// 0x3F: BX = handle, CX = bytes, DS:DX = where. AX = bytes read (0 at the end of the file).
void DosDisk::read_file(DosRegisters& regs, FarMemory& memory) {
  const OpenFile* const found = open_at(regs.bx);
  if (found == nullptr) return fail(regs, INVALID_HANDLE);
  const OpenFile& file = *found;
  if (!file.readable) return fail(regs, ACCESS_DENIED);
  const std::span<std::byte> buffer = memory.writable_from(FarAddress{regs.dx, regs.ds});
  const std::size_t wanted = std::min<std::size_t>(regs.cx, buffer.size());
  std::size_t done = 0;
  while (done < wanted) {
    const ssize_t n = read(file.fd, buffer.data() + done, wanted - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(regs, ACCESS_DENIED);
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  regs.ax = static_cast<uint16_t>(done);
}

// 0x40 on a file: BX = handle, CX = bytes, DS:DX = what. AX = bytes written, fewer when the
// disk is full (the carry stays clear, as DOS has it). CX = 0 cuts the file off here.
void DosDisk::write_file(DosRegisters& regs, FarMemory& memory) {
  OpenFile* const found = open_at(regs.bx);
  if (found == nullptr) return fail(regs, INVALID_HANDLE);
  OpenFile& file = *found;
  if (!file.writable) return fail(regs, ACCESS_DENIED);
  file.written = true;
  if (regs.cx == 0) {
    const off_t at = lseek(file.fd, 0, SEEK_CUR);
    if (at < 0 || ftruncate(file.fd, at) != 0) return fail(regs, ACCESS_DENIED);
    regs.ax = 0;
    return;
  }
  const std::span<const std::byte> bytes = memory.readable_from(FarAddress{regs.dx, regs.ds});
  uint64_t allowed = std::min<std::size_t>(regs.cx, bytes.size());
  if (write_budget_) allowed = std::min(allowed, *write_budget_);
  if (const auto& limit = drives_[file.drive]->size_limit) {
    struct stat st {};
    const off_t at = lseek(file.fd, 0, SEEK_CUR);
    const uint64_t rewritten =
        fstat(file.fd, &st) == 0 && at >= 0 && st.st_size > at ? st.st_size - at : 0;
    const uint64_t used = used_bytes(file.drive);
    const uint64_t room = used >= *limit ? 0 : *limit - used;
    allowed = std::min(allowed, rewritten + room);
  }
  std::size_t done = 0;
  while (done < allowed) {
    std::size_t chunk = static_cast<std::size_t>(allowed) - done;
    const bool stop_here =
        stop_after_ && bytes_written_ < *stop_after_ && bytes_written_ + chunk >= *stop_after_;
    if (stop_here) chunk = static_cast<std::size_t>(*stop_after_ - bytes_written_);
    if (chunk > 0) {
      const ssize_t n = write(file.fd, bytes.data() + done, chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the host disk is full
      done += static_cast<std::size_t>(n);
      bytes_written_ += static_cast<uint64_t>(n);
    }
    if (stop_here && bytes_written_ == *stop_after_) {
      stop_after_.reset();
      raise(SIGSTOP);  // a test kills the process here
    }
  }
  if (write_budget_) *write_budget_ -= done;
  regs.ax = static_cast<uint16_t>(done);
}

// 0x41: DS:DX = a file name.
void DosDisk::delete_file(DosRegisters& regs, FarMemory& memory) {
  const std::optional<Located> at = locate(memory, FarAddress{regs.dx, regs.ds}, false);
  if (!at) return fail(regs, PATH_NOT_FOUND);
  const std::optional<Entry> e = find_entry(at->path.drive, at->folder, at->path.name);
  if (!e) return fail(regs, FILE_NOT_FOUND);
  if (e->attributes & (ATTRIBUTE_DIRECTORY | ATTRIBUTE_READ_ONLY)) return fail(regs, ACCESS_DENIED);
  if (unlink(e->host.c_str()) != 0) return fail(regs, ACCESS_DENIED);
}

// Ours: DS:DX = a file, ES:DI = its new name on the same drive; a file of that name is
// replaced in one step (a read-only one, or a directory, is not).
void DosDisk::replace_file(DosRegisters& regs, FarMemory& memory) {
  // Taken apart first and looked up after: two drives are refused whatever their folders.
  const std::optional<DosPath> from = parse_at(memory, FarAddress{regs.dx, regs.ds}, false);
  const std::optional<DosPath> to = parse_at(memory, FarAddress{regs.di, regs.es}, false);
  if (!from || !to) return fail(regs, PATH_NOT_FOUND);
  if (from->drive != to->drive) return fail(regs, NOT_SAME_DEVICE);
  const std::optional<fs::path> from_folder = host_directory(from->drive, from->directories);
  const std::optional<fs::path> to_folder = host_directory(to->drive, to->directories);
  if (!from_folder || !to_folder) return fail(regs, PATH_NOT_FOUND);
  const std::optional<Entry> source = find_entry(from->drive, *from_folder, from->name);
  if (!source) return fail(regs, FILE_NOT_FOUND);
  if (source->attributes & ATTRIBUTE_DIRECTORY) return fail(regs, ACCESS_DENIED);
  const std::optional<fs::path> target = write_target(to->drive, *to_folder, to->name);
  if (!target) return fail(regs, ACCESS_DENIED);
  if (std::rename(source->host.c_str(), target->c_str()) != 0) return fail(regs, ACCESS_DENIED);
  sync_folder(*to_folder);
  if (host_ != nullptr) host_->file_replaced(*target, to->name);
}

}  // namespace machine
