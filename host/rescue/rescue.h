// Nothing painted dies at the end of a run: the canvas left at the end is kept in the store's
// catalogue RESCUED as a picture the child can Fetch (PICTURE1, PICTURE2, ...), with its PNG
// copy where the host makes them. A name already there is never used, so no picture is ever
// replaced; the newest RESCUES_KEPT rescued pictures stay and older ones go, but only while a
// rescued file still holds what was rescued into it: a picture a child kept over it with Keep,
// or under a name of its own, is never removed. What was rescued is recorded in the folder, in
// a file the catalogue does not list (RECORD_NAME). The store may be shared: every file is
// created new and exclusive in the folder opened once, never through a link, and written out
// of the process whole (each write and close checked) before the run ends. Nothing here waits
// for the disk itself (no fsync): the end of a run must not be held up, and the bytes are the
// kernel's once the process has written them, whatever becomes of the process.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace rescue {

inline constexpr char FOLDER_NAME[] = "RESCUED";
inline constexpr char RECORD_NAME[] = "rescued.txt";
inline constexpr char PICTURE_STEM[] = "PICTURE";
inline constexpr int RESCUES_KEPT = 20;
inline constexpr int MAX_NUMBER = 999;  // PICTURE999 is the longest name; then 1 again

struct Settings {
  std::filesystem::path store;  // drive C:'s folder
  // Writes the PNG copy of the picture into a file made new for it (NAME.png); false when it
  // could not. None: no copies.
  std::function<bool(std::FILE* file)> png_copy;
  // Stops writing the picture after this many bytes, as a full disk would (the tests' hook).
  std::optional<uint64_t> write_budget;
};

struct Outcome {
  std::string name;                    // the picture's name, when it was kept
  std::optional<std::string> problem;  // one line, when it was not
};

// Whether a picture file's pixels show nothing painted: every pixel the same colour.
bool blank_picture(std::span<const std::byte> picture);

// Keeps a picture file's bytes (as Keep writes them) in the store's RESCUED folder.
Outcome keep_picture(const Settings& settings, std::span<const std::byte> picture);

// The one line that tells the grown-ups what became of the canvas.
std::string told(const Outcome& outcome, const std::filesystem::path& store);

}  // namespace rescue
