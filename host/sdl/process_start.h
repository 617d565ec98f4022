// How long this process has been running, for reporting the time to the first frame.
#pragma once

namespace desktop {

// Milliseconds since the kernel started this process (to the kernel's clock tick, usually
// 10 ms), or a negative number when /proc cannot tell.
double ms_since_process_start();

}  // namespace desktop
