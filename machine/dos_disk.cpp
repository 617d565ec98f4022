// The DOS disk on host folders: drives, paths, folder listings and the function dispatch.
// The functions themselves are in dos_drives, dos_files and dos_search.
//
// Paths are taken apart into DOS names first and only then looked up on the host, one folder
// at a time, so no typed text ever becomes part of a host path: a name DOS would refuse fails
// before anything is touched. Folders and files are opened beneath the drive's root by
// descriptor (dos_beneath.h), so a link that leads out is refused when it is opened, whenever
// it was put there. A file counts as read-only when we cannot write it.
#include "machine/dos_disk.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "machine/dos_names.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace machine {
namespace {

namespace fs = std::filesystem;
using namespace dos_functions;
using namespace dos_names;

// Read-only: the file is not writable by us. Root can write anything, so a file with no write
// permission bit counts as read-only for it too.
bool read_only(int folder, const std::string& name, const struct stat& st) {
  return faccessat(folder, name.c_str(), W_OK, 0) != 0 || (st.st_mode & 0222) == 0;
}

// The names of a folder's entries, read from its descriptor.
std::vector<std::string> entry_names(int folder) {
  std::vector<std::string> names;
  // A descriptor of its own for the reading, so the folder's stays as it was.
  const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* const dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return names;
  }
  while (const dirent* e = readdir(dir)) names.emplace_back(e->d_name);
  closedir(dir);
  return names;
}

void dos_time(time_t when, uint16_t& time, uint16_t& date) {
  struct tm t {};
  localtime_r(&when, &t);
  time = static_cast<uint16_t>((t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2));
  const int year = std::clamp(t.tm_year + 1900 - 1980, 0, 127);
  date = static_cast<uint16_t>((year << 9) | ((t.tm_mon + 1) << 5) | t.tm_mday);
}

}  // namespace

void DosDisk::fail(DosRegisters& regs, uint16_t error) {
  regs.carry = true;
  regs.ax = error;
}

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
  std::optional<Folder> folder = open_folder(path->drive, path->directories);
  if (!folder) return {};
  return Located{std::move(*path), std::move(*folder)};
}

fs::path DosDisk::host_path(uint8_t drive, const Folder& folder, const std::string& name) const {
  fs::path host = drives_[drive]->root;
  for (const std::string& n : folder.names) host /= n;
  return host / name;
}

std::vector<DosDisk::Entry> DosDisk::list(uint8_t drive, const Folder& folder) const {
  std::vector<Entry> entries;
  for (const std::string& host_name : entry_names(folder.fd.get())) {
    const std::optional<std::string> name = dos_name(host_name, false);
    // A host name DOS could not have written (a second full stop, too long) is not seen.
    if (!name || host_name == "." || host_name == "..") continue;
    std::string upper = host_name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (upper != *name) continue;  // "A." and the like
    struct stat st {};
    if (fstatat(folder.fd.get(), host_name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // Seen as what it leads to, when that is inside the drive.
      std::vector<std::string> names = folder.names;
      names.push_back(host_name);
      const std::optional<beneath::Opened> target =
          beneath::open_beneath(drives_[drive]->root, names, beneath::LOOK_ONLY);
      if (!target || fstat(target->fd.get(), &st) != 0) continue;
    }
    Entry e;
    e.name = *name;
    e.host = host_name;
    if (S_ISDIR(st.st_mode)) {
      e.attributes = ATTRIBUTE_DIRECTORY;
    } else if (S_ISREG(st.st_mode)) {
      e.attributes = ATTRIBUTE_ARCHIVE;
      e.size = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
    } else {
      continue;  // devices, sockets and pipes are no DOS files
    }
    if (read_only(folder.fd.get(), host_name, st)) e.attributes |= ATTRIBUTE_READ_ONLY;
    dos_time(st.st_mtime, e.time, e.date);
    entries.push_back(std::move(e));
  }
  // Sorted by DOS name, then by host name, and of host files of one DOS name (differing in
  // case only) only the first is seen: the name as DOS stores it when that is there. The
  // search lists it and every open finds it, so both always mean the same file.
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return a.name != b.name ? a.name < b.name : a.host < b.host;
  });
  entries.erase(std::unique(entries.begin(), entries.end(),
                            [](const Entry& a, const Entry& b) { return a.name == b.name; }),
                entries.end());
  return entries;
}

std::optional<DosDisk::Entry> DosDisk::find_entry(uint8_t drive, const Folder& folder,
                                                  std::string_view name) const {
  for (Entry& e : list(drive, folder))
    if (e.name == name) return std::move(e);
  return {};
}

std::optional<DosDisk::Folder> DosDisk::open_folder(uint8_t drive,
                                                    const std::vector<std::string>& dirs) const {
  std::optional<beneath::Opened> at =
      beneath::open_beneath(drives_[drive]->root, {}, O_RDONLY | O_DIRECTORY);
  if (!at) return {};
  Folder folder{std::move(at->fd), std::move(at->names)};
  for (const std::string& d : dirs) {
    const std::optional<Entry> e = find_entry(drive, folder, d);
    if (!e || (e->attributes & ATTRIBUTE_DIRECTORY) == 0) return {};
    std::vector<std::string> names = folder.names;
    names.push_back(e->host);
    at = beneath::open_beneath(drives_[drive]->root, names, O_RDONLY | O_DIRECTORY);
    if (!at) return {};
    folder = Folder{std::move(at->fd), std::move(at->names)};
  }
  return folder;
}

std::optional<beneath::Fd> DosDisk::open_regular(uint8_t drive, const Folder& folder,
                                                 const Entry& e, int flags) const {
  std::vector<std::string> names = folder.names;
  names.push_back(e.host);
  std::optional<beneath::Opened> at = beneath::open_beneath(drives_[drive]->root, names, flags);
  struct stat st {};
  if (!at || fstat(at->fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
  // Written in place, a file with another name somewhere (a hard link from outside the drive)
  // would change there too.
  if ((flags & O_ACCMODE) != O_RDONLY && st.st_nlink > 1) return {};
  const int status = fcntl(at->fd.get(), F_GETFL);
  if (status == -1 || fcntl(at->fd.get(), F_SETFL, status & ~O_NONBLOCK) == -1) return {};
  return std::move(at->fd);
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
    case CREATE_NEW_FILE:
      create_new_file(regs, memory);
      break;
    case CREATE_UNIQUE_FILE:
      create_unique_file(regs, memory);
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

}  // namespace machine
