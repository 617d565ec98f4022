// The printer behind the port: jobs kept in the Printouts folder as the stream and its page,
// the raw stream to a file or device, a command run on each page, and no printer at all. Every
// failure is one line and loses no job.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <future>
#include <iterator>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "fifo_reader.h"
#include "host/page_png_reader.h"
#include "host/printer/printer.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;
using test_support::FifoReader;

// A whole job as the program sends it, with one column of picture.
const Bytes JOB = {0x1B, 0x40, 0x1B, 0x41, 6, 0x1B, 0x4C, 1, 0, 0x3F, 0x0D, 0x0A, 0x0C};

// Feeds print jobs to a Printer byte by byte and checks what reaches the disk, which complaints
// are raised and whether the printer reports ready. The fixture gives each test its own folder, a
// clock that stands still and a list that collects complaint lines. A test takes settings, builds
// a printer with make, sends bytes, and calls finish where a job may still be open or a command
// running, before it looks at the results. The splitting of a command line into words is tested at
// the end without the fixture.
Bytes read_bytes(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  // A file that cannot be opened reads as empty, so comparing it with a job fails the test instead
  // of throwing.
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

class PrinterSink : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep tests run in parallel out of each other's folders.
    store = fs::temp_directory_path() /
            ("printer_sink_" + std::to_string(getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(store);
    fs::create_directories(store);
  }
  void TearDown() override { fs::remove_all(store); }

  // The complaint callback holds this fixture's address, so the printer must not outlive the test.
  // The clock always gives the same second, which forces jobs into a name clash.
  printer::Printer make(printer::PrinterSettings settings) {
    return printer::Printer(
        std::move(settings), [this](const std::string& line) { complaints.push_back(line); },
        [] { return std::time_t{1'700'000'000}; });
  }
  // Sets neither a device nor a command, so jobs only go to the Printouts folder inside store.
  printer::PrinterSettings kept() {
    printer::PrinterSettings s;
    s.printouts_folder = printer::printouts_folder_in(store);
    return s;
  }
  // The printer gets no hint of where a job starts or ends; it has to find that in the bytes.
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
    // Directory order is unspecified. Sorted, a job's .png comes before its .prn, and the plain
    // name before the one with _2, because '.' sorts before '_'.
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
  // Only the shape of the stamp is checked, not its digits.
  const std::regex stamp(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)");
  // Cuts the four characters of ".png", leaving the stamp that all four names share.
  const std::string first = names[0].substr(0, names[0].size() - 4);
  EXPECT_TRUE(std::regex_match(first, stamp)) << first;
  EXPECT_EQ(names, (std::vector<std::string>{first + ".png", first + ".prn", first + "_2.png",
                                             first + "_2.prn"}));
  EXPECT_EQ(read_bytes(store / "Printouts" / (first + ".prn")), JOB);
  EXPECT_EQ(read_bytes(store / "Printouts" / (first + "_2.prn")), JOB);
  const PagePng page = read_page_png(store / "Printouts" / (first + ".png"));
  ASSERT_TRUE(page.ok);
  // The saved page must hold the same ink as rendering the job's bytes directly.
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
  // The reset that opens JOB ends the stopped job, which is then saved without JOB's bytes.
  send(p, JOB);
  Bytes open_at_end = {0x1B, 0x40, 0x1B, 0x4C, 1, 0, 0x3F};
  send(p, open_at_end);
  // Nothing follows the last job, so only finish can close it.
  p.finish();
  const std::vector<std::string> names = printouts();
  ASSERT_EQ(names.size(), 6u);
  // Three jobs give six sorted names, with each .png ahead of its .prn, so the streams sit at 1, 3
  // and 5 in the order sent.
  EXPECT_EQ(read_bytes(store / "Printouts" / names[1]), stopped);
  EXPECT_EQ(read_bytes(store / "Printouts" / names[3]), JOB);
  EXPECT_EQ(read_bytes(store / "Printouts" / names[5]), open_at_end);
  Bytes everything = stopped;
  everything.insert(everything.end(), JOB.begin(), JOB.end());
  everything.insert(everything.end(), open_at_end.begin(), open_at_end.end());
  // The printer's own record runs on across jobs, with nothing dropped or added between them.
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
  // An ordinary file holding the folder's name makes creating the folder fail.
  std::ofstream(store / "Printouts") << "a file where the folder would be";
  printer::Printer p = make(kept());
  send(p, JOB);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find("Printouts"), std::string::npos) << complaints[0];
  // Failing to save does not make the printer unready, and the bytes are still recorded.
  EXPECT_TRUE(p.ready());
  EXPECT_EQ(p.bytes(), JOB);
}

TEST_F(PrinterSink, TheRawStreamGoesToAFileInsteadAddedToWhatWasThere) {
  printer::PrinterSettings s;
  s.printouts_folder = printer::printouts_folder_in(store);
  // With a device set, the folder setting above is ignored, as the empty printouts check below
  // shows.
  s.device = store / "printer.prn";
  std::ofstream(*s.device, std::ios::binary) << "before";
  {
    // The inner block destroys the printer before the file is read back.
    printer::Printer p = make(s);
    EXPECT_TRUE(p.ready());
    send(p, JOB);
    // An unfinished job must reach the device as well, since the raw stream is not held back until
    // a job is complete.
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
  // The missing parent folder makes the open fail as soon as the printer is built.
  s.device = store / "no-such-folder" / "lp0";
  printer::Printer p = make(s);
  EXPECT_FALSE(p.ready());
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_NE(complaints[0].find("lp0"), std::string::npos) << complaints[0];
}

TEST_F(PrinterSink, AFifoNothingReadsDoesNotBlockAndIsReadyOnceSomethingReadsIt) {
  const fs::path fifo = store / "printer.fifo";
  ASSERT_TRUE(test_support::make_fifo(fifo));
  printer::PrinterSettings s;
  s.device = fifo;
  // Made on a thread of its own, so a printer that waits in open fails the test, not hangs it.
  std::future<printer::Printer> made = std::async(std::launch::async, [&] { return make(s); });
  if (made.wait_for(3s) != std::future_status::ready) {
    const int release = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    made.wait();
    ::close(release);
    FAIL() << "opening the printer waited for something to read the FIFO";
  }
  std::optional<printer::Printer> p(made.get());
  EXPECT_FALSE(p->ready());
  EXPECT_FALSE(p->ready());  // asked again: still quietly not ready
  EXPECT_TRUE(complaints.empty()) << complaints[0];

  FifoReader reader(fifo, FifoReader::ALL);
  ASSERT_TRUE(reader.opened());
  EXPECT_TRUE(p->ready()) << "a reader came, and the printer is still not ready";
  send(*p, JOB);
  p->finish();
  p.reset();  // the end of the run closes the printer
  ASSERT_TRUE(reader.wait_for_end(5s));
  EXPECT_EQ(reader.bytes(), JOB);
  EXPECT_TRUE(complaints.empty()) << complaints[0];
}

// A reader that takes some bytes and then stops: once the FIFO and the printer's own buffer are
// full the printer is busy, and no write waits; when the reader goes on it gets the whole
// stream in order, nothing lost and nothing twice.
TEST_F(PrinterSink, APrinterThatStopsTakingBytesIsBusyAndGetsTheStreamInOrderWhenItGoesOn) {
  const fs::path fifo = store / "printer.fifo";
  ASSERT_TRUE(test_support::make_fifo(fifo));
  FifoReader reader(fifo, 1000, 3s);
  ASSERT_TRUE(reader.opened());
  printer::PrinterSettings s;
  s.device = fifo;
  std::optional<printer::Printer> p(make(s));
  Bytes stream(2'000'000);
  uint32_t noise = 99;
  for (uint8_t& b : stream) {
    noise = noise * 1103515245u + 12345u;
    b = static_cast<uint8_t>(noise >> 16);
  }
  std::size_t sent = 0;
  uint64_t now = 0;
  while (sent < stream.size() && p->ready()) {
    p->write(stream[sent++]);
    p->time_passes(now += 20);
  }
  EXPECT_FALSE(reader.watchdog_fired()) << "a write waited for the reader";
  ASSERT_LT(sent, stream.size()) << "the printer never became busy";
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(p->ready());
  const Bytes got = reader.bytes();
  ASSERT_EQ(got.size(), 1000u);
  EXPECT_TRUE(std::equal(got.begin(), got.end(), stream.begin()));

  reader.go_on();
  const auto give_up = std::chrono::steady_clock::now() + 20s;
  while (sent < stream.size() && std::chrono::steady_clock::now() < give_up) {
    if (p->ready()) {
      p->write(stream[sent++]);
    } else {
      std::this_thread::sleep_for(1ms);
    }
    p->time_passes(now += 20);
  }
  ASSERT_EQ(sent, stream.size()) << "the printer did not become ready again";
  p->finish();
  p.reset();
  ASSERT_TRUE(reader.wait_for_end(5s));
  EXPECT_TRUE(reader.bytes() == stream) << reader.bytes().size() << " bytes came";
  EXPECT_TRUE(complaints.empty()) << complaints[0];
}

// Links to a device or a FIFO are a printer's usual names (/dev/printers/0, udev's by-id
// links); a link to a plain file, or to nothing, is not what --printer FILE names, and is
// refused with one line, leaving what it leads to as it was.
TEST_F(PrinterSink, ALinkToADeviceOrFifoIsFollowedButNotOneToAFileOrToNothing) {
  const fs::path fifo = store / "printer.fifo";
  ASSERT_TRUE(test_support::make_fifo(fifo));
  FifoReader reader(fifo, FifoReader::ALL);
  const fs::path file = store / "elsewhere.prn";
  std::ofstream(file) << "kept";
  struct Case {
    const char* name;
    fs::path target;  // empty: a folder at the name
    bool ready;
  };
  const std::vector<Case> cases = {
      {"link_to_fifo", fifo, true},  {"link_to_dev_null", "/dev/null", true},
      {"link_to_file", file, false}, {"link_to_nothing", store / "nothing.prn", false},
      {"folder", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    complaints.clear();
    const fs::path name = store / c.name;
    if (c.target.empty()) {
      fs::create_directory(name);
    } else {
      fs::create_symlink(c.target, name);
    }
    printer::PrinterSettings s;
    s.device = name;
    {
      printer::Printer p = make(s);
      EXPECT_EQ(p.ready(), c.ready);
      if (c.ready) {
        send(p, JOB);
        p.finish();
        EXPECT_TRUE(complaints.empty()) << complaints[0];
      } else {
        ASSERT_EQ(complaints.size(), 1u);
        EXPECT_NE(complaints[0].find(name.string()), std::string::npos) << complaints[0];
      }
    }
    EXPECT_EQ(fs::is_symlink(name), !c.target.empty());
  }
  EXPECT_EQ(read_bytes(file), (Bytes{'k', 'e', 'p', 't'}));
  EXPECT_FALSE(fs::exists(store / "nothing.prn"));
  ASSERT_TRUE(reader.wait_for_end(5s));
  EXPECT_EQ(reader.bytes(), JOB);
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
    // Each case starts without pages, so the page found below comes from its own run.
    fs::remove_all(store / "Printouts");
    printer::PrinterSettings s = kept();
    s.command = c.command;
    printer::Printer p = make(s);
    send(p, JOB);
    p.finish();  // waits for the command to report
    // Guards the pages()[0] lookups that follow.
    ASSERT_EQ(p.pages().size(), 1u);
    EXPECT_TRUE(fs::exists(p.pages()[0]));  // the page stays, whatever the command did
    if (c.complaint == nullptr) {
      EXPECT_TRUE(complaints.empty()) << complaints[0];
      EXPECT_EQ(read_bytes(copy), read_bytes(p.pages()[0]));
    } else {
      ASSERT_EQ(complaints.size(), 1u);
      EXPECT_NE(complaints[0].find(c.complaint), std::string::npos) << complaints[0];
      // The complaint names the page file, so the user can find it and print it another way.
      EXPECT_NE(complaints[0].find(p.pages()[0].string()), std::string::npos) << complaints[0];
    }
  }
}

// The command reads nothing of the program's (its standard input is /dev/null, even when the
// program's is a terminal or a pipe) and runs in a session of its own, so the end of the run,
// a terminal's Ctrl+C or a signal to the program's group leaves a print being sent alone.
TEST_F(PrinterSink, APrinterCommandReadsNothingOfTheProgramsAndRunsInASessionOfItsOwn) {
  int in[2];
  ASSERT_EQ(::pipe(in), 0);
  const int saved = ::dup(STDIN_FILENO);
  ASSERT_GE(saved, 0);
  ::dup2(in[0], STDIN_FILENO);
  const fs::path seen = store / "seen";
  printer::PrinterSettings s = kept();
  s.command = {"sh", "-c",
               "readlink /proc/self/fd/0 > '" + seen.string() + ".stdin'; cat /proc/$$/stat > '" +
                   seen.string() + ".stat'"};
  {
    printer::Printer p = make(s);
    send(p, JOB);
    p.finish();  // waits for the command
  }
  ::dup2(saved, STDIN_FILENO);
  ::close(saved);
  ::close(in[0]);
  ::close(in[1]);
  EXPECT_TRUE(complaints.empty()) << complaints[0];

  std::string stdin_name;
  std::getline(std::ifstream(seen.string() + ".stdin"), stdin_name);
  EXPECT_EQ(stdin_name, "/dev/null");
  // /proc/PID/stat: pid (name) state ppid pgrp session ...
  std::ifstream stat(seen.string() + ".stat");
  long pid = 0, ppid = 0, group = 0, session = 0;
  std::string name, state;
  stat >> pid >> name >> state >> ppid >> group >> session;
  ASSERT_GT(pid, 0);
  EXPECT_EQ(session, pid) << "the command is in the program's session";
  EXPECT_EQ(group, pid);
  EXPECT_NE(session, static_cast<long>(::getsid(0)));
}

TEST(PrinterCommandWords, SplitAtBlanksWithQuotesKeepingThemTogether) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(printer::split_command("lp -d office"), (Words{"lp", "-d", "office"}));
  // Runs of blanks and tabs count as one break, and a quoted part joins the text touching it: "a
  // b"c becomes the single word a bc.
  EXPECT_EQ(printer::split_command("  lpr\t-P 'Front Desk' \"a b\"c  "),
            (Words{"lpr", "-P", "Front Desk", "a bc"}));
  // No shell is involved, so variables and wildcards pass through as written.
  EXPECT_EQ(printer::split_command("echo $HOME *"), (Words{"echo", "$HOME", "*"}));
  // Empty quotes still make a word, an empty one.
  EXPECT_EQ(printer::split_command("x ''"), (Words{"x", ""}));
  EXPECT_EQ(printer::split_command(""), Words{});
  // An unclosed quote gives no value at all, unlike the empty text above, which gives an empty
  // list.
  EXPECT_EQ(printer::split_command("lp 'open"), std::nullopt);
}

}  // namespace
