// The process start time comes from /proc/self/stat (field 22, in clock ticks since boot),
// measured against the same boot-time clock.
#include "host/sdl/process_start.h"

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace desktop {

double ms_since_process_start() {
  std::ifstream stat_file("/proc/self/stat");
  std::string line;
  if (!std::getline(stat_file, line)) return -1;
  // The command name in field 2 may hold spaces; the fields after it follow the last ')'.
  const auto close = line.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(line.substr(close + 1));
  std::string field;
  unsigned long long start_ticks = 0;
  // Field 3 (state) comes first after the name; the start time is field 22.
  for (int n = 3; n <= 22; ++n) {
    if (!(fields >> field)) return -1;
    if (n == 22) start_ticks = std::stoull(field);
  }
  const long ticks_per_second = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (ticks_per_second <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  const double now_ms =
      static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
  const double start_ms =
      static_cast<double>(start_ticks) * 1000.0 / static_cast<double>(ticks_per_second);
  return now_ms - start_ms;
}

}  // namespace desktop
