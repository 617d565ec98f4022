// Opening follows a link only to where a printer is (a device or a FIFO): a plain file is
// written only when the name is that file itself, so a link planted in a shared folder never
// leads the stream into another file, and a missing name is made new and exclusive. Writes
// are non-blocking with SIGPIPE held off, so a reader that goes away is a printer not ready,
// not the end of the program.
#include "host/printer/printer_device.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "common/in_quotes.h"

namespace printer {

using common::in_quotes;

namespace {

// A printer's own buffer: the port takes this much before it waits for the device.
constexpr std::size_t BUFFER_BYTES = 4096;
constexpr uint8_t FORM_FEED = 0x0C;
// Bytes held back this long after the last one are offered to the device, so a print that
// stopped reaches it whole.
constexpr uint64_t HOLD_US = 50'000;
// How long the end of the run gives the device to take what is still held back.
constexpr auto FINISH_WAIT = std::chrono::seconds(2);
constexpr int FINISH_POLL_MS = 20;

// write() that never raises SIGPIPE: a FIFO whose reader has gone answers EPIPE instead.
ssize_t write_without_sigpipe(int fd, const uint8_t* data, std::size_t size) {
  sigset_t pipe_signal, old_mask, pending;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &old_mask);
  sigpending(&pending);
  const bool was_pending = sigismember(&pending, SIGPIPE) == 1;
  const ssize_t n = ::write(fd, data, size);
  const int error = errno;
  if (n < 0 && error == EPIPE && !was_pending) {
    const timespec no_wait{};
    while (sigtimedwait(&pipe_signal, nullptr, &no_wait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  errno = error;
  return n;
}

}  // namespace

PrinterDevice::PrinterDevice(std::filesystem::path path, Complaint complain)
    : path_(std::move(path)), complain_(std::move(complain)) {
  open_device(true);
}

// Going without finish() (another printer put in its place), it offers what is held back once.
PrinterDevice::~PrinterDevice() {
  if (fd_ >= 0) drain();
  close_device();
}

PrinterDevice::PrinterDevice(PrinterDevice&& other) noexcept {
  *this = std::move(other);
}

PrinterDevice& PrinterDevice::operator=(PrinterDevice&& other) noexcept {
  if (this == &other) return *this;
  if (fd_ >= 0) drain();
  close_device();
  path_ = std::move(other.path_);
  complain_ = std::move(other.complain_);
  fd_ = other.fd_;
  failed_ = other.failed_;
  held_ = std::move(other.held_);
  now_us_ = other.now_us_;
  last_byte_us_ = other.last_byte_us_;
  other.fd_ = -1;
  other.held_.clear();
  return *this;
}

bool PrinterDevice::ready() {
  if (failed_) return false;
  if (fd_ < 0) open_device(false);
  if (fd_ < 0) return false;
  if (held_.size() >= BUFFER_BYTES) {
    pollfd p{fd_, POLLOUT, 0};
    if (::poll(&p, 1, 0) > 0) drain();
  }
  return fd_ >= 0 && !failed_ && held_.size() < BUFFER_BYTES;
}

void PrinterDevice::write(uint8_t byte) {
  if (failed_) return;
  held_.push_back(byte);
  last_byte_us_ = now_us_;
  if (held_.size() >= BUFFER_BYTES || byte == FORM_FEED) drain();
}

void PrinterDevice::time_passes(uint64_t now_us) {
  now_us_ = now_us;
  if (!held_.empty() && now_us - last_byte_us_ >= HOLD_US) drain();
}

void PrinterDevice::finish() {
  const auto give_up = std::chrono::steady_clock::now() + FINISH_WAIT;
  for (;;) {
    drain();
    if (held_.empty() || failed_ || std::chrono::steady_clock::now() >= give_up) break;
    if (fd_ >= 0) {
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, FINISH_POLL_MS);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(FINISH_POLL_MS));
    }
  }
  if (!held_.empty() && !failed_)
    complain_("the printer " + in_quotes(path_.string()) + " did not take the last " +
              std::to_string(held_.size()) + " bytes of the print");
  held_.clear();
}

// first: the start of the run, when a name that is not there is made as a new file; later a
// missing name is a device that went away, and the printer is simply not ready.
void PrinterDevice::open_device(bool first) {
  const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path_.c_str(), flags);
  if (fd < 0 && errno == ENOENT) {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) return fail("it is a link that leads nowhere");
    if (!first) return;
    fd = ::open(path_.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
  }
  if (fd < 0) {
    // A FIFO nothing reads yet, or a device with nothing behind it: not ready, asked again.
    if (errno == ENXIO || errno == ENODEV || errno == EAGAIN || errno == EBUSY) return;
    return fail(std::strerror(errno));
  }
  struct stat opened {};
  if (::fstat(fd, &opened) != 0) {
    const int error = errno;
    ::close(fd);
    return fail(std::strerror(error));
  }
  if (S_ISREG(opened.st_mode)) {
    // The name itself must be this file, not a link to it (nor swapped since the open).
    struct stat named {};
    if (::lstat(path_.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
        named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
      ::close(fd);
      return fail("it is a link to a file, not a printer");
    }
  } else if (!S_ISCHR(opened.st_mode) && !S_ISFIFO(opened.st_mode)) {
    ::close(fd);
    return fail("it is not a file, a FIFO or a device");
  }
  fd_ = fd;
}

void PrinterDevice::drain() {
  if (failed_ || held_.empty()) return;
  if (fd_ < 0) open_device(false);
  if (fd_ < 0) return;
  std::size_t done = 0;
  while (done < held_.size()) {
    const ssize_t n = write_without_sigpipe(fd_, held_.data() + done, held_.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      break;  // busy: offered again when asked
    } else if (n < 0 && errno == EPIPE) {
      // The reader went away; what it did not take waits for the next.
      complain_("the printer " + in_quotes(path_.string()) +
                " stopped reading; the printer is not ready until it is read again");
      close_device();
      break;
    } else {
      fail(n < 0 ? std::strerror(errno) : "it takes no bytes");  // what was held back goes too
      return;
    }
  }
  held_.erase(held_.begin(), held_.begin() + static_cast<std::ptrdiff_t>(done));
}

void PrinterDevice::fail(const std::string& why) {
  complain_("cannot use the printer " + in_quotes(path_.string()) + ": " + why +
            "; the printer is not ready");
  failed_ = true;
  held_.clear();
  close_device();
}

void PrinterDevice::close_device() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace printer
