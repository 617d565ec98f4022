// Walking a path beneath a root by descriptors, following links by hand so that each target
// is checked against the root before a step is taken into it.
#include "machine/dos_beneath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <deque>

namespace machine::beneath {
namespace {

namespace fs = std::filesystem;

constexpr int MAX_LINKS = 40;  // as the kernel allows on one path
constexpr int STEP_FLAGS = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

bool is_link(int folder, const std::string& name) {
  struct stat st {};
  return fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(st.st_mode);
}

std::optional<std::string> link_target(int folder, const std::string& name) {
  std::string target(PATH_MAX, '\0');
  const ssize_t n = readlinkat(folder, name.c_str(), target.data(), target.size());
  if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return {};
  target.resize(static_cast<std::size_t>(n));
  return target;
}

}  // namespace

void Fd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::optional<Opened> open_beneath(const fs::path& root, const std::vector<std::string>& names,
                                   int flags) {
  std::vector<Fd> folders;  // the root, then each folder stepped into
  folders.emplace_back(::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folders.back()) return {};
  std::vector<std::string> at;  // the names of folders[1..]
  std::deque<std::string> todo(names.begin(), names.end());
  if (todo.empty()) todo.emplace_back(".");
  int links = 0;
  while (!todo.empty()) {
    std::string name = std::move(todo.front());
    todo.pop_front();
    const bool last = todo.empty();
    if (name == ".." && !at.empty()) {
      folders.pop_back();
      at.pop_back();
      name = ".";
    } else if (name == "..") {
      return {};  // above the root
    } else if (name.empty()) {
      name = ".";
    }
    if (name == "." && !last) continue;
    const int folder = folders.back().get();
    Fd fd(::openat(folder, name.c_str(), (last ? flags : O_RDONLY | O_DIRECTORY) | STEP_FLAGS));
    // O_PATH with O_NOFOLLOW opens the link itself; every other open refuses it.
    struct stat st {};
    const bool opened_link = fd && fstat(fd.get(), &st) == 0 && S_ISLNK(st.st_mode);
    if (fd && !opened_link) {
      if (!last) {
        folders.push_back(std::move(fd));
        at.push_back(std::move(name));
        continue;
      }
      if (name != ".") at.push_back(std::move(name));
      return Opened{std::move(fd), std::move(at)};
    }
    if (name == "." || !is_link(folder, name) || ++links > MAX_LINKS) return {};
    const std::optional<std::string> target = link_target(folder, name);
    if (!target) return {};
    const fs::path to(*target);
    auto part = to.begin();
    if (to.is_absolute()) {
      // Only into the root: the target must begin with the root's own names.
      for (auto r = root.begin(); r != root.end(); ++r, ++part)
        if (part == to.end() || *part != *r) return {};
      folders.resize(1);
      at.clear();
    }
    std::vector<std::string> steps;
    for (; part != to.end(); ++part) steps.push_back(part->string());
    todo.insert(todo.begin(), steps.begin(), steps.end());
    if (todo.empty()) todo.emplace_back(".");
  }
  return {};
}

}  // namespace machine::beneath
