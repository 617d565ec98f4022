// Indexed-PNG snapshots of the screen: pixel values are palette indices, PLTE the colours shown.
#pragma once

#include <filesystem>

#include "machine/graphics.h"

namespace headless {

// Writes the screen, top line first. Returns false when the file cannot be written.
bool write_png_snapshot(const std::filesystem::path& path, const machine::Graphics& graphics);

}  // namespace headless
