// The lines told and the worker that takes them to the bus (see notifier.h).
#include "host/notify/notifier.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "host/notify/session_bus.h"

namespace notify {

namespace {

// How long the end of a run waits for queued notifications; a bus that takes longer loses them
// (they are on stderr already).
constexpr auto FINISH_WAIT = std::chrono::milliseconds(300);

}  // namespace

// Shared by the notifier and its worker, so a worker still stuck on a bus at the end can be
// left to finish on its own.
struct Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::string> lines;
  bool closing = false;
  bool worker_done = false;
};

namespace {

void work(const std::shared_ptr<Queue>& queue) {
  std::unique_ptr<SessionBus> bus;
  bool connected = false;
  std::unique_lock lock(queue->mutex);
  for (;;) {
    queue->changed.wait(lock, [&] { return queue->closing || !queue->lines.empty(); });
    if (queue->lines.empty()) break;
    const std::string line = std::move(queue->lines.front());
    queue->lines.pop_front();
    lock.unlock();
    // The bus is looked for when there is first something to say.
    if (!connected) {
      bus = SessionBus::connect();
      connected = true;
    }
    if (bus) bus->notify(line);
    lock.lock();
  }
  queue->worker_done = true;
  queue->changed.notify_all();
}

}  // namespace

Notifier::Notifier(bool desktop) {
  if (!desktop) return;
  queue_ = std::make_shared<Queue>();
  std::thread([queue = queue_] { work(queue); }).detach();
}

Notifier::~Notifier() {
  if (!queue_) return;
  std::unique_lock lock(queue_->mutex);
  queue_->closing = true;
  queue_->changed.notify_all();
  queue_->changed.wait_for(lock, FINISH_WAIT, [&] { return queue_->worker_done; });
}

void Notifier::tell(const std::string& line) {
  std::fprintf(stderr, "daubster: %s\n", line.c_str());
  if (!queue_) return;
  const std::lock_guard lock(queue_->mutex);
  if (queue_->closing) return;
  queue_->lines.push_back(line);
  queue_->changed.notify_all();
}

}  // namespace notify
