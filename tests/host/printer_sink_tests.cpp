// The printer behind the port: jobs kept in the Printouts folder as the stream and its page,
// the raw stream to a file or device, a command run on each page, and no printer at all. Every
// failure is one line and loses no job.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "host/page_png_reader.h"
#include "host/printer/printer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// A whole job as the program sends it, with one column of picture.
const Bytes JOB = {0x1B, 0x40, 0x1B, 0x41, 6, 0x1B, 0x4C, 1, 0, 0x3F, 0x0D, 0x0A, 0x0C};

Bytes read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

class PrinterSink : public ::testing::Test {
 protected:
  void SetUp() override {
    store = fs::temp_directory_path() /
            ("printer_sink_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(store);
    fs::create_directories(store);
  }
  void TearDown() override { fs::remove_all(store); }

  printer::Printer make(printer::PrinterSettings settings) {
    return printer::Printer(
        std::move(settings), [this](const std::string& line) { complaints.push_back(line); },
        [] { return std::time_t{1'700'000'000}; });
  }
  printer::PrinterSettings kept() {
    printer::PrinterSettings s;
    s.printouts_folder = printer::printouts_folder_in(store);
    return s;
  }
  static void send(printer::Printer& p, const Bytes& bytes) {
    for (const uint8_t b : bytes) p.write(b);
  }
  // The files in Printouts, by name.
  std::vector<std::string> printouts() const {
    std::vector<std::string> names;
    const fs::path folder = store / "Printouts";
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path store;
  std::vector<std::string> complaints;
};

TEST_F(PrinterSink, EachJobIsKeptAsItsStreamAndItsPageNamedByDateAndTime) {
  printer::Printer p = make(kept());
  send(p, JOB);
  send(p, JOB);  // the same second: a name of its own
  const std::vector<std::string> names = printouts();
  ASSERT_EQ(names.size(), 4u);
  const std::regex stamp(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)");
  const std::string first = names[0].substr(0, names[0].size() - 4);
  EXPECT_TRUE(std::regex_match(first, stamp)) << first;
  EXPECT_EQ(names, (std::vector<std::string>{first + ".png", first + ".prn", first + "_2.png",
                                             first + "_2.prn"}));
  EXPECT_EQ(read_bytes(store / "Printouts" / (first + ".prn")), JOB);
  EXPECT_EQ(read_bytes(store / "Printouts" / (first + "_2.prn")), JOB);
  const PagePng page = read_page_png(store / "Printouts" / (first + ".png"));
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(page.page.ink, printer::render_page(JOB).ink);
  EXPECT_EQ(p.pages().size(), 2u);
  EXPECT_TRUE(complaints.empty());
}

TEST_F(PrinterSink, AJobStoppedPartWayIsKeptWhenTheNextBeginsOrTheRunEnds) {
  printer::Printer p = make(kept());
  // Picture data can hold the reset's bytes; they are data, not a new job.
  const Bytes stopped = {0x1B, 0x40, 0x1B, 0x4C, 2, 0, 0x1B, 0x40, 0x0D, 0x0A};
  send(p, stopped);
  EXPECT_TRUE(printouts().empty());  // still open: the printer may yet go on
  send(p, JOB);
  Bytes open_at_end = {0x1B, 0x40, 0x1B, 0x4C, 1, 0, 0x3F};
  send(p, open_at_end);
  p.finish();
  const std::vector<std::string> names = printouts();
  ASSERT_EQ(names.size(), 6u);
  EXPECT_EQ(read_bytes(store / "Printouts" / names[1]), stopped);
  EXPECT_EQ(read_bytes(store / "Printouts" / names[3]), JOB);
  EXPECT_EQ(read_bytes(store / "Printouts" / names[5]), open_at_end);
  Bytes everything = stopped;
  everything.insert(everything.end(), JOB.begin(), JOB.end());
  everything.insert(everything.end(), open_at_end.begin(), open_at_end.end());
  EXPECT_EQ(p.bytes(), everything);
}

// A print stopped in the middle of a band leaves the reader counting its picture bytes, so a
// reset after it would be read as data; two seconds of the port lying idle while the printer
// is ready end the job there instead. Time the printer is not ready does not count.
TEST_F(PrinterSink, TwoSecondsIdleWhileReadyEndTheJobAndTheNextIsOneOfItsOwn) {
  printer::Printer p = make(kept());
  const Bytes stopped = {0x1B, 0x40, 0x1B, 0x41, 6, 0x1B, 0x4C, 0, 4, 0x3F, 0x3F};
  uint64_t now = 7'000'000;
  p.time_passes(now);
  send(p, stopped);
  p.time_passes(now += 1'900'000);
  EXPECT_TRUE(printouts().empty());
  p.set_ready(false);  // the printer off line, as the wake-up wait finds it
  p.time_passes(now += 5'000'000);
  EXPECT_TRUE(printouts().empty()) << "time not ready was counted as idle";
  p.set_ready(true);
  p.time_passes(now += 50'000);
  EXPECT_TRUE(printouts().empty());
  p.time_passes(now += 60'000);
  std::vector<std::string> names = printouts();
  ASSERT_EQ(names.size(), 2u) << "the stopped job was not kept after 2 s idle";
  EXPECT_EQ(read_bytes(store / "Printouts" / names[1]), stopped);

  // A byte sent starts the count again.
  send(p, {0x1B, 0x40});
  p.time_passes(now += 1'500'000);
  send(p, {0x1B, 0x41, 6});
  p.time_passes(now += 1'500'000);
  EXPECT_EQ(printouts().size(), 2u);
  send(p, Bytes(JOB.begin() + 5, JOB.end()));
  names = printouts();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(read_bytes(store / "Printouts" / names[3]), JOB);
  const PagePng page = read_page_png(store / "Printouts" / names[2]);
  ASSERT_TRUE(page.ok);
  EXPECT_EQ(page.page.ink, printer::render_page(JOB).ink);

  // With no job open, idle time keeps nothing.
  p.time_passes(now += 10'000'000);
  p.finish();
  EXPECT_EQ(printouts().size(), 4u);
  EXPECT_TRUE(complaints.empty());
}

TEST_F(PrinterSink, AFolderThatCannotBeMadeIsOneLineAndThePrinterGoesOn) {
  std::ofstream(store / "Printouts") << "a file where the folder would be";
  printer::Printer p = make(kept());
  send(p, JOB);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find("Printouts"), std::string::npos) << complaints[0];
  EXPECT_TRUE(p.ready());
  EXPECT_EQ(p.bytes(), JOB);
}

TEST_F(PrinterSink, TheRawStreamGoesToAFileInsteadAddedToWhatWasThere) {
  printer::PrinterSettings s;
  s.printouts_folder = printer::printouts_folder_in(store);
  s.device = store / "printer.prn";
  std::ofstream(*s.device, std::ios::binary) << "before";
  {
    printer::Printer p = make(s);
    EXPECT_TRUE(p.ready());
    send(p, JOB);
    send(p, {0x1B, 0x40});
    p.finish();
  }
  Bytes expected = {'b', 'e', 'f', 'o', 'r', 'e'};
  expected.insert(expected.end(), JOB.begin(), JOB.end());
  expected.insert(expected.end(), {0x1B, 0x40});
  EXPECT_EQ(read_bytes(store / "printer.prn"), expected);
  EXPECT_TRUE(printouts().empty());
  EXPECT_TRUE(complaints.empty());
}

TEST_F(PrinterSink, APrinterThatCannotBeOpenedIsNotReadyAndSaysWhy) {
  printer::PrinterSettings s;
  s.device = store / "no-such-folder" / "lp0";
  printer::Printer p = make(s);
  EXPECT_FALSE(p.ready());
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find("lp0"), std::string::npos) << complaints[0];
}

TEST_F(PrinterSink, NoPrinterIsNeverReadyAndSetReadyFollowsTheScript) {
  printer::PrinterSettings s = kept();
  s.ready = false;
  printer::Printer p = make(s);
  EXPECT_FALSE(p.ready());
  p.set_ready(true);
  EXPECT_TRUE(p.ready());
  p.set_ready(false);
  EXPECT_FALSE(p.ready());
}

TEST_F(PrinterSink, TheCommandRunsOnEachPageAndAFailureKeepsThePage) {
  const fs::path copy = store / "copied.png";
  struct Case {
    const char* name;
    std::vector<std::string> command;
    const char* complaint;  // nullptr: none
  };
  const std::vector<Case> cases = {
      // The shell here is the command itself, given the page as $0.
      {"succeeds", {"sh", "-c", "cp \"$0\" '" + copy.string() + "'"}, nullptr},
      {"fails", {"sh", "-c", "exit 3"}, "failed with status 3"},
      {"does not exist", {"daubster-no-such-command", "--page"}, "could not be run"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    complaints.clear();
    fs::remove_all(store / "Printouts");
    printer::PrinterSettings s = kept();
    s.command = c.command;
    printer::Printer p = make(s);
    send(p, JOB);
    p.finish();  // waits for the command to report
    ASSERT_EQ(p.pages().size(), 1u);
    EXPECT_TRUE(fs::exists(p.pages()[0]));  // the page stays, whatever the command did
    if (c.complaint == nullptr) {
      EXPECT_TRUE(complaints.empty()) << complaints[0];
      EXPECT_EQ(read_bytes(copy), read_bytes(p.pages()[0]));
    } else {
      ASSERT_EQ(complaints.size(), 1u);
      EXPECT_NE(complaints[0].find(c.complaint), std::string::npos) << complaints[0];
      EXPECT_NE(complaints[0].find(p.pages()[0].string()), std::string::npos) << complaints[0];
    }
  }
}

TEST(PrinterCommandWords, SplitAtBlanksWithQuotesKeepingThemTogether) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(printer::split_command("lp -d office"), (Words{"lp", "-d", "office"}));
  EXPECT_EQ(printer::split_command("  lpr\t-P 'Front Desk' \"a b\"c  "),
            (Words{"lpr", "-P", "Front Desk", "a bc"}));
  EXPECT_EQ(printer::split_command("echo $HOME *"), (Words{"echo", "$HOME", "*"}));
  EXPECT_EQ(printer::split_command("x ''"), (Words{"x", ""}));
  EXPECT_EQ(printer::split_command(""), Words{});
  EXPECT_EQ(printer::split_command("lp 'open"), std::nullopt);
}

}  // namespace
