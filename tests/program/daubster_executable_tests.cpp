// The daubster executable as a user starts it: its options, its exit statuses and messages,
// and a whole scripted run with no window. The option parser is also checked on its own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/options.h"
#include "child_process.h"
#include "core/panels.h"
#include "fifo_reader.h"
#include "host/png_files.h"
#include "program/buttons.h"
#include "script_steps.h"

namespace {

using test_support::RunResult;
using test_support::TempFolder;

// --- the option parser -------------------------------------------------------------------

app::ParsedOptions parse(std::vector<std::string_view> args) {
  // The list holds what follows the program's name. `run()` further down differs: it puts the
  // executable's path in front itself.
  return app::parse_options(args);
}

// The views in `args` point at string literals, which live as long as the process. A row built
// from a temporary `std::string` would leave them dangling by the time the loop reads them.
struct GoodLine {
  std::vector<std::string_view> args;
  // Compared as a whole with the parsed result, so a row also checks that an option it does not
  // name stays at its default.
  app::Options expected;
};

// Starts from default options and lets the callable change them, so a row states just what differs
// from the defaults. `auto` lets a lambda be passed without naming its type.
app::Options with(auto change) {
  app::Options options;
  change(options);
  return options;
}

TEST(OptionParsing, GoodCommandLinesGiveTheirOptions) {
  // The first row is the empty command line, which gives plain defaults. Rows that repeat an
  // option fix the rule for repeats: a second `--store` or `--paper` replaces the first, while
  // `--drive` adds to a list.
  const std::vector<GoodLine> cases = {
      {{}, {}},
      {{"--store", "/tmp/pics"}, with([](auto& o) { o.store_folder = "/tmp/pics"; })},
      {{"--store=/tmp/pics"}, with([](auto& o) { o.store_folder = "/tmp/pics"; })},
      {{"--store", "a", "--store", "b"}, with([](auto& o) { o.store_folder = "b"; })},
      {{"--drive", "a=/mnt/floppy", "--drive=D=/srv/d"}, with([](auto& o) {
         // `--drive=D=/srv/d` is cut at its first `=` into option and value, and the value
         // `D=/srv/d` at the next one into letter and folder. A lower-case letter is stored in
         // upper case, so `a` gives `A`, and the drives keep the order of the command line.
         o.drives = {{'A', "/mnt/floppy"}, {'D', "/srv/d"}};
       })},
      {{"--scale", "3"}, with([](auto& o) { o.scale = 3; })},
      {{"--scale=1"}, with([](auto& o) { o.scale = 1; })},
      {{"--scale", "16"}, with([](auto& o) { o.scale = 16; })},
      {{"--fullscreen", "--gpu"}, with([](auto& o) {
         o.fullscreen = true;
         o.gpu = true;
       })},
      {{"--headless", "--script", "run.txt"}, with([](auto& o) {
         o.headless = true;
         o.script_file = "run.txt";
       })},
      {{"photo.png", "--scale", "2"}, with([](auto& o) {
         // A word that is neither an option nor an option's value is the picture to open, and it
         // may stand before the options.
         o.picture_to_open = "photo.png";
         o.scale = 2;
       })},
      {{"--headless", "--script", "run.txt", "--rescue"}, with([](auto& o) {
         o.headless = true;
         o.script_file = "run.txt";
         o.rescue = true;
       })},
      {{"--script=run.txt", "--headless"}, with([](auto& o) {
         o.headless = true;
         o.script_file = "run.txt";
       })},
      {{"--printer", "/dev/usb/lp0"}, with([](auto& o) { o.printer_file = "/dev/usb/lp0"; })},
      {{"--printer-command", "lp -d 'Front Desk'"}, with([](auto& o) {
         // The value is split into words at spaces, with quotes holding a word together and then
         // dropped: `lp -d 'Front Desk'` gives three words, not four.
         o.printer_command = {"lp", "-d", "Front Desk"};
       })},
      {{"--printer-command=lpr"}, with([](auto& o) { o.printer_command = {"lpr"}; })},
      {{"--no-printer"}, with([](auto& o) { o.no_printer = true; })},
      {{"--paper", "A4"}, with([](auto& o) { o.paper = printer::A4; })},
      {{"--paper=a4", "--paper", "letter"}, with([](auto& o) { o.paper = printer::LETTER; })},
      {{"--no-png-copies"}, with([](auto& o) { o.no_png_copies = true; })},
      {{"--kiosk", "--record", "session.txt"}, with([](auto& o) {
         o.kiosk = true;
         o.record_file = "session.txt";
       })},
      {{"--help"}, with([](auto& o) { o.help = true; })},
      {{"-h"}, with([](auto& o) { o.help = true; })},
      {{"--version"}, with([](auto& o) { o.version = true; })},
      // --help answers even when the rest would not make a run.
      {{"--headless", "--help"}, with([](auto& o) {
         o.headless = true;
         o.help = true;
       })},
  };
  for (const GoodLine& line : cases) {
    std::string shown;
    for (auto a : line.args) shown += std::string(a) + " ";
    SCOPED_TRACE("command line: " + shown);
    const app::ParsedOptions parsed = parse(line.args);
    // The streamed part is evaluated only when the check fails, so the optional is dereferenced
    // only when it holds an error.
    EXPECT_FALSE(parsed.error.has_value()) << *parsed.error;
    EXPECT_EQ(parsed.options, line.expected);
  }
}

TEST(OptionParsing, BadCommandLinesNameWhatIsWrong) {
  // Messages are matched exactly. An unknown option is named without its value (`--frob=1` is
  // reported as `--frob`), while a bad value is quoted as typed. Both sides of the scale's range
  // are tried (0 and 17), and `2x` shows that the whole value must be a number. `-1` after
  // `--scale` is taken as its value, not as another option. Drive letters are compared without
  // regard to case, so `E` and `e` clash and `c` is refused as the store's drive.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--frob"}, "unknown option '--frob'"},
      {{"--frob=1"}, "unknown option '--frob'"},
      {{"-x"}, "unknown option '-x'"},
      {{"picture.png", "picture.pic"}, "unexpected argument 'picture.pic'"},
      {{"--headless", "--script", "run.txt", "photo.png"},
       "a picture to open is for the window, not --headless"},
      {{"--store"}, "option '--store' needs a value"},
      {{"--store="}, "option '--store' needs a value"},
      {{"--headless", "--script"}, "option '--script' needs a value"},
      {{"--scale", "0"}, "bad --scale '0' (a whole number from 1 to 16)"},
      {{"--scale", "17"}, "bad --scale '17' (a whole number from 1 to 16)"},
      {{"--scale", "2x"}, "bad --scale '2x' (a whole number from 1 to 16)"},
      {{"--scale", "-1"}, "bad --scale '-1' (a whole number from 1 to 16)"},
      {{"--fullscreen=yes"}, "option '--fullscreen' takes no value"},
      {{"--drive", "D"}, "bad --drive 'D' (expected X=DIR)"},
      {{"--drive", "D="}, "bad --drive 'D=' (expected X=DIR)"},
      {{"--drive", "DD=/x"}, "bad --drive 'DD=/x' (expected X=DIR)"},
      {{"--drive", "1=/x"}, "bad --drive '1=/x' (expected X=DIR)"},
      {{"--drive", "c=/x"}, "drive C: is the picture store; use --store DIR"},
      {{"--drive", "E=/a", "--drive", "e=/b"}, "drive E: given twice"},
      {{"--headless"}, "--headless needs --script FILE"},
      {{"--script", "run.txt"}, "--script needs --headless"},
      {{"--printer-command", "lp 'x"}, "bad --printer-command 'lp 'x' (a quote is not closed)"},
      {{"--printer-command", "  "}, "option '--printer-command' needs a value"},
      {{"--no-printer", "--printer", "out.prn"},
       "--no-printer cannot go with --printer or --printer-command"},
      {{"--printer", "out.prn", "--printer-command", "lp"},
       "--printer-command runs on the pages kept in Printouts, not with --printer"},
      {{"--no-printer=1"}, "option '--no-printer' takes no value"},
      {{"--headless", "--script", "run.txt", "--kiosk"},
       "--kiosk is for the window, not --headless"},
      {{"--headless", "--script", "run.txt", "--record", "r.txt"},
       "--record records a session in the window, not --headless"},
      {{"--record"}, "option '--record' needs a value"},
      {{"--paper", "b5"}, "bad --paper 'b5' (a4 or letter)"},
      {{"--paper", "a4x"}, "bad --paper 'a4x' (a4 or letter)"},
      {{"--paper"}, "option '--paper' needs a value"},
      // The first fault is the one reported, even before --help.
      {{"--frob", "--help"}, "unknown option '--frob'"},
  };
  for (const auto& [args, message] : cases) {
    const app::ParsedOptions parsed = parse(args);
    // Must be fatal: the next line dereferences the optional, which is undefined when it is empty.
    ASSERT_TRUE(parsed.error.has_value()) << "expected: " << message;
    EXPECT_EQ(*parsed.error, message);
  }
}

// --- the executable ----------------------------------------------------------------------

class DaubsterExecutable : public ::testing::Test {
 protected:
  // A fatal failure in `SetUp` keeps the test body from running, so a missing executable shows up
  // as one clear failure per test and not as a puzzling failed start. It is a failure and not a
  // skip, so the tests cannot drop out unnoticed.
  void SetUp() override {
    if (test_support::daubster_bin().empty())
      GTEST_FAIL() << "no daubster executable (DAUBSTER_BIN)";
  }

  // Takes the arguments by value because it adds the executable's path at the front. The child
  // works in `folder_`, which is why the tests can give plain names such as `steps.txt` and find
  // the output there. Files stay between calls within one test, so a later run can use what an
  // earlier one made. An empty `status` in the result means that the run did not end, so tests
  // check it before reading the code.
  RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), test_support::daubster_bin());
    // No display, so a run that wrongly opens a window fails rather than appearing; the
    // default picture store is made in the test's folder, not in the real home.
    return test_support::run_to_end(std::move(args),
                                    {{"DISPLAY", ""},
                                     {"HOME", folder_.path().string()},
                                     {"XDG_CONFIG_HOME", (folder_.path() / "config").string()}},
                                    folder_.path());
  }

  std::filesystem::path write_script(const std::string& text) {
    const auto path = folder_.path() / "steps.txt";
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // a run starts. A second call replaces the script of the first. Binary mode keeps the bytes
    // exactly as the test gives them.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  // Home, configuration and working folder of the child all lie in here. GoogleTest builds a new
  // fixture object for each test, so no test sees another's files.
  TempFolder folder_;
};

int line_count(const std::string& text) {
  int lines = 0;
  // The comparison counts as 0 or 1. Line ends are counted, not pieces of text: `a\nb` gives 1,
  // and so does `a\n`.
  for (char c : text) lines += c == '\n';
  return lines;
}

TEST_F(DaubsterExecutable, BadCommandLinesEndWithStatus2AndOneLineNamingTheFault) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--frob"}, "daubster: unknown option '--frob'\n"},
      {{"--scale"}, "daubster: option '--scale' needs a value\n"},
      {{"--scale", "zero"}, "daubster: bad --scale 'zero' (a whole number from 1 to 16)\n"},
      {{"--headless"}, "daubster: --headless needs --script FILE\n"},
      {{"--paper", "legal"}, "daubster: bad --paper 'legal' (a4 or letter)\n"},
  };
  for (const auto& [args, message] : cases) {
    const RunResult result = run(args);
    ASSERT_TRUE(result.status.has_value()) << args[0] << ": did not end";
    EXPECT_TRUE(result.status->exited);
    EXPECT_EQ(result.status->code, 2) << args[0];
    // The whole of stderr is compared, so a second line or a missing line end would fail. The
    // parser's message gets `daubster: ` in front and a line end after it.
    EXPECT_EQ(result.err, message);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(DaubsterExecutable, UnusableFoldersEndWithStatus2BeforeAnyWindow) {
  // A plain file stands where a folder is needed: as the store itself, as the parent of the store,
  // and as a drive's folder.
  std::ofstream(folder_.path() / "a-file") << "x";
  const std::string file = (folder_.path() / "a-file").string();
  // Just the start of each message is given here; the line count in the loop sees to it that the
  // rest stays on one line. A relative folder is shown as it was typed, not as a full path.
  const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
      {{"--store", file}, "daubster: cannot use '" + file + "' as the picture store folder"},
      {{"--store", file + "/below"},
       "daubster: cannot use '" + file + "/below' as the picture store folder"},
      {{"--drive", "B=" + file}, "daubster: drive B: folder '" + file + "' does not exist"},
      {{"--drive", "D=no-such-folder"}, "daubster: drive D: folder 'no-such-folder' does not"},
  };
  for (const auto& [args, start] : cases) {
    const RunResult result = run(args);  // no display: a window would fail differently
    ASSERT_TRUE(result.status.has_value()) << args[1];
    EXPECT_EQ(result.status->code, 2) << args[1];
    EXPECT_TRUE(result.err.starts_with(start)) << result.err;
    EXPECT_EQ(line_count(result.err), 1) << result.err;
  }
  // The `--drive` rows name no store, so they would use the default one under `HOME`, which is
  // this folder. Its absence shows that a bad drive stops the run before the store is made.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "Pictures"));
}

TEST_F(DaubsterExecutable, TheDefaultStoreIsMadeInThePicturesFolderOnFirstRun) {
  // Any script that is valid will do, since the store is made by the start of the run and no step
  // here touches it.
  write_script("wait 100\n");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value());
  EXPECT_EQ(result.status->code, 0) << result.err;
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "Pictures" / "Daubster"));
  // A store given by --store is made there instead, parents and all.
  const RunResult given =
      run({"--headless", "--script", "steps.txt", "--store", "deep/down/store"});
  ASSERT_TRUE(given.status.has_value());
  EXPECT_EQ(given.status->code, 0) << given.err;
  // The relative path is taken from the child's working folder, and all three levels were missing
  // before the run.
  EXPECT_TRUE(std::filesystem::is_directory(folder_.path() / "deep" / "down" / "store"));
}

TEST_F(DaubsterExecutable, UnreadableScriptEndsWithStatus2) {
  const RunResult missing = run({"--headless", "--script", "no-such-steps.txt"});
  ASSERT_TRUE(missing.status.has_value());
  EXPECT_EQ(missing.status->code, 2);
  EXPECT_EQ(missing.err, "daubster: cannot read script 'no-such-steps.txt'\n");

  // A folder opens but cannot be read as a script.
  std::filesystem::create_directory(folder_.path() / "a-folder");
  const RunResult folder = run({"--headless", "--script", "a-folder"});
  ASSERT_TRUE(folder.status.has_value());
  EXPECT_EQ(folder.status->code, 2);
  EXPECT_EQ(folder.err, "daubster: cannot read script 'a-folder'\n");
}

TEST_F(DaubsterExecutable, InvalidScriptNamesTheLineOfTheBadStep) {
  // The bad step is the second step but stands on the third line: comment lines count, so the
  // number matches what an editor shows.
  write_script("move 10 10\n# a comment\nfly 3 4\n");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value());
  EXPECT_EQ(result.status->code, 2);
  EXPECT_EQ(line_count(result.err), 1) << result.err;
  EXPECT_TRUE(result.err.starts_with("daubster: script 'steps.txt' line 3: ")) << result.err;
}

TEST_F(DaubsterExecutable, BadScriptsEndWithStatus2AndOneShortPrintableLine) {
  // Long enough to need cutting, yet under the limit of 4096 characters for a line, so the
  // complaint is about the unknown step and not the length. The message keeps 40 letters and adds
  // three dots.
  const std::string long_word(3000, 'w');
  const struct {
    const char* name;
    std::string script;
    // What follows the `daubster: script 'steps.txt' ` prefix, without the line end; the loop adds
    // both.
    std::string message;
  } cases[] = {
      // Terminal escapes in a bad line are shown, not obeyed.
      {"escapes", "\x1b[2J\x1b[31mjump 1 2\n", "line 1: unknown step '\\x1B[2J\\x1B[31mjump'"},
      {"long word", long_word + "\n", "line 1: unknown step '" + long_word.substr(0, 40) + "...'"},
      {"overlong line", "move 1 1\n" + std::string(100'000, 'x') + "\n",
       "line 2: longer than 4096 characters"},
      // Found only when the run reaches it, reported the same way.
      {"snapshot not written", "move 1 1\nsnapshot no-such-folder/x.png\n",
       "line 2: cannot write snapshot 'no-such-folder/x.png'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites the same `steps.txt`, so the prefix of the message is the same for all
    // of them.
    write_script(c.script);
    const RunResult result = run({"--headless", "--script", "steps.txt"});
    ASSERT_TRUE(result.status.has_value()) << "did not end";
    EXPECT_EQ(result.status->code, 2);
    EXPECT_EQ(result.err, "daubster: script 'steps.txt' " + c.message + "\n");
  }
}

TEST_F(DaubsterExecutable, ASnapshotOntoALinkFailsWithStatus2AndLeavesTheLinkAsItWas) {
  namespace fs = std::filesystem;
  const fs::path link = folder_.path() / "shot.png";
  // On Linux `/dev/full` can be opened for writing, but writes to it fail as on a full disk. A
  // snapshot that followed the link would therefore fail late, when cleaning up could delete the
  // link.
  fs::create_symlink("/dev/full", link);
  write_script("move 1 1\nsnapshot shot.png\n");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value()) << "did not end";
  EXPECT_EQ(result.status->code, 2);
  EXPECT_EQ(result.err, "daubster: script 'steps.txt' line 2: cannot write snapshot 'shot.png'\n");
  ASSERT_TRUE(fs::is_symlink(link)) << "the link was removed";
  EXPECT_EQ(fs::read_symlink(link), "/dev/full");
  // Besides the link and the script, only the default store's parent and the configuration folder
  // may be here. Any other name, such as a half-written temporary picture, fails the test.
  for (const auto& entry : fs::directory_iterator(folder_.path()))
    EXPECT_TRUE(entry.path().filename() == "shot.png" || entry.path().filename() == "steps.txt" ||
                entry.path().filename() == "Pictures" || entry.path().filename() == "config")
        << entry.path() << " left behind";
}

TEST_F(DaubsterExecutable, AScriptWithNoLineEndsIsRefusedWithoutReadingItWhole) {
  // An endless file of zero bytes: refused at its first line, in bounded memory.
  const RunResult result = run({"--headless", "--script", "/dev/zero"});
  ASSERT_TRUE(result.status.has_value()) << "did not end";
  EXPECT_EQ(result.status->code, 2);
  EXPECT_EQ(result.err, "daubster: script '/dev/zero' line 1: longer than 4096 characters\n");
}

TEST_F(DaubsterExecutable, AnEmptyScriptRunsAndEndsWithStatus0) {
  // A file of no bytes is a script with no steps, which is different from a script that cannot be
  // read.
  write_script("");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value());
  EXPECT_EQ(result.status->code, 0) << result.err;
  EXPECT_EQ(result.err, "");
}

#ifdef DAUBSTER_HAVE_SDL
// Calls `run_to_end` itself in order to clear the Wayland display and SDL's driver choice as well
// as `DISPLAY`; a value inherited from the tester's desktop could otherwise let a window open. The
// ten-second limit turns a run that carries on without a window into an empty status.
TEST_F(DaubsterExecutable, WithNoDisplayTheWindowIsRefusedInOneLine) {
  const RunResult result =
      test_support::run_to_end({test_support::daubster_bin()},
                               {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}},
                               folder_.path(), std::chrono::seconds(10));
  ASSERT_TRUE(result.status.has_value()) << "ran on with nothing shown";
  // Status 1, not 2: the command line is good and it is the window that fails. Status 2 is what
  // bad options, folders and scripts give.
  EXPECT_EQ(result.status->code, 1);
  EXPECT_TRUE(result.err.starts_with("daubster: cannot open a window: ")) << result.err;
  EXPECT_EQ(line_count(result.err), 1) << result.err;
}
#endif

TEST_F(DaubsterExecutable, HelpAndVersionEndWithStatus0) {
  const RunResult help = run({"--help"});
  ASSERT_TRUE(help.status.has_value());
  EXPECT_EQ(help.status->code, 0);
  EXPECT_NE(help.out.find("--headless --script FILE"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("--drive X=DIR"), std::string::npos);
  EXPECT_NE(help.out.find("--no-png-copies"), std::string::npos);

  const RunResult version = run({"--version"});
  ASSERT_TRUE(version.status.has_value());
  EXPECT_EQ(version.status->code, 0);
  // `regex_match` must cover the whole output, so nothing may come before or after the version
  // line. `daubster 1.2` and `daubster 1.2.3` fit, while `daubster 1` does not.
  EXPECT_TRUE(std::regex_match(version.out, std::regex(R"(daubster \d+\.\d+(\.\d+)*\n)")))
      << version.out;
}

// Palette indices of an indexed PNG, top row first.
struct IndexedImage {
  int width = 0;
  int height = 0;
  // Row after row with no gaps, `width * height` entries in all, one byte for each pixel.
  std::vector<uint8_t> indices;
  // x from the left, y from the bottom, as on the screen.
  uint8_t at(int x, int y) const {
    // The file's rows run downwards and the screen's upwards, so the row is turned over: in a
    // picture 320 wide and 250 high, `at(0, 0)` reads entry 249 * 320 = 79680, the start of the
    // last row. The caller must keep x and y inside the picture.
    return indices[static_cast<std::size_t>((height - 1 - y) * width + x)];
  }
};

std::optional<IndexedImage> read_indexed_png(const std::filesystem::path& path) {
  test_png::Indexed png = test_png::read_indexed(path);
  // A picture that could not be read as an indexed PNG becomes an empty optional, so callers test
  // for it before reading pixels.
  if (!png.ok) return std::nullopt;
  return IndexedImage{static_cast<int>(png.width), static_cast<int>(png.height),
                      std::move(png.pixels)};
}

// Pixels of one palette index in a text cell (column, row from the bottom).
int cell_pixels(const IndexedImage& image, int column, int row, uint8_t index) {
  // Cells are 8 pixels wide and 10 high, so a count runs from 0 to 80. Column 7, row 2 covers x 56
  // to 63 and y 20 to 29. The cell must lie wholly inside the image.
  int n = 0;
  for (int y = row * 10; y < row * 10 + 10; ++y)
    for (int x = column * 8; x < column * 8 + 8; ++x) n += image.at(x, y) == index;
  return n;
}

// The click at (30, 25) falls in column 30 / 8 = 3 and row 25 / 10 = 2, the middle of the button,
// clear of the marker cells that are looked at afterwards.
TEST_F(DaubsterExecutable, HeadlessRunClicksAndWritesTheSnapshot) {
  // Line is main-panel button 6: column 0, row 2, markers in cells 0 and 7. The pointer is
  // moved away so its shape does not cover the panel in the picture.
  write_script(
      "click 30 25\n"
      "move 150 150\n"
      "wait 100\n"
      "snapshot after-line.png\n");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value()) << "the run did not end";
  EXPECT_TRUE(result.status->exited);
  EXPECT_EQ(result.status->code, 0) << result.err;
  EXPECT_EQ(result.out, "") << "the program's console must not reach the terminal";

  const auto image = read_indexed_png(folder_.path() / "after-line.png");
  ASSERT_TRUE(image.has_value()) << "no indexed PNG written";
  // The size is checked with fatal assertions before any pixel is read, as the cell positions
  // below hold only for this size: 40 columns by 25 rows.
  ASSERT_EQ(image->width, 320);
  ASSERT_EQ(image->height, 250);
  // The palette index in which the button markers are counted.
  constexpr uint8_t LABEL = 14;
  EXPECT_GT(cell_pixels(*image, 0, 2, LABEL), 0) << "Line's left marker";
  EXPECT_GT(cell_pixels(*image, 7, 2, LABEL), 0) << "Line's right marker";
  // Draw's markers would be one row up, at y 30 to 39. Finding none shows that the choice moved to
  // Line and that both buttons are not marked together.
  EXPECT_EQ(cell_pixels(*image, 0, 3, LABEL), 0) << "Draw's left marker still shown";
  EXPECT_EQ(cell_pixels(*image, 7, 3, LABEL), 0) << "Draw's right marker still shown";
}

// Whether the arrow pointer, which stands on its tip at (x, y), shows at (x, y).
bool arrow_at(const IndexedImage& image, int x, int y) {
  // The box searched is 8 wide and 10 high, with (x, y) as its top left corner: for (150, 150) it
  // is x 150 to 157 and y 141 to 150. Any index but 0 counts as the pointer, so the place must be
  // blank otherwise, and the box must lie inside the image.
  int n = 0;
  for (int py = y - 9; py <= y; ++py)
    for (int px = x; px < x + 8; ++px) n += image.at(px, py) != 0;
  return n > 0;
}

TEST_F(DaubsterExecutable, ASnapshotRightAfterAMoveShowsThePointerMoved) {
  // No `wait` stands between a move and its snapshot, on purpose: the picture itself has to bring
  // the pointer up to date.
  write_script(
      "move 150 150\n"
      "snapshot first.png\n"
      "move 60 200\n"
      "snapshot second.png\n");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value());
  ASSERT_EQ(result.status->code, 0) << result.err;
  const auto first = read_indexed_png(folder_.path() / "first.png");
  const auto second = read_indexed_png(folder_.path() / "second.png");
  ASSERT_TRUE(first.has_value() && second.has_value());
  EXPECT_TRUE(arrow_at(*first, 150, 150));
  // Shows that the second place is blank before the pointer gets there, so what is found there in
  // the second picture can only have come with the move.
  EXPECT_FALSE(arrow_at(*first, 60, 200));
  EXPECT_TRUE(arrow_at(*second, 60, 200)) << "the pointer is not yet where the script moved it";
  EXPECT_FALSE(arrow_at(*second, 150, 150)) << "the pointer is still where it was";
}

TEST_F(DaubsterExecutable, HeadlessRunEndsWhenTheProgramExits) {
  // Quit, then Exit on the Quit panel: the program ends its process itself.
  write_script("type q\ntype e\nwait 200\nsnapshot never.png\n");
  const RunResult result = run({"--headless", "--script", "steps.txt"});
  ASSERT_TRUE(result.status.has_value());
  EXPECT_EQ(result.status->code, 0) << result.err;
  // Status 0 would also come from a run that missed Exit and went on to the end of the script; the
  // missing picture tells the two apart.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "never.png"))
      << "steps after Exit must not run";
}

}  // namespace

namespace {

TEST_F(DaubsterExecutable, PictureCommandsAnswerWithTheirStatusAndOneLine) {
  // A picture kept by the program itself: the canvas after a stroke, as a snapshot's canvas
  // imported, exported and imported again.
  write_script("drag 50 100 120 150\nmove 150 150\nwait 100\nsnapshot screen.png\n");
  // Leaves `screen.png` in the test's folder for the commands below, which run in that same
  // folder.
  ASSERT_EQ(run({"--headless", "--script", "steps.txt"}).status->code, 0);
  struct Line {
    std::vector<std::string> args;
    int status;
    const char* says;  // in the one line on stderr; "" for none
  };
  // The order matters, as the rows build on one another's files: the first makes the picture that
  // the second exports, and the third imports that export. The fourth is refused because
  // `shot.png` is already there from the second. Status 1 goes with a file that cannot be used,
  // and status 2 with wrong arguments, answered by the usage line.
  const std::vector<Line> lines = {
      {{"import", "screen.png", "`SHOT"}, 0, ""},
      {{"export", "`SHOT", "shot.png"}, 0, ""},
      {{"import", "shot.png", "`AGAIN"}, 0, ""},
      {{"export", "`SHOT", "shot.png"}, 1, "already exists"},
      {{"import", "steps.txt", "`X"}, 1, "is not a PNG file"},
      {{"export", "steps.txt", "x.png"}, 1, "too short for a picture"},
      {{"export", "`SHOT"}, 2, "usage: daubster export PICTURE-FILE OUT.png"},
      {{"import", "a", "b", "c"}, 2, "usage: daubster import [--dither] IN.png PICTURE-FILE"},
      {{"import", "--dither", "screen.png", "`MIXED"}, 0, ""},
      {{"import", "--dots", "screen.png", "`Y"}, 2, "usage: daubster import [--dither]"},
      {{"export", "--dither", "`SHOT", "z.png"}, 2, "usage: daubster export PICTURE-FILE OUT.png"},
  };
  for (const Line& line : lines) {
    // Every row has at least two arguments, so `args[1]` exists. A new row with one argument would
    // need another trace.
    SCOPED_TRACE(line.args[0] + " " + line.args[1]);
    const RunResult result = run(line.args);
    ASSERT_TRUE(result.status.has_value());
    EXPECT_EQ(result.status->code, line.status) << result.err;
    EXPECT_EQ(result.out, "");
    // True when `says` is the empty string, whose first character is the closing zero.
    if (*line.says == 0) {
      EXPECT_EQ(result.err, "");
    } else {
      EXPECT_EQ(result.err.find("daubster: "), 0u) << result.err;
      EXPECT_NE(result.err.find(line.says), std::string::npos) << result.err;
      EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
    }
  }
  // Compared byte for byte: the way out to PNG and back loses nothing.
  EXPECT_EQ(test_support::read_whole_file(folder_.path() / "`SHOT"),
            test_support::read_whole_file(folder_.path() / "`AGAIN"))
      << "export then import gives the picture back";
  // A refused import or export must not leave an empty or partial output behind.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "`X"));
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / "x.png"));
}

}  // namespace

namespace {

// Waits up to limit for a file to appear; true when it did.
bool appears(const std::filesystem::path& path, std::chrono::milliseconds limit) {
  // The steady clock does not jump when the system's time is set, so the limit holds.
  const auto end = std::chrono::steady_clock::now() + limit;
  // The file is looked for before the time is, so one that is already there counts even with a
  // limit of zero.
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// --printer onto a FIFO nothing reads: the run starts and the printer is simply not ready;
// when a reader comes, the printer is ready and gets the print. The script comes through a
// pipe, a part at a time, so the reader comes while the run is on.
TEST_F(DaubsterExecutable, APrinterFifoNothingReadsStartsNotReadyAndIsReadyWhenAReaderComes) {
  namespace fs = std::filesystem;
  const fs::path printer_fifo = folder_.path() / "printer.fifo";
  const fs::path script_fifo = folder_.path() / "steps.fifo";
  ASSERT_TRUE(test_support::make_fifo(printer_fifo));
  ASSERT_TRUE(test_support::make_fifo(script_fifo));
  // Uses `Child` directly, since `run()` returns only after the end and this test has to act while
  // the program is running.
  test_support::Child::Setup setup;
  setup.argv = {test_support::daubster_bin(), "--headless", "--script",
                script_fifo.string(),         "--printer",  printer_fifo.string()};
  setup.env = {{"DISPLAY", ""}, {"HOME", folder_.path().string()}};
  setup.cwd = folder_.path();
  // Kept in a file so that it can be read after the end, both to explain a bad status and to check
  // that nothing was said.
  setup.stderr_file = folder_.path() / "err";
  test_support::Child child(setup);
  int script = -1;
  // 1000 tries with 5 ms between them give the program about five seconds to get to its script.
  for (int tries = 0; script < 0 && tries < 1000; ++tries) {
    // Opening a FIFO for writing with `O_NONBLOCK` fails until some process has it open for
    // reading, so success also shows that the program has opened its script. A blocking open would
    // hang the test if that never came. `O_CLOEXEC` keeps the descriptor out of programs started
    // later, which would otherwise hold the script open after the test closes it.
    script = ::open(script_fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (script < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_GE(script, 0) << "the run never read its script";
  const auto say = [&](const std::string& text) {
    // A short write counts as failure. The descriptor does not block, so a full pipe would give an
    // error or a short count here and not a hang.
    return ::write(script, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  };
  // `press` gives the script steps for a button, so these steps go from the main panel through
  // Store to Print. The pointer is then moved away so that it does not cover the message in the
  // picture.
  const std::string to_print_panel = press(core::PANEL_MAIN, MAIN_STORE) +
                                     press(core::PANEL_STORE, STORE_PRINT) +
                                     "move 150 150\nwait 200\n";
  ASSERT_TRUE(say(to_print_panel + "snapshot before.png\n"));
  const bool started = appears(folder_.path() / "before.png", std::chrono::seconds(10));
  // A failed `ASSERT_TRUE` returns from the test at once, so the descriptor has to be closed
  // before it.
  if (!started) ::close(script);
  ASSERT_TRUE(started) << "the run did not start: held opening the printer";
  // "(Printer not ready)" in colour 12 from column 20 of row 0.
  const auto not_ready_shown = [&](const char* name) {
    const auto image = read_indexed_png(folder_.path() / name);
    // Column 21 is the `P`, as the bracket stands in column 20: x 168 to 175, y 0 to 9. One pixel
    // in colour 12 is enough.
    return image.has_value() && cell_pixels(*image, 21, 0, 12) > 0;
  };
  EXPECT_TRUE(not_ready_shown("before.png"));

  // Opened only after the first picture exists, so that picture was surely taken with no reader on
  // the FIFO.
  test_support::FifoReader reader(printer_fifo, test_support::FifoReader::ALL);
  ASSERT_TRUE(reader.opened());
  // The wait gives the run time to notice the reader, and the second picture is taken before Start
  // is pressed, so it shows a ready printer and not one already printing. Closing the descriptor
  // afterwards is what ends the script.
  ASSERT_TRUE(say("wait 200\nsnapshot after.png\n" + press(core::PANEL_PRINT, PRINT_START) +
                  "wait 4000\n"));
  ::close(script);
  const auto status = child.wait_for_exit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value()) << "the run did not end";
  EXPECT_EQ(status->code, 0) << test_support::read_whole_file(setup.stderr_file);
  EXPECT_FALSE(not_ready_shown("after.png")) << "a reader came, and the printer is still not ready";
  // The program has ended by now and its end of the FIFO is closed with it, so the reader can come
  // to the end of the data. The bytes are taken after that, when no more can arrive.
  ASSERT_TRUE(reader.wait_for_end(std::chrono::seconds(5)));
  const std::vector<uint8_t> got = reader.bytes();
  // An exact size catches both a print cut short and a second one sent after it. It is fatal
  // because the first and last bytes are read next.
  ASSERT_EQ(got.size(), 98'886u) << "not one whole print";
  // The data opens with an ESC byte, and the last byte is a form feed, which puts out the page.
  EXPECT_EQ(got[0], 0x1B);
  EXPECT_EQ(got.back(), 0x0C);
  EXPECT_EQ(test_support::read_whole_file(setup.stderr_file), "");
}

// A printer command still running when the run ends: waited for a while, then left to finish
// in a session of its own (never in the program's group), with one line saying so.
TEST_F(DaubsterExecutable, APrinterCommandStillRunningAtTheEndIsLeftOnItsOwnWithOneLine) {
  namespace fs = std::filesystem;
  // `$$` is the shell's process id, and `exec` puts `sleep` in the shell's place under the same
  // id, so `command.pid` names the process that goes on running. Its 30 seconds outlast the 15
  // that the run is allowed below.
  std::ofstream(folder_.path() / "slow-printer.sh") << "# A printer command that takes its time.\n"
                                                    << "echo $$ > command.pid\n"
                                                    << "exec sleep 30\n";
  write_script(press(core::PANEL_MAIN, MAIN_STORE) + press(core::PANEL_STORE, STORE_PRINT) +
               press(core::PANEL_PRINT, PRINT_START) + "wait 4000\n");
  const auto began = std::chrono::steady_clock::now();
  const RunResult result = run({"--headless", "--script", "steps.txt", "--store", "store",
                                "--printer-command", "sh slow-printer.sh"});
  const auto took = std::chrono::steady_clock::now() - began;
  // Stays 0 when the file is missing or holds no number.
  pid_t command = 0;
  std::ifstream(folder_.path() / "command.pid") >> command;
  // Must be fatal and come before the `kill` calls: a process id of 0 there means the caller's
  // whole process group, so the later SIGKILL would end the test program itself.
  ASSERT_GT(command, 0) << "the command never ran";
  // Signal 0 sends nothing and just tells whether the process is there. This, the session and the
  // group are read before the SIGKILL, and the checks come after it, so a failed check leaves no
  // sleeping process behind.
  const bool running = ::kill(command, 0) == 0;
  const pid_t session = ::getsid(command);
  const pid_t group = ::getpgid(command);
  ::kill(command, SIGKILL);

  ASSERT_TRUE(result.status.has_value()) << "the run did not end";
  // Leaving the command to finish by itself does not count as a failed run.
  EXPECT_EQ(result.status->code, 0);
  EXPECT_LT(took, std::chrono::seconds(15)) << "the wait for the command has no bound";
  EXPECT_TRUE(running) << "the command was ended";
  // A session's id is the process id of the one that started it, so equality shows that the
  // command leads a session of its own.
  EXPECT_EQ(session, command) << "the command was left in the program's session";
  EXPECT_EQ(group, command);
  EXPECT_NE(group, ::getpgrp());
  EXPECT_EQ(line_count(result.err), 1) << result.err;
  EXPECT_NE(result.err.find("still running"), std::string::npos) << result.err;
  // The line gives the process id, so the user can find the command that was left running.
  EXPECT_NE(result.err.find(std::to_string(command)), std::string::npos) << result.err;
}

}  // namespace
