// SIGINT, SIGTERM and SIGHUP as a polite request to stop: the handler only raises a flag, and the
// desktop host's pump sees it and ends the run as if the child had chosen Exit (status 0).
#pragma once

namespace desktop {

void install_stop_signals();
bool stop_signal_received();

}  // namespace desktop
