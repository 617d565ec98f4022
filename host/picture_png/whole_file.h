// Writing a file so that it is there whole or not at all: into a temporary file beside it,
// flushed to the disk, then put in place in one step.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>

#include "host/picture_png/picture_png.h"

namespace picture_png {

// Calls write with a stream on a fresh temporary file in path's folder; when it returns true
// and the file closes cleanly, the file takes path's name (replacing a file there only when
// replace is set). On any failure the temporary file is removed and path is as it was.
Problem write_whole(const std::filesystem::path& path, bool replace,
                    const std::function<bool(std::FILE*)>& write);

}  // namespace picture_png
