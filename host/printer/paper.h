// The sheet a page is printed on: A4 or US Letter, chosen with --paper or as the system is
// set, so a page kept prints on the paper in the printer. The system's setting is found by
// Debian's libpaper rules: PAPERSIZE, then the file PAPERCONF names (else /etc/papersize),
// then what paperconf says; letter when nothing says. Where the picture lies on the sheet is
// the stream's to say, whichever the paper.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace printer {

struct Paper {
  std::string_view name;  // as --paper and the system's setting name it
  int width = 0;          // in page pixels, 360 to the inch
  int height = 0;
  bool operator==(const Paper&) const = default;
};

// Millimetres in page pixels (360 to the inch), to the nearest.
constexpr int mm_in_page_pixels(int mm) {
  return (mm * 3600 + 127) / 254;
}

inline constexpr Paper LETTER{"letter", 3060, 3960};  // 8.5 by 11 inches
inline constexpr Paper A4{"a4", mm_in_page_pixels(210), mm_in_page_pixels(297)};

// The paper of that name, whatever its case; nothing for any other.
std::optional<Paper> paper_named(std::string_view name);

// Where the system's setting is looked for; system_paper() reads the real ones.
struct PaperSources {
  std::optional<std::string> papersize;  // the PAPERSIZE variable
  std::optional<std::string> paperconf;  // the PAPERCONF variable: a file like /etc/papersize
  std::filesystem::path system_file = "/etc/papersize";
  std::string paperconf_command = "paperconf";  // looked for on PATH; run without a shell
};

struct SystemPaper {
  Paper paper = LETTER;
  // Said when the system names a paper that is neither (and the page is letter).
  std::optional<std::string> complaint;
};

SystemPaper system_paper(const PaperSources& sources);
SystemPaper system_paper();

}  // namespace printer
