// The picture store folder when none is given: Daubster in the user's pictures folder, else
// ~/Pictures/Daubster.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "machine/dos_disk.h"

namespace machine {

namespace fs = std::filesystem;

fs::path default_store_folder() {
  std::string home;
  if (const char* h = std::getenv("HOME"); h != nullptr && *h != 0) {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    home = pw->pw_dir;
  }
  fs::path config;
  if (const char* c = std::getenv("XDG_CONFIG_HOME"); c != nullptr && *c == '/')
    config = c;
  else
    config = fs::path(home) / ".config";
  fs::path pictures = fs::path(home) / "Pictures";
  // XDG_PICTURES_DIR="$HOME/Pictures": a quoted absolute path, or one from $HOME.
  std::ifstream dirs(config / "user-dirs.dirs");
  for (std::string line; std::getline(dirs, line);) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    if (!line.starts_with(key) || line.size() < key.size() + 1 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    if (value.starts_with("$HOME")) value.replace(0, 5, home);
    if (value.starts_with("/") && fs::path(value) != fs::path(home)) pictures = value;
  }
  return pictures / "Daubster";
}

}  // namespace machine
