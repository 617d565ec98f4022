// A picture given to the window (on its command line, or dropped onto it) put in the store as
// the web page's Open picture does: fitted into the canvas in the 16 colours, under the first
// free name of OPENED, OPENED2, ... OPENED9, never replacing a picture.
#include <cstdio>
#include <string>

#include "common/in_quotes.h"
#include "host/picture_png/picture_png.h"

namespace picture_png {

using common::in_quotes;

namespace {

enum class Kind { Png, Jpeg, Other };

Kind kind_of(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return Kind::Other;
  unsigned char head[8] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  static const unsigned char PNG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got == 8 && std::equal(head, head + 8, PNG)) return Kind::Png;
  if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) return Kind::Jpeg;
  return Kind::Other;
}

}  // namespace

Opened open_into_store(const std::filesystem::path& image, const std::filesystem::path& store) {
  Opened opened;
  std::error_code error;
  if (!std::filesystem::is_regular_file(image, error)) {
    opened.problem = "cannot open the picture " + in_quotes(image.string()) + ": it is not a file";
    return opened;
  }
  CanvasPixels pixels;
  Problem problem;
  switch (kind_of(image)) {
    case Kind::Png:
      problem = read_png_canvas(image, pixels);
      break;
    case Kind::Jpeg:
      problem = read_jpeg_canvas(image, pixels, Colouring::Nearest);
      break;
    case Kind::Other:
      problem = in_quotes(image.string()) + " is not a PNG or JPEG picture";
      break;
  }
  if (problem) {
    opened.problem = "cannot open the picture: " + *problem;
    return opened;
  }
  const std::optional<std::string> name = free_opened_name(store);
  if (!name) {
    opened.problem = "cannot open the picture " + in_quotes(image.string()) +
                     ": the pictures OPENED to OPENED9 are all in the store already; fetch them "
                     "and keep them under other names first";
    return opened;
  }
  // Exclusive: a name taken since the listing is refused, never replaced.
  if (Problem written = write_file_whole(store / ("`" + *name), picture_bytes(pixels), false)) {
    opened.problem =
        "cannot put the picture " + in_quotes(image.string()) + " in the store: " + *written;
    return opened;
  }
  opened.name = *name;
  return opened;
}

std::string told(const Opened& opened, const std::filesystem::path& image) {
  if (opened.name.empty()) return opened.problem.value_or("");
  return "the picture " + in_quotes(image.filename().string()) + " is in the Picture Store as " +
         opened.name + ": Fetch " + opened.name + " to see it";
}

}  // namespace picture_png
