// The DOS disk on host folders: drives, directories, directory search and file handles.
//
// Paths are taken apart into DOS names first and only then looked up on the host, one folder
// at a time, so no typed text ever becomes part of a host path: a name DOS would refuse fails
// before anything is touched. Every host entry reached is checked to lie inside the drive's
// folder after following links. A file counts as read-only when we cannot write it.
#include "machine/dos_disk.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>

#include "machine/firmware_functions.h"
#include "machine/host.h"
#include "machine/machine.h"

namespace machine {
namespace {

namespace fs = std::filesystem;
using namespace dos_functions;
using namespace dos_errors;

constexpr uint16_t FIRST_FILE_HANDLE = 5;  // 0..4 are DOS's standard devices
constexpr std::size_t MAX_OPEN_FILES = 15;
constexpr std::size_t MAX_SEARCHES = 16;
constexpr std::size_t MAX_PATH_TEXT = 127;
constexpr std::size_t MAX_DIRECTORY_TEXT = DIRECTORY_TEXT_BYTES - 1;  // and its terminator
constexpr std::size_t BASE_MAX = 8;
constexpr std::size_t EXTENSION_MAX = 3;
constexpr uint16_t NO_SUCH_DRIVE = 0xFFFF;
constexpr uint64_t SECTOR_BYTES = 512;

void fail(DosRegisters& regs, uint16_t error) {
  regs.carry = true;
  regs.ax = error;
}

bool name_character(unsigned char c) {
  if (c >= 0x80) return true;
  if (std::isalnum(c)) return true;
  return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr;
}

// A name of 1..8 characters, a full stop and 0..3 more, as DOS stores it (upper case, no
// full stop when the extension is empty); nothing when DOS would refuse it.
std::optional<std::string> dos_name(std::string_view text, bool wildcards) {
  const std::size_t dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (base.empty() || base.size() > BASE_MAX || extension.size() > EXTENSION_MAX) return {};
  if (extension.find('.') != std::string_view::npos) return {};
  std::string out;
  const auto take = [&](std::string_view part) {
    for (const char ch : part) {
      const auto c = static_cast<unsigned char>(ch);
      if (!name_character(c) && !(wildcards && (c == '*' || c == '?'))) return false;
      out += static_cast<char>(std::toupper(c));
    }
    return true;
  };
  if (!take(base)) return {};
  if (!extension.empty()) {
    out += '.';
    if (!take(extension)) return {};
  }
  return out;
}

// The eleven characters of a name or pattern, base and extension padded with spaces; a star
// fills the rest of its part with question marks.
std::array<char, 11> fcb_form(std::string_view name) {
  std::array<char, 11> out;
  out.fill(' ');
  const std::size_t dot = name.find('.');
  const auto fill = [&](std::string_view part, std::size_t at, std::size_t width) {
    for (std::size_t i = 0; i < part.size() && i < width; ++i) {
      if (part[i] == '*') {
        std::fill(out.begin() + static_cast<std::ptrdiff_t>(at + i),
                  out.begin() + static_cast<std::ptrdiff_t>(at + width), '?');
        return;
      }
      out[at + i] = part[i];
    }
  };
  fill(name.substr(0, dot), 0, BASE_MAX);
  if (dot != std::string_view::npos) fill(name.substr(dot + 1), BASE_MAX, EXTENSION_MAX);
  return out;
}

bool matches(const std::array<char, 11>& pattern, std::string_view name) {
  const std::array<char, 11> n = fcb_form(name);
  for (std::size_t i = 0; i < n.size(); ++i)
    if (pattern[i] != '?' && pattern[i] != n[i]) return false;
  return true;
}

// The zero-terminated text at a far address, or nothing if it has no end within its region or
// within the longest path DOS takes.
std::optional<std::string> far_text(FarMemory& memory, FarAddress address) {
  const std::span<const std::byte> bytes = memory.readable_from(address);
  std::string text;
  for (const std::byte b : bytes) {
    const char c = static_cast<char>(std::to_integer<uint8_t>(b));
    if (c == '\0') return text;
    if (text.size() >= MAX_PATH_TEXT) return {};
    text += c;
  }
  return {};
}

bool path_within(const fs::path& root, const fs::path& path) {
  auto r = root.begin();
  auto p = path.begin();
  for (; r != root.end(); ++r, ++p)
    if (p == path.end() || *p != *r) return false;
  return true;
}

// Read-only: the file is not writable by us. Root can write anything, so a file with no write
// permission bit counts as read-only for it too.
bool read_only(const fs::path& host, const struct stat& st) {
  return access(host.c_str(), W_OK) != 0 || (st.st_mode & 0222) == 0;
}

void dos_time(time_t when, uint16_t& time, uint16_t& date) {
  struct tm t {};
  localtime_r(&when, &t);
  time = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
  date = static_cast<uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

void sync_folder(const fs::path& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// The unit statvfs counts blocks in: the fragment size, else the block size (0 if neither).
uint64_t block_unit(const struct statvfs& st) {
  return st.f_frsize != 0 ? st.f_frsize : st.f_bsize;
}

std::optional<uint64_t> parse_number(std::string_view text) {
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc{} || ptr != end) return {};
  return value;
}

}  // namespace

DosDisk::~DosDisk() {
  for (const std::optional<OpenFile>& file : handles_)
    if (file) close(file->fd);
}

bool DosDisk::mount(char letter, const fs::path& folder) {
  const int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (drive < 0 || drive >= DRIVE_COUNT) return false;
  std::error_code error;
  const fs::path root = fs::canonical(folder, error);
  if (error || !fs::is_directory(root, error)) return false;
  drives_[static_cast<std::size_t>(drive)] = Drive{root, {}, {}};
  return true;
}

void DosDisk::set_size_limit(char letter, std::optional<uint64_t> bytes) {
  const int drive = std::toupper(static_cast<unsigned char>(letter)) - 'A';
  if (drive >= 0 && drive < DRIVE_COUNT && drives_[static_cast<std::size_t>(drive)])
    drives_[static_cast<std::size_t>(drive)]->size_limit = bytes;
}

bool DosDisk::apply_test_settings(std::string_view text) {
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const std::size_t eq = item.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = item.substr(0, eq);
    std::string_view value = item.substr(eq + 1);
    if (key == "limit") {
      if (value.size() < 3 || value[1] != ':') return false;
      const char letter = value[0];
      const auto bytes = parse_number(value.substr(2));
      if (!bytes) return false;
      set_size_limit(letter, *bytes);
    } else if (key == "write_budget" || key == "stop_after") {
      const auto bytes = parse_number(value);
      if (!bytes) return false;
      if (key == "write_budget")
        set_write_budget(*bytes);
      else
        set_stop_after(*bytes);
    } else {
      return false;
    }
  }
  return true;
}

// --- paths ---------------------------------------------------------------------------------

std::optional<DosDisk::DosPath> DosDisk::parse(std::string_view text, bool with_name,
                                               bool wildcards) const {
  DosPath path;
  path.drive = current_;
  if (text.size() >= 2 && text[1] == ':') {
    const int letter = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
    if (letter < 0 || letter >= DRIVE_COUNT || !drives_[static_cast<std::size_t>(letter)])
      return {};
    path.drive = static_cast<uint8_t>(letter);
    text.remove_prefix(2);
  }
  if (!drives_[path.drive]) return {};
  if (!text.empty() && text[0] == '\\') {
    text.remove_prefix(1);
  } else {
    path.directories = drives_[path.drive]->directory;
  }
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t slash = text.find('\\');
    parts.push_back(text.substr(0, slash));
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
    if (text.empty()) return {};  // a trailing backslash names nothing
  }
  if (with_name) {
    if (parts.empty()) return {};
    const std::string_view last = parts.back();
    parts.pop_back();
    const std::optional<std::string> name = dos_name(last, wildcards);
    if (!name || last == "." || last == "..") return {};
    path.name = *name;
  }
  for (const std::string_view part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!path.directories.empty()) path.directories.pop_back();  // the root stays the root
      continue;
    }
    const std::optional<std::string> name = dos_name(part, false);
    if (!name) return {};
    path.directories.push_back(*name);
  }
  return path;
}

std::optional<DosDisk::DosPath> DosDisk::parse_at(FarMemory& memory, FarAddress address,
                                                  bool wildcards) const {
  const std::optional<std::string> text = far_text(memory, address);
  return text ? parse(*text, true, wildcards) : std::nullopt;
}

std::optional<DosDisk::Located> DosDisk::locate(FarMemory& memory, FarAddress address,
                                                bool wildcards) const {
  std::optional<DosPath> path = parse_at(memory, address, wildcards);
  if (!path) return {};
  std::optional<fs::path> folder = host_directory(path->drive, path->directories);
  if (!folder) return {};
  return Located{std::move(*path), std::move(*folder)};
}

bool DosDisk::inside(uint8_t drive, const fs::path& host) const {
  std::error_code error;
  const fs::path real = fs::canonical(host, error);
  return !error && path_within(drives_[drive]->root, real);
}

std::vector<DosDisk::Entry> DosDisk::list(uint8_t drive, const fs::path& folder) const {
  std::vector<Entry> entries;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string host_name = it->path().filename().string();
    const std::optional<std::string> name = dos_name(host_name, false);
    // A host name DOS could not have written (a second full stop, too long) is not seen.
    if (!name || host_name == "." || host_name == "..") continue;
    std::string upper = host_name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != *name) continue;  // "A." and the like
    // The folder is inside the drive, so only a link can lead out; one that does is not
    // followed.
    std::error_code link_error;
    if (it->is_symlink(link_error) && !inside(drive, it->path())) continue;
    struct stat st {};
    if (stat(it->path().c_str(), &st) != 0) continue;
    Entry e;
    e.name = *name;
    e.host = it->path();
    if (S_ISDIR(st.st_mode)) {
      e.attributes = ATTRIBUTE_DIRECTORY;
    } else if (S_ISREG(st.st_mode)) {
      e.attributes = ATTRIBUTE_ARCHIVE;
      e.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    } else {
      continue;  // devices, sockets and pipes are no DOS files
    }
    if (read_only(e.host, st)) e.attributes |= ATTRIBUTE_READ_ONLY;
    dos_time(st.st_mtime, e.time, e.date);
    entries.push_back(std::move(e));
  }
  // Sorted by DOS name, then by host name, so two host files of one DOS name always meet
  // in the same order and the first is the one found.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.name != b.name ? a.name < b.name : a.host < b.host;
  });
  return entries;
}

std::optional<DosDisk::Entry> DosDisk::find_entry(uint8_t drive, const fs::path& folder,
                                                  std::string_view name) const {
  for (Entry& e : list(drive, folder))
    if (e.name == name) return std::move(e);
  return {};
}

std::optional<fs::path> DosDisk::host_directory(uint8_t drive,
                                                const std::vector<std::string>& dirs) const {
  fs::path folder = drives_[drive]->root;
  for (const std::string& d : dirs) {
    const std::optional<Entry> e = find_entry(drive, folder, d);
    if (!e || (e->attributes & ATTRIBUTE_DIRECTORY) == 0) return {};
    folder = e->host;
  }
  return folder;
}

std::optional<fs::path> DosDisk::write_target(uint8_t drive, const fs::path& folder,
                                              const std::string& name) const {
  if (const std::optional<Entry> e = find_entry(drive, folder, name)) {
    if (e->attributes & (ATTRIBUTE_DIRECTORY | ATTRIBUTE_READ_ONLY)) return {};
    return e->host;  // the one host file of that DOS name, whatever its case
  }
  const fs::path host = folder / name;
  std::error_code ignored;
  // A name that is there but was not listed (a link out of the drive) is not written through.
  if (fs::symlink_status(host, ignored).type() != fs::file_type::not_found) return {};
  return host;
}

uint64_t DosDisk::used_bytes(uint8_t drive) const {
  uint64_t used = 0;
  std::error_code error;
  for (fs::recursive_directory_iterator it(drives_[drive]->root, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code size_error;
    if (it->is_regular_file(size_error)) {
      const uint64_t size = it->file_size(size_error);
      if (!size_error) used += size;
    }
  }
  return used;
}

// --- the functions ---------------------------------------------------------------------------

bool DosDisk::call(uint8_t function, DosRegisters& regs, FarMemory& memory) {
  if (before_call_) before_call_(function);
  switch (function) {
    case SELECT_DRIVE:
      select_drive(regs);
      break;
    case CURRENT_DRIVE:
      regs.ax = with_low_byte(regs.ax, current_);
      break;
    case SET_FIND_AREA:
      find_area_ = FarAddress{regs.dx, regs.ds};
      break;
    case FREE_SPACE:
      free_space(regs);
      break;
    case CHANGE_DIRECTORY:
      change_directory(regs, memory);
      break;
    case CREATE_FILE:
      create_file(regs, memory);
      break;
    case OPEN_FILE:
      open_file(regs, memory);
      break;
    case CLOSE_FILE:
      close_file(regs);
      break;
    case READ_FILE:
      read_file(regs, memory);
      break;
    case WRITE_FILE:
      write_file(regs, memory);
      break;
    case DELETE_FILE:
      delete_file(regs, memory);
      break;
    case CURRENT_DIRECTORY:
      current_directory(regs, memory);
      break;
    case FIND_FIRST:
      find_first(regs, memory);
      break;
    case FIND_NEXT:
      find_next(regs, memory);
      break;
    case REPLACE_FILE:
      replace_file(regs, memory);
      break;
    default:
      return false;
  }
  return true;
}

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
  if (!path || !host_directory(path->drive, path->directories)) return fail(regs, PATH_NOT_FOUND);
  std::size_t length = 0;
  for (const std::string& d : path->directories) length += d.size() + 1;
  if (length > MAX_DIRECTORY_TEXT + 1) return fail(regs, PATH_NOT_FOUND);
  drives_[path->drive]->directory = path->directories;
}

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

// Ours: DS:DX = a file, ES:DI = its new name on the same drive; a file of that name is
// replaced in one step (a read-only one, or a directory, is not).
void DosDisk::replace_file(DosRegisters& regs, FarMemory& memory) {
  // Taken apart first and looked up after: two drives are refused whatever their folders.
  const std::optional<DosPath> from = parse_at(memory, FarAddress{regs.dx, regs.ds}, false);
  const std::optional<DosPath> to = parse_at(memory, FarAddress{regs.di, regs.es}, false);
  if (!from || !to) return fail(regs, PATH_NOT_FOUND);
  if (from->drive != to->drive) return fail(regs, 0x11);  // not the same device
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

fs::path default_store_folder() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != 0) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  fs::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && *c == '/')
    config = c;
  else
    config = fs::path(home) / ".config";
  fs::path pictures = fs::path(home) / "Pictures";
  // XDG_PICTURES_DIR="$HOME/Pictures": a quoted absolute path, or one from $HOME.
  std::ifstream dirs(config / "user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME")) value = home + value.substr(5);
    if (value.starts_with("/") && fs::path(value) != fs::path(home)) pictures = value;
  }
  return pictures / "Daubster";
}

}  // namespace machine
