// Host entries beneath a drive's folder, reached by descriptors: each step of a path is opened
// from the folder before it, so no link swapped in on the way can lead the disk out of the
// drive, and nothing opened ever blocks on a FIFO or device.
#pragma once

#include <fcntl.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace machine::beneath {

// An open descriptor, closed when it goes.
class Fd {
 public:
  Fd() = default;
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;

  int get() const { return fd_; }
  int release() { return std::exchange(fd_, -1); }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  void reset();
  int fd_ = -1;
};

// What open_beneath reached: its descriptor and its host names from the root, as they are
// once the links on the way are followed.
struct Opened {
  Fd fd;
  std::vector<std::string> names;
};

// The flags for an entry opened only to ask what it is.
#if defined(O_PATH) && !defined(__EMSCRIPTEN__)
inline constexpr int LOOK_ONLY = O_PATH;
#else
inline constexpr int LOOK_ONLY = O_RDONLY;
#endif

// Opens root/names[0]/names[1]/... one name at a time from the root's descriptor, with flags
// for the last step (O_DIRECTORY for a folder) and O_NOFOLLOW | O_NONBLOCK on every step. A
// link is followed only where its target stays beneath root (an absolute one only when it
// names a place inside root); ".." never climbs above root. Nothing when an entry is missing,
// leads out, or cannot be opened so.
std::optional<Opened> open_beneath(const std::filesystem::path& root,
                                   const std::vector<std::string>& names, int flags);

}  // namespace machine::beneath
