// The script's stream over read(2) (see script_stream.h).
#include "app/script_stream.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <ios>
#include <streambuf>

#include "app/end_signals.h"

namespace app {

namespace {

class ScriptBuffer : public std::streambuf {
 public:
  explicit ScriptBuffer(int fd) : fd_(fd) {}
  ~ScriptBuffer() override { ::close(fd_); }
  ScriptBuffer(const ScriptBuffer&) = delete;
  ScriptBuffer& operator=(const ScriptBuffer&) = delete;

 protected:
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    for (;;) {
      const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
      if (got > 0) {
        setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
        return traits_type::to_int_type(*gptr());
      }
      if (got < 0 && errno == EINTR && !end_signal_received()) continue;
      // A read that fails is a bad stream (the istream sets badbit), as an ifstream's would be;
      // the end signal's cut and the file's end are its end.
      if (got < 0 && errno != EINTR) throw std::ios_base::failure("cannot read the script");
      return traits_type::eof();
    }
  }

 private:
  int fd_;
  std::array<char, 4096> buffer_{};
};

class ScriptStream : public std::istream {
 public:
  explicit ScriptStream(int fd) : std::istream(nullptr), buffer_(fd) { rdbuf(&buffer_); }

 private:
  ScriptBuffer buffer_;
};

}  // namespace

std::unique_ptr<std::istream> open_script_stream(const std::string& path) {
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR && !end_signal_received());
  if (fd < 0) return nullptr;
  return std::make_unique<ScriptStream>(fd);
}

}  // namespace app
