// The rescued pictures' folder, names, record and pruning (see rescue.h).
#include "host/rescue/rescue.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "common/in_quotes.h"
#include "common/picture_names.h"

namespace rescue {

namespace {

// The pixels of a picture file start after its header.
constexpr std::size_t HEADER_BYTES = 16;
// The record is written afresh once it has this many lines (a few times what it holds).
constexpr std::size_t COMPACT_AFTER_LINES = 4 * RESCUES_KEPT;

// The folder opened once: every file below is reached through it, never by a path that a
// link swapped in meanwhile could lead elsewhere.
class Folder {
 public:
  explicit Folder(int fd) : fd_(fd) {}
  ~Folder() {
    if (fd_ >= 0) ::close(fd_);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

// A picture rescued: its name, and what identifies the file written (a Keep over it puts
// another file in its place).
struct Entry {
  std::string name;  // the picture's name, PICTURE7
  uint64_t hash = 0;
  uint64_t inode = 0;
};

uint64_t fnv1a(std::span<const std::byte> bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (const std::byte b : bytes) {
    hash ^= std::to_integer<uint64_t>(b);
    hash *= 1099511628211ull;
  }
  return hash;
}

// The picture name's file, by the store's own rule, and its PNG copy.
std::string file_name(const std::string& name) {
  std::array<char, common::PICTURE_FILE_NAME_MAX + 1> out{};
  const std::size_t length = common::picture_file_name(name, out);
  return std::string(out.data(), length);
}
std::string copy_name(const std::string& name) {
  return name + ".png";
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The folder's names in capitals, as the disk compares them.
std::set<std::string> names_in(int folder) {
  std::set<std::string> names;
  // Opened afresh on the folder rather than duplicated: the web page's system calls have no dup.
  const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return names;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return names;
  }
  while (const dirent* entry = ::readdir(dir)) names.insert(upper(entry->d_name));
  ::closedir(dir);
  return names;
}

// The whole of a small file in the folder, not through a link; nothing when it is not there.
std::optional<std::string> read_small(int folder, const std::string& name, std::size_t limit) {
  const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  std::string text;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    text.resize(limit);
    std::size_t got = 0;
    for (ssize_t n = 0; got < limit && (n = ::read(fd, text.data() + got, limit - got)) > 0;)
      got += static_cast<std::size_t>(n);
    text.resize(got);
  }
  ::close(fd);
  return text;
}

// The record: a line "NAME HASH INODE" for each picture rescued and "-NAME" for each removed,
// only ever added to, so the end of a run never renames a file over another (which the disk
// may make wait for the old one's data). A line cut short by a run that died is passed over.
struct Record {
  std::vector<Entry> entries;  // oldest first
  std::size_t lines = 0;
};

Record read_record(int folder) {
  Record record;
  std::istringstream lines(read_small(folder, RECORD_NAME, 256 * 1024).value_or(""));
  std::string line;
  while (std::getline(lines, line)) {
    ++record.lines;
    if (!line.empty() && line[0] == '-') {
      const std::string gone = line.substr(1);
      std::erase_if(record.entries, [&](const Entry& e) { return e.name == gone; });
      continue;
    }
    std::istringstream fields(line);
    Entry entry;
    fields >> entry.name >> std::hex >> entry.hash >> entry.inode;
    if (fields && !entry.name.empty()) record.entries.push_back(entry);
  }
  return record;
}

std::string record_line(const Entry& e) {
  std::ostringstream text;
  text << e.name << ' ' << std::hex << e.hash << ' ' << e.inode << '\n';
  return text.str();
}

// Writes a new file exclusively; errno is kept for the caller when it fails, and a file cut
// short is removed.
bool write_new(int folder, const std::string& name, std::span<const std::byte> bytes,
               std::optional<uint64_t> budget) {
  const int fd =
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const std::size_t allowed =
      budget ? static_cast<std::size_t>(std::min<uint64_t>(*budget, bytes.size())) : bytes.size();
  std::size_t done = 0;
  bool ok = true;
  while (ok && done < allowed) {
    const ssize_t n = ::write(fd, bytes.data() + done, allowed - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  if (ok && done < bytes.size()) {
    errno = ENOSPC;
    ok = false;
  }
  const int error = errno;
  if (::close(fd) != 0 && ok) ok = false;
  if (!ok) {
    ::unlinkat(folder, name.c_str(), 0);
    errno = error;
  }
  return ok;
}

// Adds lines to the record, not through a link, never blocking on something that is not a
// plain file.
bool append_record(int folder, const std::string& lines) {
  const int fd =
      ::openat(folder, RECORD_NAME,
               O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (!ok) errno = EINVAL;
  std::size_t done = 0;
  while (ok && done < lines.size()) {
    const ssize_t n = ::write(fd, lines.data() + done, lines.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  const int error = errno;
  ok = ::close(fd) == 0 && ok;
  if (!ok) errno = error;
  return ok;
}

// Once the record has grown well past what it records, it is written afresh under a new name
// and renamed over the old (renaming replaces a link at the name, never what it leads to).
bool compact_record(int folder, const std::vector<Entry>& entries) {
  std::string bytes;
  for (const Entry& e : entries) bytes += record_line(e);
  const std::string partial = std::string(RECORD_NAME) + ".new";
  ::unlinkat(folder, partial.c_str(), 0);  // left by a run that ended part way
  if (!write_new(folder, partial, std::as_bytes(std::span<const char>(bytes.data(), bytes.size())),
                 std::nullopt))
    return false;
  if (::renameat(folder, partial.c_str(), folder, RECORD_NAME) != 0) {
    ::unlinkat(folder, partial.c_str(), 0);
    return false;
  }
  return true;
}

// The PNG copy, new and exclusive beside the picture; removed again when it fails.
bool write_copy(int folder, const std::string& name, const Settings& settings) {
  const int fd =
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    ::close(fd);
    ::unlinkat(folder, name.c_str(), 0);
    return false;
  }
  errno = 0;
  bool ok = settings.png_copy(file) && std::fflush(file) == 0;
  const int error = errno != 0 ? errno : EIO;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) {
    ::unlinkat(folder, name.c_str(), 0);
    errno = error;
  }
  return ok;
}

// Removes the oldest rescued pictures beyond the newest RESCUES_KEPT, each only while it still
// holds what was rescued into it, and returns the record's lines for those it lets go.
std::string prune(int folder, std::vector<Entry>& entries) {
  std::string lines;
  while (entries.size() > static_cast<std::size_t>(RESCUES_KEPT)) {
    const Entry old = entries.front();
    entries.erase(entries.begin());
    lines += "-" + old.name + "\n";
    const std::string picture = file_name(old.name);
    struct stat info {};
    if (::fstatat(folder, picture.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
        info.st_ino != old.inode)
      continue;  // a child's picture now, or gone already
    const std::optional<std::string> bytes = read_small(folder, picture, 64 * 1024);
    if (!bytes ||
        fnv1a(std::as_bytes(std::span<const char>(bytes->data(), bytes->size()))) != old.hash)
      continue;
    ::unlinkat(folder, picture.c_str(), 0);
    ::unlinkat(folder, copy_name(old.name).c_str(), 0);
  }
  return lines;
}

int number_of(const std::string& name) {
  const std::size_t stem = std::strlen(PICTURE_STEM);
  if (name.size() <= stem || name.compare(0, stem, PICTURE_STEM) != 0) return 0;
  int n = 0;
  for (std::size_t i = stem; i < name.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(name[i]))) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n <= MAX_NUMBER ? n : 0;
}

}  // namespace

bool blank_picture(std::span<const std::byte> picture) {
  if (picture.size() <= HEADER_BYTES) return true;
  // Two pixels a byte: blank when every byte is the first, and that byte is one colour twice.
  const std::byte first = picture[HEADER_BYTES];
  if ((std::to_integer<int>(first) >> 4) != (std::to_integer<int>(first) & 0x0F)) return false;
  return std::all_of(picture.begin() + HEADER_BYTES, picture.end(),
                     [&](std::byte b) { return b == first; });
}

Outcome keep_picture(const Settings& settings, std::span<const std::byte> picture) {
  std::error_code error;
  const std::filesystem::path folder_path =
      std::filesystem::absolute(settings.store / FOLDER_NAME, error);
  auto failed = [&](int number) {
    return Outcome{
        {}, "cannot use " + common::in_quotes(folder_path.string()) + ": " + std::strerror(number)};
  };
  if (::mkdir(folder_path.c_str(), 0755) != 0 && errno != EEXIST) return failed(errno);
  const Folder folder(::open(folder_path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (folder.fd() < 0) return failed(errno == ELOOP ? ENOTDIR : errno);

  Record record = read_record(folder.fd());
  std::vector<Entry>& entries = record.entries;
  const std::set<std::string> taken = names_in(folder.fd());
  int start = entries.empty() ? 0 : number_of(entries.back().name);
  std::string name;
  for (int step = 1; step <= MAX_NUMBER && name.empty(); ++step) {
    const int n = (start + step - 1) % MAX_NUMBER + 1;
    const std::string candidate = PICTURE_STEM + std::to_string(n);
    if (taken.count(upper(file_name(candidate))) || taken.count(upper(copy_name(candidate))))
      continue;
    name = candidate;
  }
  if (name.empty()) return failed(EEXIST);

  if (!write_new(folder.fd(), file_name(name), picture, settings.write_budget))
    return failed(errno);
  Outcome outcome{name, std::nullopt};
  if (settings.png_copy && !write_copy(folder.fd(), copy_name(name), settings))
    outcome.problem =
        "no PNG copy " + common::in_quotes(copy_name(name)) + ": " + std::strerror(errno);
  struct stat info {};
  ::fstatat(folder.fd(), file_name(name).c_str(), &info, AT_SYMLINK_NOFOLLOW);
  entries.push_back({name, fnv1a(picture), static_cast<uint64_t>(info.st_ino)});
  const std::string lines = record_line(entries.back()) + prune(folder.fd(), entries);
  const bool recorded = record.lines > COMPACT_AFTER_LINES ? compact_record(folder.fd(), entries)
                                                           : append_record(folder.fd(), lines);
  if (!recorded && !outcome.problem)
    outcome.problem = "cannot write the record " +
                      common::in_quotes((folder_path / RECORD_NAME).string()) + ": " +
                      std::strerror(errno);
  return outcome;
}

std::string told(const Outcome& outcome, const std::filesystem::path& store) {
  std::error_code error;
  const std::string where = std::filesystem::absolute(store / FOLDER_NAME, error).string();
  if (outcome.name.empty())
    return "the picture left on the canvas could not be kept: " + outcome.problem.value_or("");
  std::string line = "the picture left on the canvas is kept as " + outcome.name +
                     " in the catalogue " + FOLDER_NAME + " (" + common::in_quotes(where) +
                     "): choose it with New cat. and Fetch it";
  if (outcome.problem) line += " (" + *outcome.problem + ")";
  return line;
}

}  // namespace rescue
