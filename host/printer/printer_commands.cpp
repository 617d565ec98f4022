// Spawning with posix_spawn: the new session (POSIX_SPAWN_SETSID) and the standard input
// on /dev/null are set up in the child before the command starts, so there is no moment in
// which it shares the program's group or input.
#include "host/printer/printer_commands.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <thread>

#include "common/in_quotes.h"

namespace printer {

using common::in_quotes;

namespace {

constexpr auto COMMAND_POLL = std::chrono::milliseconds(10);

// The attributes and file actions of one spawn, freed however it goes.
struct SpawnSetup {
  posix_spawnattr_t attributes{};
  posix_spawn_file_actions_t actions{};
  // The first failure's error number, 0 while all is well. Each later step is skipped once it is
  // set, and run() then reports it instead of spawning.
  int error = 0;
  SpawnSetup() {
    error = posix_spawnattr_init(&attributes);
    if (error == 0) error = posix_spawn_file_actions_init(&actions);
    if (error == 0) error = posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    if (error == 0)
      error = posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  // The destructor frees both objects, so a copy would free them a second time.
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

}  // namespace

PrinterCommands::PrinterCommands(std::vector<std::string> command, Complaint complain)
    : command_(std::move(command)), complain_(std::move(complain)) {}

PrinterCommands::PrinterCommands(PrinterCommands&& other) noexcept {
  *this = std::move(other);
}

PrinterCommands& PrinterCommands::operator=(PrinterCommands&& other) noexcept {
  if (this == &other) return *this;
  command_ = std::move(other.command_);
  complain_ = std::move(other.complain_);
  running_ = std::move(other.running_);
  // A moved-from vector need not be empty by rule; clearing it leaves each child to be waited for
  // by one object only.
  other.running_.clear();
  return *this;
}

void PrinterCommands::run(const std::filesystem::path& page) {
  if (command_.empty()) return;
  // Collects the commands that ended since the last page, without blocking, so their failures are
  // told before the next one starts.
  reap(false);
  std::vector<std::string> words = command_;
  words.push_back(page.string());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  // The pointers are taken only after the last push_back, since a growing vector moves its
  // strings. The command {"lp", "-s"} with page a.png gives lp, -s, a.png and the closing null.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  SpawnSetup setup;
  // posix_spawnp returns its error number rather than setting errno, so both sources of failure
  // fit in one variable.
  const int error = setup.error != 0 ? setup.error
                                     : posix_spawnp(&pid, argv[0], &setup.actions,
                                                    &setup.attributes, argv.data(), environ);
  if (error != 0) {
    complain_("the printer command " + in_quotes(command_[0]) + " could not be run: " +
              std::strerror(error) + "; the page is kept in " + in_quotes(page.string()));
    return;
  }
  running_.push_back({pid, page});
}

void PrinterCommands::finish() {
  reap(true);
  for (const Running& still : running_)
    complain_("the printer command " + in_quotes(command_[0]) + " is still running (process " +
              std::to_string(still.pid) + ", on " + in_quotes(still.page.string()) +
              "); it is left to finish on its own");
  // Forgets the commands just named, so a second call does not complain of them again.
  running_.clear();
}

// Makes at least one sweep over the running commands. With wait false it returns after that; with
// wait true it sweeps again every COMMAND_POLL until none are left or the deadline, shared by all
// of them, has passed.
void PrinterCommands::reap(bool wait) {
  const auto give_up = std::chrono::steady_clock::now() + COMMAND_FINISH_WAIT;
  while (!running_.empty()) {
    for (auto it = running_.begin(); it != running_.end();) {
      int status = 0;
      // With WNOHANG, 0 means still running. Once the pid itself comes back the system may reuse
      // that number, so the entry must go.
      const pid_t done = ::waitpid(it->pid, &status, WNOHANG);
      if (done == 0) {
        ++it;
        continue;
      }
      const std::string name = in_quotes(command_[0]);
      if (done < 0) {
        // Reaped elsewhere: nothing more can be known of it.
      } else if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
        complain_("the printer command " + name + " failed with status " +
                  std::to_string(WEXITSTATUS(status)) + "; the page is kept in " +
                  in_quotes(it->page.string()));
      } else if (WIFSIGNALED(status)) {
        complain_("the printer command " + name + " was ended by signal " +
                  std::to_string(WTERMSIG(status)) + "; the page is kept in " +
                  in_quotes(it->page.string()));
      }
      // A command that exited with status 0 is dropped without a word. erase() gives the next
      // entry, so the loop does not advance by itself.
      it = running_.erase(it);
    }
    // The time is checked after a sweep, so a command that ended during the last sleep is still
    // collected.
    if (!wait || running_.empty() || std::chrono::steady_clock::now() >= give_up) return;
    std::this_thread::sleep_for(COMMAND_POLL);
  }
}

}  // namespace printer
