// The paper the system is set to, by libpaper's rules: the first of PAPERSIZE, the papersize
// file and paperconf that names a paper decides. A file's name is the first word of its first
// line that is not a comment.
#include "host/printer/paper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "common/in_quotes.h"

namespace printer {
namespace {

constexpr std::array PAPERS = {LETTER, A4};

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view first_word(std::string_view text) {
  const auto start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return {};
  text.remove_prefix(start);
  return text.substr(0, text.find_first_of(" \t\r\n"));
}

// The name in a papersize file; nothing when it cannot be read or names nothing. Only a
// regular file is read, so a device or a FIFO put there cannot hold the program up.
std::optional<std::string> name_in_file(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path);
  std::string line;
  for (int lines = 0; lines < 100 && std::getline(file, line); ++lines) {
    const std::string_view word = first_word(line);
    if (word.empty() || word.front() == '#') continue;
    return std::string(word);
  }
  return std::nullopt;
}

// What paperconf prints, when it is there and ends well.
std::optional<std::string> name_from_command(const std::string& command) {
  int out[2];
  if (pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  std::string name_arg = command;
  char* argv[] = {name_arg.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, command.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  if (spawned == 0) {
    char buffer[256];
    ssize_t n = 0;
    while (text.size() < 4096 && (n = read(out[0], buffer, sizeof buffer)) != 0) {
      if (n < 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
    }
  }
  close(out[0]);
  if (spawned != 0) return std::nullopt;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  const std::string_view word = first_word(text);
  if (word.empty()) return std::nullopt;
  return std::string(word);
}

SystemPaper named(const std::string& name, std::string_view source) {
  if (std::optional<Paper> paper = paper_named(name)) return {*paper, std::nullopt};
  return {LETTER, "the paper " + common::in_quotes(name) + " (" + std::string(source) +
                      ") is not a4 or letter; pages are letter"};
}

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

std::optional<Paper> paper_named(std::string_view name) {
  const std::string wanted = lower(name);
  for (const Paper& paper : PAPERS)
    if (paper.name == wanted) return paper;
  return std::nullopt;
}

SystemPaper system_paper(const PaperSources& sources) {
  if (sources.papersize && !first_word(*sources.papersize).empty())
    return named(std::string(first_word(*sources.papersize)), "PAPERSIZE");
  const std::filesystem::path file = sources.paperconf && !sources.paperconf->empty()
                                         ? std::filesystem::path(*sources.paperconf)
                                         : sources.system_file;
  if (std::optional<std::string> name = name_in_file(file)) return named(*name, file.string());
  if (std::optional<std::string> name = name_from_command(sources.paperconf_command))
    return named(*name, sources.paperconf_command);
  return {};
}

SystemPaper system_paper() {
  PaperSources sources;
  sources.papersize = variable("PAPERSIZE");
  sources.paperconf = variable("PAPERCONF");
  return system_paper(sources);
}

}  // namespace printer
