// "Open picture": a PNG the person chose, decoded by the browser, becomes a picture in drive
// C: the child can Fetch. The page hands the image over in strips of RGBA rows; the fitting
// and the colours are the desktop importer's own (host/picture_png), so both give the same
// picture for the same image, in nearest colours or, for a photo, diffused. The picture never
// replaces one already there: it takes the first free name of OPENED, OPENED2, ... OPENED9.
#include <emscripten.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/picture_png/canvas_fit.h"
#include "host/picture_png/picture_png.h"

namespace {

constexpr char STORE_FOLDER[] = "/store";

struct Opening {
  picture_png::CanvasFitter fitter;
  std::vector<uint8_t> strip;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t next_row = 0;
  std::string answer;  // the picture's name, or a line saying what went wrong
};

Opening opening;

// Writes the picture under a hidden name first, then renames it to its own, so a picture is
// there whole or not at all. The name was found free just before, and nothing else runs in the
// page while this call lasts (the program waits), so nothing is replaced. No fsync: the folder is
// in the page's memory (the page saves it to the browser's storage next), and a sync here would
// wait through the browser in the middle of the page's call.
std::optional<std::string> write_picture(const std::string& file_name,
                                         const std::vector<std::byte>& bytes) {
  const std::string path = std::string(STORE_FOLDER) + "/" + file_name;
  const std::string partial = std::string(STORE_FOLDER) + "/.opening";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return std::string(std::strerror(errno));
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const int write_error = errno;
  const bool closed = std::fclose(file) == 0;
  std::optional<std::string> problem;
  if (!written || !closed)
    problem = std::strerror(written ? errno : write_error);
  else if (std::rename(partial.c_str(), path.c_str()) != 0)
    problem = std::strerror(errno);
  if (problem) unlink(partial.c_str());
  return problem;
}

}  // namespace

extern "C" {

// An image of this size begins. Returns where the page puts each strip of up to strip_rows
// rows, or 0 when the image is too large to open (web_open_answer says why, to follow the
// file's name).
EMSCRIPTEN_KEEPALIVE uint8_t* web_open_begin(uint32_t width, uint32_t height, uint32_t strip_rows) {
  using namespace picture_png;
  opening = Opening{};
  if (width == 0 || height == 0 || width > MAX_PNG_SIDE || height > MAX_PNG_SIDE ||
      uint64_t{width} * height > MAX_PNG_PIXELS) {
    opening.answer = "is " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels, more than can be opened (at most " + std::to_string(MAX_PNG_SIDE) +
                     " a side and " + std::to_string(MAX_PNG_PIXELS / 1'000'000) +
                     " million pixels).";
    return nullptr;
  }
  opening.width = width;
  opening.height = height;
  opening.fitter.begin(width, height);
  opening.strip.assign(std::size_t{width} * 4 * strip_rows, 0);
  return opening.strip.data();
}

// The strip holds the next rows rows.
EMSCRIPTEN_KEEPALIVE void web_open_rows(uint32_t rows) {
  for (uint32_t i = 0; i < rows && opening.next_row < opening.height; ++i, ++opening.next_row)
    opening.fitter.add_row(opening.next_row,
                           opening.strip.data() + std::size_t{i} * opening.width * 4);
}

// Writes the picture, its colours diffused when dithered is not 0; returns 1 (its name in
// web_open_answer) or 0 with the line there.
EMSCRIPTEN_KEEPALIVE int web_open_finish(int dithered) {
  using namespace picture_png;
  if (opening.width == 0 || opening.next_row != opening.height) {
    opening.answer = "The picture could not be read whole.";
    return 0;
  }
  CanvasPixels pixels;
  opening.fitter.finish(pixels, dithered != 0 ? Colouring::Dithered : Colouring::Nearest);
  opening.strip = {};
  const std::optional<std::string> name = free_opened_name(STORE_FOLDER);
  if (!name) {
    opening.answer = "The pictures OPENED to OPENED" + std::to_string(MAX_OPENED_NAMES) +
                     " are all there already: fetch them and keep them under other names first.";
    return 0;
  }
  if (const auto problem = write_picture("`" + *name, picture_bytes(pixels))) {
    opening.answer = "The picture could not be put in the store (" + *problem + ").";
    return 0;
  }
  opening.answer = *name;
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* web_open_answer() {
  return opening.answer.c_str();
}

}  // extern "C"
