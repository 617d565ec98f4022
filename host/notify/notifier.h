// Telling the grown-ups what happened around the child, without a terminal and without a
// dialog that would stop the child: each line goes to stderr (after "daubster: ") at once, and,
// for the desktop window, also as a desktop notification through the session's notification
// service. A worker thread talks to the bus, so a slow or missing service never holds up the
// program; with no service the lines are on stderr only.
#pragma once

#include <memory>
#include <string>

namespace notify {

struct Queue;

class Notifier {
 public:
  // desktop false: stderr only (scripted runs).
  explicit Notifier(bool desktop);
  // Gives the lines still queued a short while to reach the bus, never longer.
  ~Notifier();
  Notifier(const Notifier&) = delete;
  Notifier& operator=(const Notifier&) = delete;

  // Safe from any thread.
  void tell(const std::string& line);

 private:
  std::shared_ptr<Queue> queue_;
};

}  // namespace notify
