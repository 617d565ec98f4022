// The sheet of the pages kept, as a user chooses it: --paper, else the paper the system is
// set to (PAPERSIZE, the file PAPERCONF names); each case prints a page from a headless run
// of the real executable and reads the size of the PNG kept in Printouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "child_process.h"

namespace {

using test_support::TempFolder;

// Width and height from a PNG's header (big-endian words after the signature and IHDR's tag).
std::pair<uint32_t, uint32_t> png_size(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  unsigned char header[24] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  const auto word = [&](int at) {
    return uint32_t{header[at]} << 24 | uint32_t{header[at + 1]} << 16 |
           uint32_t{header[at + 2]} << 8 | uint32_t{header[at + 3]};
  };
  return {word(16), word(20)};
}

TEST(PaperOfThePagesKept, PaperChoosesThenPapersizeThenTheFilePaperconfNames) {
  if (test_support::daubster_bin().empty()) GTEST_FAIL() << "no daubster executable";
  TempFolder folder;
  const auto a4_file = folder.path() / "a4-papersize";
  const auto letter_file = folder.path() / "letter-papersize";
  std::ofstream(a4_file) << "# set by the administrator\na4\n";
  std::ofstream(letter_file) << "letter\n";
  // Store, Print, Start print: one whole page.
  const auto script = folder.path() / "print.txt";
  std::ofstream(script) << "move 200 20\ntype s\ntype p\ntype s\nwait 3000\n";

  const std::pair<uint32_t, uint32_t> A4 = {2976, 4209}, LETTER = {3060, 3960};
  struct Case {
    std::vector<std::string> options;
    std::string papersize, paperconf;
    std::pair<uint32_t, uint32_t> size;
    std::string err;
  };
  const std::vector<Case> cases = {
      {{"--paper", "a4"}, "letter", "", A4, ""},
      {{"--paper=letter"}, "a4", "", LETTER, ""},
      {{}, "a4", letter_file.string(), A4, ""},
      {{}, "Letter", a4_file.string(), LETTER, ""},
      {{}, "", a4_file.string(), A4, ""},
      {{}, "", letter_file.string(), LETTER, ""},
      {{},
       "a5",
       "",
       LETTER,
       "daubster: the paper 'a5' (PAPERSIZE) is not a4 or letter; pages are letter\n"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE("case " + std::to_string(i + 1) + ": PAPERSIZE='" + c.papersize + "'");
    const auto store = folder.path() / ("store" + std::to_string(i));
    std::vector<std::string> argv = {test_support::daubster_bin(),
                                     "--headless",
                                     "--script",
                                     script.string(),
                                     "--store",
                                     store.string()};
    argv.insert(argv.end(), c.options.begin(), c.options.end());
    const test_support::RunResult result = test_support::run_to_end(
        argv, {{"DISPLAY", ""}, {"PAPERSIZE", c.papersize}, {"PAPERCONF", c.paperconf}});
    ASSERT_TRUE(result.status.has_value());
    EXPECT_EQ(result.status->code, 0) << result.err;
    EXPECT_EQ(result.err, c.err);
    std::vector<std::filesystem::path> pages;
    for (const auto& entry : std::filesystem::directory_iterator(store / "Printouts"))
      if (entry.path().extension() == ".png") pages.push_back(entry.path());
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(png_size(pages[0]), c.size);
  }
}

}  // namespace
