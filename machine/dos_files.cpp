// The DOS disk's file handles: create (new, unique, or emptying one there), open, read, write,
// close and delete, and our one-step replace, so a reader sees the old file or the new.
//
// A file made is made new in its folder's descriptor (O_CREAT | O_EXCL | O_NOFOLLOW), so
// nothing planted under its name, a link above all, is ever written through; a file opened is
// opened beneath the drive's root and must be a regular file when it is open.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <string_view>

#include "machine/dos_disk.h"
#include "machine/dos_names.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace machine {
namespace {

constexpr std::size_t MAX_OPEN_FILES = 15;
constexpr std::size_t UNIQUE_NAME_BYTES = 13;  // eight digits, ".$$$" and the terminator
constexpr int UNIQUE_NAME_TRIES = 100;
constexpr int NEW_FILE_FLAGS = O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;

// A new regular file of that name in the folder, or -1 (errno EEXIST when anything is there).
int make_new_file(int folder, const std::string& name) {
  return openat(folder, name.c_str(), NEW_FILE_FLAGS, 0644);
}

// The n-th name made in this process: the process id and a count, mixed, so copies on one
// folder seldom try the same name (and when they do, the exclusive create tells them).
std::string unique_name(uint32_t n) {
  uint64_t x = (static_cast<uint64_t>(getpid()) << 32) ^ n;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  x ^= x >> 31;
  constexpr char DIGITS[] = "0123456789ABCDEF";
  std::string name;
  for (int shift = 28; shift >= 0; shift -= 4) name += DIGITS[(x >> shift) & 0xF];
  return name + ".$$$";
}

bool same_file(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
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
  if (const std::optional<Entry> e = find_entry(at->path.drive, at->folder, at->path.name)) {
    if (e->attributes & (ATTRIBUTE_DIRECTORY | ATTRIBUTE_READ_ONLY))
      return fail(regs, ACCESS_DENIED);
    std::optional<beneath::Fd> fd = open_regular(at->path.drive, at->folder, *e, O_RDWR);
    if (!fd || ftruncate(fd->get(), 0) != 0) return fail(regs, ACCESS_DENIED);
    return open_handle(regs, fd->release(), at->path.drive, true, true);
  }
  // A name that is there but was not listed (a link out of the drive, a FIFO) is refused.
  const int fd = make_new_file(at->folder.fd.get(), at->path.name);
  if (fd < 0) return fail(regs, ACCESS_DENIED);
  open_handle(regs, fd, at->path.drive, true, true);
}

// 0x5B: as 0x3C, but only a name nothing has yet.
void DosDisk::create_new_file(DosRegisters& regs, FarMemory& memory) {
  if (!has_free_slot()) return fail(regs, TOO_MANY_OPEN_FILES);
  const std::optional<Located> at = locate(memory, FarAddress{regs.dx, regs.ds}, false);
  if (!at) return fail(regs, PATH_NOT_FOUND);
  if (find_entry(at->path.drive, at->folder, at->path.name)) return fail(regs, FILE_EXISTS);
  const int fd = make_new_file(at->folder.fd.get(), at->path.name);
  if (fd < 0) return fail(regs, errno == EEXIST ? FILE_EXISTS : ACCESS_DENIED);
  open_handle(regs, fd, at->path.drive, true, true);
}

// 0x5A: DS:DX = a directory path ending in a backslash, or empty for the current directory,
// with room after it for the name. Tries names until the exclusive create takes one, so any
// entry already there (a leftover of any kind, another copy's file) is simply passed by.
void DosDisk::create_unique_file(DosRegisters& regs, FarMemory& memory) {
  if (!has_free_slot()) return fail(regs, TOO_MANY_OPEN_FILES);
  const FarAddress address{regs.dx, regs.ds};
  const std::optional<std::string> text = dos_names::far_text(memory, address);
  if (!text || (!text->empty() && text->back() != '\\')) return fail(regs, PATH_NOT_FOUND);
  const std::span<std::byte> out = memory.writable_from(address);
  if (out.size() < text->size() + UNIQUE_NAME_BYTES) return fail(regs, PATH_NOT_FOUND);
  // The directory as the path of a file in it; the file's name is not used.
  const std::optional<DosPath> path = parse(*text + "X", true, false);
  if (!path) return fail(regs, PATH_NOT_FOUND);
  const std::optional<Folder> folder = open_folder(path->drive, path->directories);
  if (!folder) return fail(regs, PATH_NOT_FOUND);
  for (int attempt = 0; attempt < UNIQUE_NAME_TRIES; ++attempt) {
    const std::string name = unique_name(unique_names_made_++);
    if (find_entry(path->drive, *folder, name)) continue;  // one of another case
    const int fd = make_new_file(folder->fd.get(), name);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return fail(regs, ACCESS_DENIED);
    for (std::size_t i = 0; i < name.size(); ++i)
      out[text->size() + i] = static_cast<std::byte>(name[i]);
    out[text->size() + name.size()] = std::byte{0};
    return open_handle(regs, fd, path->drive, true, true);
  }
  fail(regs, ACCESS_DENIED);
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
  std::optional<beneath::Fd> fd = open_regular(at->path.drive, at->folder, *e, flags);
  if (!fd) return fail(regs, ACCESS_DENIED);
  open_handle(regs, fd->release(), at->path.drive, readable, writable);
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
#ifdef DAUBSTER_TEST_HOOKS
    const bool stop_here =
        stop_after_ && bytes_written_ < *stop_after_ && bytes_written_ + chunk >= *stop_after_;
    if (stop_here) chunk = static_cast<std::size_t>(*stop_after_ - bytes_written_);
#endif
    if (chunk > 0) {
      const ssize_t n = write(file.fd, bytes.data() + done, chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // the host disk is full
      done += static_cast<std::size_t>(n);
      bytes_written_ += static_cast<uint64_t>(n);
    }
#ifdef DAUBSTER_TEST_HOOKS
    if (stop_here && bytes_written_ == *stop_after_) {
      stop_after_.reset();
      raise(SIGSTOP);  // a test kills the process here
    }
#endif
  }
  if (write_budget_) *write_budget_ -= done;
  regs.ax = static_cast<uint16_t>(done);
}

// 0x41: DS:DX = a file name. The name goes from its folder; a link goes, never what it leads
// to, and a folder is never taken.
void DosDisk::delete_file(DosRegisters& regs, FarMemory& memory) {
  const std::optional<Located> at = locate(memory, FarAddress{regs.dx, regs.ds}, false);
  if (!at) return fail(regs, PATH_NOT_FOUND);
  const std::optional<Entry> e = find_entry(at->path.drive, at->folder, at->path.name);
  if (!e) return fail(regs, FILE_NOT_FOUND);
  if (e->attributes & (ATTRIBUTE_DIRECTORY | ATTRIBUTE_READ_ONLY)) return fail(regs, ACCESS_DENIED);
  if (unlinkat(at->folder.fd.get(), e->host.c_str(), 0) != 0) return fail(regs, ACCESS_DENIED);
}

// Ours: DS:DX = a file, ES:DI = its new name on the same drive; a file of that name is
// replaced in one step (a read-only one, or a directory, is not). Only a regular file is
// moved, and the replace succeeds only when the new name then holds that very file.
void DosDisk::replace_file(DosRegisters& regs, FarMemory& memory) {
  // Taken apart first and looked up after: two drives are refused whatever their folders.
  const std::optional<DosPath> from = parse_at(memory, FarAddress{regs.dx, regs.ds}, false);
  const std::optional<DosPath> to = parse_at(memory, FarAddress{regs.di, regs.es}, false);
  if (!from || !to) return fail(regs, PATH_NOT_FOUND);
  if (from->drive != to->drive) return fail(regs, NOT_SAME_DEVICE);
  const std::optional<Folder> from_folder = open_folder(from->drive, from->directories);
  const std::optional<Folder> to_folder = open_folder(to->drive, to->directories);
  if (!from_folder || !to_folder) return fail(regs, PATH_NOT_FOUND);
  const std::optional<Entry> source = find_entry(from->drive, *from_folder, from->name);
  if (!source) return fail(regs, FILE_NOT_FOUND);
  if (source->attributes & ATTRIBUTE_DIRECTORY) return fail(regs, ACCESS_DENIED);
  struct stat moved {};
  if (fstatat(from_folder->fd.get(), source->host.c_str(), &moved, AT_SYMLINK_NOFOLLOW) != 0 ||
      !S_ISREG(moved.st_mode))
    return fail(regs, ACCESS_DENIED);
  std::string target = to->name;
  if (const std::optional<Entry> e = find_entry(to->drive, *to_folder, to->name)) {
    if (e->attributes & (ATTRIBUTE_DIRECTORY | ATTRIBUTE_READ_ONLY))
      return fail(regs, ACCESS_DENIED);
    target = e->host;  // the one host file of that DOS name, whatever its case
  } else {
    // A name that is there but was not listed (a link out of the drive) is left alone.
    struct stat there {};
    if (fstatat(to_folder->fd.get(), target.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0)
      return fail(regs, ACCESS_DENIED);
  }
  struct stat from_dir {
  }, to_dir{};
  if (fstat(from_folder->fd.get(), &from_dir) != 0 || fstat(to_folder->fd.get(), &to_dir) != 0)
    return fail(regs, ACCESS_DENIED);
  if (same_file(from_dir, to_dir) && source->host == target) return;  // already in place
  if (renameat(from_folder->fd.get(), source->host.c_str(), to_folder->fd.get(), target.c_str()) !=
      0)
    return fail(regs, ACCESS_DENIED);
  struct stat now {};
  if (fstatat(to_folder->fd.get(), target.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
      !same_file(now, moved))
    return fail(regs, ACCESS_DENIED);  // another copy's file took the name after ours
  // Two names of one file: the rename did nothing, so the old name goes.
  struct stat left {};
  if (fstatat(from_folder->fd.get(), source->host.c_str(), &left, AT_SYMLINK_NOFOLLOW) == 0 &&
      same_file(left, moved))
    unlinkat(from_folder->fd.get(), source->host.c_str(), 0);
  fsync(to_folder->fd.get());
  if (host_ != nullptr) host_->file_replaced(host_path(to->drive, *to_folder, target), to->name);
}

}  // namespace machine
