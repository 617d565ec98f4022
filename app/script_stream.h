// A script read from its file descriptor, so that a run waiting on a pipe for its next step
// ends when an end signal comes (end_signals.h): the read cut short by the signal is the
// script's end, and the run ends as at any script's end. Otherwise as an ifstream reads it.
#pragma once

#include <istream>
#include <memory>
#include <string>

namespace app {

// Nothing when the file cannot be opened.
std::unique_ptr<std::istream> open_script_stream(const std::string& path);

}  // namespace app
