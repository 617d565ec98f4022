// The command run on each printed page (--printer-command), without a shell. Each runs with
// /dev/null as its standard input and in a session of its own, so it never reads the
// program's terminal or script, and neither the end of the run nor a signal to the program's
// process group (Ctrl+C in its terminal) cuts off a page being handed to the printing system.
// How each one ends is told when it is seen; at the end of the run the commands still running
// are waited for a while and then left to finish on their own, one line each.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace printer {

// How long the end of the run waits for commands still running before leaving them be.
inline constexpr auto COMMAND_FINISH_WAIT = std::chrono::seconds(5);

class PrinterCommands {
 public:
  using Complaint = std::function<void(const std::string&)>;

  PrinterCommands() = default;
  PrinterCommands(std::vector<std::string> command, Complaint complain);
  PrinterCommands(PrinterCommands&& other) noexcept;
  PrinterCommands& operator=(PrinterCommands&& other) noexcept;
  PrinterCommands(const PrinterCommands&) = delete;
  PrinterCommands& operator=(const PrinterCommands&) = delete;

  bool empty() const { return command_.empty(); }
  // Runs the command on the page, the page's path last.
  void run(const std::filesystem::path& page);
  // Tells how the commands that have ended did, without waiting.
  void poll() { reap(false); }
  // The end of the run: waits up to COMMAND_FINISH_WAIT, then leaves the rest running.
  void finish();

 private:
  void reap(bool wait);

  std::vector<std::string> command_;
  Complaint complain_;
  struct Running {
    pid_t pid;
    std::filesystem::path page;
  };
  std::vector<Running> running_;
};

}  // namespace printer
