// The paper the pages are printed on: A4 and US Letter sheets, the same dots on either, and
// the system's setting found as libpaper finds it (PAPERSIZE, the papersize file, paperconf),
// from real files and a real paperconf program.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/page_png_reader.h"
#include "host/printer/page.h"
#include "host/printer/paper.h"
#include "temp_folder.h"

namespace printer {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in Paper's own namespace.
// Without it a failed comparison would not show the paper in readable form.
void PrintTo(const Paper& paper, std::ostream* out) {
  *out << paper.name << " " << paper.width << "x" << paper.height;
}
}  // namespace printer

namespace {

using Bytes = std::vector<uint8_t>;
using test_support::TempFolder;

// Coordinates are collected, not positions in the ink buffer, because the same dot has a different
// index on sheets of different widths.
std::set<std::pair<int, int>> ink_on(const printer::Page& page) {
  std::set<std::pair<int, int>> ink;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if (page.inked(x, y)) ink.insert({x, y});
  return ink;
}

// One stream is rendered on both sheets. Its dots must fit on the smaller width and the smaller
// height, or the sets would differ by what falls off an edge.
TEST(Paper, AnA4PageIs2976By4209AndLetter3060By3960WithTheDotsWhereTheStreamPutsThem) {
  // Four lines of a band 400 columns wide at 60 to the inch, down to 5.6 inches.
  Bytes stream = {0x1B, 0x40, 0x1B, 0x33, 216};
  // A spacing of 216/216 inch moves the paper 360 pixels a line, so the top pins land at 180, 540,
  // 900 and 1260 pixels down, well within both heights.
  for (int line = 0; line < 4; ++line) {
    // The count is low byte first: 0x90 + 0x01 * 256 = 400 columns. At 6 pixels each from 90 in,
    // the last is at 90 + 399 * 6 = 2484, inside A4's 2976.
    stream.insert(stream.end(), {0x1B, 0x4B, 0x90, 0x01});
    stream.insert(stream.end(), 400, 0x81);
    stream.insert(stream.end(), {0x0D, 0x0A});
  }
  stream.push_back(0x0C);
  const printer::Page a4 = printer::render_page(stream, printer::A4);
  const printer::Page letter = printer::render_page(stream, printer::LETTER);
  // A4 is 210 by 297 mm, which at 360 to the inch is 2976.4 by 4209.4 pixels; the fraction is
  // dropped.
  EXPECT_EQ(a4.width, 2976);  // 8.27 by 11.69 inches at 360 to the inch
  EXPECT_EQ(a4.height, 4209);
  EXPECT_EQ(a4.ink.size(), std::size_t{2976} * 4209);
  EXPECT_EQ(letter.width, 3060);
  EXPECT_EQ(letter.height, 3960);
  const auto dots = ink_on(letter);
  // Two empty pages would compare equal, so the check below means something only if there is ink.
  ASSERT_FALSE(dots.empty());
  EXPECT_TRUE(ink_on(a4) == dots) << "the same stream lies differently on A4";
  EXPECT_TRUE(printer::render_page(stream).ink == letter.ink) << "letter is the default";

  TempFolder folder;
  const auto path = folder.path() / "a4.png";
  ASSERT_TRUE(printer::write_page_png(path, a4));
  const PagePng back = read_page_png(path);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.page.width, 2976);
  EXPECT_EQ(back.page.height, 4209);
  // 360 pixels an inch over 0.0254 metres an inch is 14173.2, stored as a whole number.
  EXPECT_EQ(back.x_per_metre, 14173u);  // so it prints at A4's size
  EXPECT_EQ(back.page.ink, a4.ink);
}

// Case is ignored but nothing is trimmed: "a4 " with its space is refused. The papersize file may
// have spaces round the word, so they are removed before the name is looked up.
TEST(Paper, OnlyA4AndLetterAreNamedInAnyCase) {
  const std::vector<std::pair<std::string, std::optional<printer::Paper>>> cases = {
      {"a4", printer::A4},         {"A4", printer::A4},         {"letter", printer::LETTER},
      {"Letter", printer::LETTER}, {"LETTER", printer::LETTER}, {"a5", std::nullopt},
      {"a4 ", std::nullopt},       {"", std::nullopt},          {"legal", std::nullopt},
  };
  for (const auto& [name, paper] : cases) EXPECT_EQ(printer::paper_named(name), paper) << name;
}

// GoogleTest builds a new fixture for each test, so each has its own folder and script counter,
// and files of the same name in two tests do not meet.
class SystemPaper : public ::testing::Test {
 protected:
  std::filesystem::path write(const std::string& name, const std::string& text) {
    const auto path = folder_.path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A paperconf of the test's own, run as the real one would be.
  std::string paperconf(const std::string& script) {
    // The counter gives each script its own file, since one test makes several and runs them only
    // later, in its loop.
    const auto path =
        write("paperconf-" + std::to_string(++commands_), "#!/bin/sh\n" + script + "\n");
    // A file made by ofstream is not executable, and without this bit the script could not be run.
    chmod(path.c_str(), 0755);
    return path.string();
  }
  // Both paths name nothing that exists, so the paper set on the machine running the tests cannot
  // decide a result. A test then replaces just the sources it is about.
  printer::PaperSources sources() {
    printer::PaperSources s;
    s.system_file = folder_.path() / "no-papersize";
    s.paperconf_command = (folder_.path() / "no-paperconf").string();
    return s;
  }
  TempFolder folder_;
  int commands_ = 0;
};

TEST_F(SystemPaper, PapersizeThenTheFileThenPaperconfThenLetter) {
  // The comment and the blank line are passed over, the spaces round a4 dropped, and the later
  // letter ignored.
  const auto a4_file = write("papersize", "# the system's paper\n\n   a4   \nletter\n");
  const auto letter_file = write("other", "Letter\n");
  // An empty system_file or command keeps the path to nothing from sources(). For the two
  // variables, nullopt is unset, while "" is set but empty.
  struct Case {
    const char* what;
    std::optional<std::string> papersize, paperconf;
    std::filesystem::path system_file;
    std::string command;
    printer::Paper expected;
  };
  const std::string says_a4 = paperconf("echo a4");
  // Where two sources speak they disagree, so the result shows which one won. The paperconf cases
  // say a4 because letter is also the fallback and would prove nothing.
  const std::vector<Case> cases = {
      {"PAPERSIZE before the file", "a4", std::nullopt, letter_file, "", printer::A4},
      {"PAPERSIZE in any case", "LETTER", std::nullopt, a4_file, "", printer::LETTER},
      {"an empty PAPERSIZE says nothing", "", std::nullopt, a4_file, "", printer::A4},
      {"the file's first word that is no comment", std::nullopt, std::nullopt, a4_file, "",
       printer::A4},
      {"PAPERCONF names the file instead", std::nullopt, letter_file.string(), a4_file, "",
       printer::LETTER},
      {"paperconf when there is no file", std::nullopt, std::nullopt, "", says_a4, printer::A4},
      {"paperconf after a file naming nothing", std::nullopt, std::nullopt,
       write("empty", "# nothing\n"), says_a4, printer::A4},
      {"a paperconf that fails says nothing", std::nullopt, std::nullopt, "",
       paperconf("echo a4; exit 1"), printer::LETTER},
      {"letter when nothing says", std::nullopt, std::nullopt, "", "", printer::LETTER},
  };
  for (const Case& c : cases) {
    printer::PaperSources s = sources();
    s.papersize = c.papersize;
    s.paperconf = c.paperconf;
    if (!c.system_file.empty()) s.system_file = c.system_file;
    if (!c.command.empty()) s.paperconf_command = c.command;
    const printer::SystemPaper got = printer::system_paper(s);
    EXPECT_EQ(got.paper, c.expected) << c.what;
    // The streamed message is evaluated only when the check fails, which is when there is a
    // complaint to dereference.
    EXPECT_FALSE(got.complaint.has_value()) << c.what << ": " << *got.complaint;
  }
}

// A paper that is named but not supported differs from silence: both end in letter, but this one
// also brings a complaint saying where the name came from.
TEST_F(SystemPaper, AnotherPaperIsLetterAndSaysSoInOneLine) {
  printer::PaperSources s = sources();
  s.papersize = "a5";
  const printer::SystemPaper from_variable = printer::system_paper(s);
  EXPECT_EQ(from_variable.paper, printer::LETTER);
  EXPECT_EQ(from_variable.complaint,
            "the paper 'a5' (PAPERSIZE) is not a4 or letter; pages are letter");

  // Starting again from sources() drops the a5, which would otherwise be met before the file.
  s = sources();
  s.system_file = write("papersize", "legal\n");
  const printer::SystemPaper from_file = printer::system_paper(s);
  EXPECT_EQ(from_file.paper, printer::LETTER);
  ASSERT_TRUE(from_file.complaint.has_value());
  EXPECT_EQ(*from_file.complaint, "the paper 'legal' (" + s.system_file.string() +
                                      ") is not a4 or letter; pages are letter");
}

// Opening a fifo to read normally waits for a writer, and none ever comes here, so a plain open
// would hang the test.
TEST_F(SystemPaper, AFifoOrAFolderAtThePapersizeFileIsNotReadAndHoldsNothingUp) {
  const auto fifo = folder_.path() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  for (const std::filesystem::path& odd : {fifo, folder_.path()}) {
    printer::PaperSources s = sources();
    s.system_file = odd;
    // The answer is a4 and not the fallback letter, so getting A4 shows that the search went on
    // past the odd file.
    s.paperconf_command = paperconf("echo a4");
    EXPECT_EQ(printer::system_paper(s).paper, printer::A4) << odd;
  }
}

}  // namespace
