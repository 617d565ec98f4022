// `daubster export PICTURE-FILE OUT.png` and `daubster import [--dither] IN.png PICTURE-FILE`:
// pictures to and from PNG outside the program, for parents and teachers.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace app {

inline constexpr int STATUS_FAILURE = 1;
inline constexpr int STATUS_USAGE = 2;

// Runs the command when args (after the program name) start with one, and returns its exit
// status; nothing when they do not. Complaints are one line on stderr.
std::optional<int> run_picture_command(std::span<const std::string_view> args);

}  // namespace app
