// For a headless run that rescues its canvas: SIGINT, SIGTERM and SIGHUP end the run as its
// script's end would, so the end of the run is reached and the canvas kept (the window's host
// has its own, host/sdl/stop_signals.h).
#pragma once

namespace app {

void install_end_signals();
bool end_signal_received();

}  // namespace app
