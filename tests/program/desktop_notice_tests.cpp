// What the desktop window tells the grown-ups, on a session bus of the test's own with a
// stand-in notification service: a finished print says where its page is, a printer command
// that failed says so, each as a notification and the same line on stderr; with no service the
// window runs as before.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "desktop_session.h"
#include "notice_bus.h"

namespace {

using namespace std::chrono_literals;
using test_support::DesktopSession;
using test_support::Notice;
using test_support::NoticeBus;

// The lines after "daubster: " on stderr.
std::vector<std::string> told_on_stderr(const std::string& err) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < err.size()) {
    const std::size_t end = err.find('\n', at);
    const std::string line = err.substr(at, end - at);
    if (line.rfind("daubster: ", 0) == 0) lines.push_back(line.substr(10));
    at = end == std::string::npos ? err.size() : end + 1;
  }
  return lines;
}

// The notification's body is the stderr line as a sentence of its own.
std::string as_sentence(std::string line) {
  if (!line.empty() && line[0] >= 'a' && line[0] <= 'z') line[0] = static_cast<char>(line[0] - 32);
  return line;
}

class DesktopWindowNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    if (auto why = session_.unavailable()) GTEST_SKIP() << *why;
    bus_ = NoticeBus::start(session_.folder());
    if (!bus_) GTEST_SKIP() << "no session bus with the stand-in service (dbus-run-session)";
  }

  // Store, Print, Start print: a whole page at the printer's pace.
  void print() {
    session_.move_to(200, 20);
    session_.keys({"s", "p", "s"});
  }

  DesktopSession session_;
  std::unique_ptr<NoticeBus> bus_;
};

TEST_F(DesktopWindowNotices, APrintAndAFailedPrinterCommandAreToldOnTheDesktopAndOnStderr) {
  std::string why;
  ASSERT_TRUE(session_.start({"--store", "store", "--printer-command", "false"},
                             {{"DBUS_SESSION_BUS_ADDRESS", bus_->address()}}, &why))
      << why;
  print();
  // The failure is told while the window is still open, not only at the end of the run.
  const std::vector<Notice> notices = bus_->wait_for(2, 15s);
  ASSERT_EQ(notices.size(), 2u) << session_.err();
  EXPECT_TRUE(session_.daubster().running());
  for (const Notice& n : notices) {
    EXPECT_EQ(n.app, "Daubster");
    EXPECT_EQ(n.summary, "Daubster");
    EXPECT_EQ(n.icon, "daubster");
  }
  EXPECT_NE(notices[0].body.find("The printed page is in '"), std::string::npos) << notices[0].body;
  EXPECT_NE(notices[0].body.find("/store/Printouts/"), std::string::npos) << notices[0].body;
  EXPECT_NE(notices[0].body.find(".png', and goes to the printer command 'false'"),
            std::string::npos)
      << notices[0].body;
  EXPECT_NE(notices[1].body.find("The printer command 'false' failed with status 1; the page "
                                 "is kept in '"),
            std::string::npos)
      << notices[1].body;

  session_.daubster().signal(SIGTERM);
  ASSERT_TRUE(session_.daubster().wait_for_exit(5s).has_value());
  const std::vector<std::string> lines = told_on_stderr(session_.err());
  ASSERT_EQ(lines.size(), 2u) << session_.err();
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(as_sentence(lines[i]), notices[i].body) << "the same line on stderr";
}

TEST_F(DesktopWindowNotices, WithNoNotificationServiceTheLinesAreOnStderrAndTheRunGoesOn) {
  // A bus address that leads nowhere, as on a desktop with no session bus.
  bus_.reset();
  std::string why;
  ASSERT_TRUE(session_.start({"--store", "store", "--printer-command", "false"},
                             {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus"}}, &why))
      << why;
  print();
  const auto end = std::chrono::steady_clock::now() + 15s;
  while (told_on_stderr(session_.err()).size() < 2 && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(50ms);
  EXPECT_EQ(told_on_stderr(session_.err()).size(), 2u) << session_.err();
  // Still painting, and it ends at once.
  EXPECT_TRUE(session_.daubster().running());
  const auto stopping = std::chrono::steady_clock::now();
  session_.daubster().signal(SIGTERM);
  const auto status = session_.daubster().wait_for_exit(5s);
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_LT(std::chrono::steady_clock::now() - stopping, 2s);
}

}  // namespace
