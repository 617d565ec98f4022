// Temporary file, fsync, then link (which refuses an existing name) or rename (which replaces
// it). The temporary name starts with a full stop, so no catalogue listing ever shows it.
#include "host/picture_png/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "common/in_quotes.h"

namespace picture_png {

using common::in_quotes;

namespace {

std::string reason() {
  return std::strerror(errno);
}

}  // namespace

Problem write_whole(const std::filesystem::path& path, bool replace,
                    const std::function<bool(std::FILE*)>& write) {
  std::error_code error;
  if (!replace &&
      std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found)
    return in_quotes(path.string()) + " already exists; it was left as it is";
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  // Appended piece by piece: "." + std::string(...) trips a false -Wrestrict at -O3.
  std::string hidden = ".";
  hidden += path.filename().string();
  hidden += ".XXXXXX";
  std::string temporary = (folder / hidden).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return "cannot write " + in_quotes(path.string()) + ": " + reason();
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const std::string why = reason();
    close(fd);
    unlink(temporary.c_str());
    return "cannot write " + in_quotes(path.string()) + ": " + why;
  }
  // mkstemp makes the file private (0600); a picture is for the household to open.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  bool ok = write(file);
  ok = std::fflush(file) == 0 && ok;
  ok = fsync(fileno(file)) == 0 && ok;
  std::string why = ok ? "" : reason();
  ok = std::fclose(file) == 0 && ok;
  if (ok) {
    // NOLINTNEXTLINE(bugprone-branch-clone): the last branch renames for want of hard links
    if (replace) {
      ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    } else if (link(temporary.c_str(), path.c_str()) == 0) {
      unlink(temporary.c_str());
      return std::nullopt;
    } else if (errno == EEXIST) {
      unlink(temporary.c_str());
      return in_quotes(path.string()) + " already exists; it was left as it is";
    } else {
      // A file system without hard links: the name was free a moment ago.
      ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!ok) why = reason();
  }
  if (!ok) {
    unlink(temporary.c_str());
    if (why.empty()) why = "the write failed";
    return "cannot write " + in_quotes(path.string()) + ": " + why;
  }
  return std::nullopt;
}

Problem write_file_whole(const std::filesystem::path& path, std::span<const std::byte> bytes,
                         bool replace) {
  return write_whole(path, replace, [&](std::FILE* file) {
    return std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  });
}

}  // namespace picture_png
