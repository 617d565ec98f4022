// A real FIFO and a reader on another thread, as a printer spooler or a `cat` would be: it
// reads a given number of bytes and then stops taking any (the pipe fills and the writer
// must wait), until told to go on or until a watchdog time has passed, so a writer that
// blocks is let go in the end and its test fails instead of hanging.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace test_support {

// Makes a FIFO at path; true when it was made.
inline bool make_fifo(const std::filesystem::path& path) {
  return ::mkfifo(path.c_str(), 0600) == 0;
}

class FifoReader {
 public:
  static constexpr std::size_t ALL = std::numeric_limits<std::size_t>::max();

  // Opens the FIFO for reading at once (without waiting for a writer) and reads on a thread
  // of its own: stop_after bytes, then nothing until go_on() or the watchdog, then all the
  // rest until the writer closes its end.
  FifoReader(const std::filesystem::path& fifo, std::size_t stop_after,
             std::chrono::milliseconds watchdog = std::chrono::seconds(20))
      : stop_after_(stop_after), watchdog_(watchdog) {
    fd_ = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ >= 0) thread_ = std::thread([this] { read_loop(); });
  }
  ~FifoReader() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      quit_ = true;
      going_on_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  FifoReader(const FifoReader&) = delete;
  FifoReader& operator=(const FifoReader&) = delete;

  bool opened() const { return fd_ >= 0; }
  // Takes bytes again, all of them from now on.
  void go_on() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      going_on_ = true;
    }
    changed_.notify_all();
  }
  // The bytes read so far.
  std::vector<uint8_t> bytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }
  // Whether the writer has closed its end after writing (the reader saw the end).
  bool ended() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
  }
  // Waits up to limit for the writer's end; true when it came.
  bool wait_for_end(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, limit, [this] { return ended_; });
  }
  // Whether the watchdog had to let a stopped reader go on.
  bool watchdog_fired() {
    std::lock_guard<std::mutex> lock(mutex_);
    return watchdog_fired_;
  }

 private:
  void read_loop() {
    const auto started = std::chrono::steady_clock::now();
    bool writer_seen = false;
    uint8_t buffer[4096];
    for (;;) {
      std::size_t want = sizeof buffer;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        if (quit_) return;
        if (!going_on_ && bytes_.size() >= stop_after_) {
          if (!changed_.wait_until(lock, started + watchdog_, [this] { return going_on_; })) {
            watchdog_fired_ = true;
            going_on_ = true;
          }
          if (quit_) return;
        }
        if (!going_on_) want = std::min(want, stop_after_ - bytes_.size());
      }
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::read(fd_, buffer, want);
      if (n > 0) {
        writer_seen = true;
        std::lock_guard<std::mutex> lock(mutex_);
        bytes_.insert(bytes_.end(), buffer, buffer + n);
      } else if (n == 0 && writer_seen) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          ended_ = true;
        }
        changed_.notify_all();
        return;
      } else if (n == 0) {
        // No writer has come yet (or one came and went without a byte): look again soon.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
  }

  int fd_ = -1;
  const std::size_t stop_after_;
  const std::chrono::milliseconds watchdog_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint8_t> bytes_;
  bool going_on_ = false;
  bool quit_ = false;
  bool ended_ = false;
  bool watchdog_fired_ = false;
  std::thread thread_;
};

}  // namespace test_support
