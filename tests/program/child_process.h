// Starting other programs from tests (the daubster executable, Xvfb, xdotool) with their
// output captured in files, waiting for them with a time limit, and never leaving one behind.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "temp_folder.h"

extern char** environ;

namespace test_support {

inline std::string read_whole_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct ExitStatus {
  bool exited = false;  // ended by itself; otherwise killed by signal
  int code = -1;        // the exit status, or the signal number
};

// One started program. Output goes to files; the destructor kills it if it still runs.
class Child {
 public:
  struct Setup {
    std::vector<std::string> argv;
    std::vector<std::pair<std::string, std::string>> env;  // added to or replacing ours
    std::filesystem::path cwd;
    std::filesystem::path stdout_file;  // empty: /dev/null
    std::filesystem::path stderr_file;
    int extra_fd = -1;  // kept open in the child under its own number (for -displayfd)
  };

  explicit Child(const Setup& setup) {
    std::vector<std::string> env_strings;
    for (char** e = environ; *e != nullptr; ++e) {
      std::string entry = *e;
      bool replaced = false;
      for (const auto& [name, value] : setup.env)
        if (entry.compare(0, name.size() + 1, name + "=") == 0) replaced = true;
      if (!replaced) env_strings.push_back(entry);
    }
    for (const auto& [name, value] : setup.env) env_strings.push_back(name + "=" + value);
    std::vector<char*> argv, envp;
    for (const std::string& a : setup.argv) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env_strings) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
      auto redirect = [](const std::filesystem::path& path, int fd) {
        const int file =
            open(path.empty() ? "/dev/null" : path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file >= 0) dup2(file, fd);
      };
      redirect(setup.stdout_file, STDOUT_FILENO);
      redirect(setup.stderr_file, STDERR_FILENO);
      const int null_in = open("/dev/null", O_RDONLY);
      if (null_in >= 0) dup2(null_in, STDIN_FILENO);
      if (setup.extra_fd >= 0) fcntl(setup.extra_fd, F_SETFD, 0);
      if (!setup.cwd.empty() && chdir(setup.cwd.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      execvpe(argv[0], argv.data(), envp.data());
      _exit(127);
    }
  }

  ~Child() {
    if (running()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  bool started() const { return pid_ > 0; }
  bool running() const { return pid_ > 0 && !status_; }
  void signal(int sig) {
    if (running()) kill(pid_, sig);
  }

  // The exit status once it has ended within the time, otherwise nothing.
  std::optional<ExitStatus> wait_for_exit(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (running()) {
      int raw = 0;
      const pid_t done = waitpid(pid_, &raw, WNOHANG);
      if (done == pid_) {
        status_ =
            WIFEXITED(raw) ? ExitStatus{true, WEXITSTATUS(raw)} : ExitStatus{false, WTERMSIG(raw)};
        break;
      }
      if (std::chrono::steady_clock::now() >= end) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return status_;
  }

 private:
  pid_t pid_ = -1;
  std::optional<ExitStatus> status_;
};

struct RunResult {
  std::optional<ExitStatus> status;  // nothing: it had to be killed after the time limit
  std::string out;
  std::string err;
};

// Runs a program to its end (at most limit), with its output captured.
inline RunResult run_to_end(std::vector<std::string> argv,
                            std::vector<std::pair<std::string, std::string>> env = {},
                            std::filesystem::path cwd = {},
                            std::chrono::milliseconds limit = std::chrono::seconds(30)) {
  TempFolder output;
  Child::Setup setup;
  setup.argv = std::move(argv);
  setup.env = std::move(env);
  setup.cwd = std::move(cwd);
  setup.stdout_file = output.path() / "out";
  setup.stderr_file = output.path() / "err";
  RunResult result;
  {
    Child child(setup);
    result.status = child.wait_for_exit(limit);
  }
  result.out = read_whole_file(setup.stdout_file);
  result.err = read_whole_file(setup.stderr_file);
  return result;
}

// The daubster executable under test: $DAUBSTER_BIN (set by ctest), else the one this test
// binary was built beside.
inline std::string daubster_bin() {
  const char* bin = std::getenv("DAUBSTER_BIN");
  if (bin != nullptr && *bin != 0) return bin;
#ifdef DAUBSTER_BIN_DEFAULT
  return DAUBSTER_BIN_DEFAULT;
#else
  return "";
#endif
}

// True when a program of that name is on the PATH.
inline bool on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::istringstream folders(path);
  std::string folder;
  while (std::getline(folders, folder, ':'))
    if (!folder.empty() && access((std::filesystem::path(folder) / name).c_str(), X_OK) == 0)
      return true;
  return false;
}

}  // namespace test_support
