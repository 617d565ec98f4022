// The desktop window keeps the canvas at every end of its run: Exit (Quit, then Exit), the
// window's close answered Yes, and SIGTERM; each time the picture is in RESCUED with its PNG
// copy, and the grown-ups are told where on the desktop and on stderr. A blank canvas leaves
// nothing.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "desktop_session.h"
#include "notice_bus.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::DesktopSession;
using test_support::NoticeBus;

class DesktopWindowRescue : public ::testing::Test {
 public:
  void SetUp() override {
    if (auto why = session_.unavailable()) GTEST_SKIP() << *why;
    bus_ = NoticeBus::start(session_.folder());
  }

  void start() {
    std::vector<std::pair<std::string, std::string>> env;
    if (bus_) env.push_back({"DBUS_SESSION_BUS_ADDRESS", bus_->address()});
    std::string why;
    ASSERT_TRUE(session_.start({"--store", store_.string()}, env, &why)) << why;
  }

  // Asks the window to close as a window manager would and answers the question with Return.
  void close_and_answer_yes() {
    const unsigned long main_window = std::stoul(session_.window());
    ASSERT_TRUE(test_support::request_window_close(session_.display(), main_window));
    std::optional<unsigned long> box;
    const auto end = std::chrono::steady_clock::now() + 5s;
    while (!box && std::chrono::steady_clock::now() < end) {
      box = test_support::find_other_window(session_.display(), "Daubster", main_window);
      if (!box) std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(box.has_value()) << "closing the window asked nothing";
    session_.tool({"xdotool", "windowfocus", std::to_string(*box)});
    session_.tool({"xdotool", "key", "Return"});
  }

  DesktopSession session_;
  std::unique_ptr<NoticeBus> bus_;
  fs::path store_ = session_.folder() / "store";
};

struct End {
  const char* name;
  std::function<void(DesktopWindowRescue&)> end;
};

TEST_F(DesktopWindowRescue, EveryEndOfTheRunKeepsThePaintingInRescuedAndSaysWhere) {
  const std::vector<End> ends = {
      {"Exit",
       [](DesktopWindowRescue& t) {
         t.session_.keys({"q", "e"});
       }},
      {"close answered Yes", [](DesktopWindowRescue& t) { t.close_and_answer_yes(); }},
      {"SIGTERM", [](DesktopWindowRescue& t) { t.session_.daubster().signal(SIGTERM); }},
  };
  int number = 0;
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    ASSERT_NO_FATAL_FAILURE(start());
    session_.drag(40, 80, 200, 200);
    session_.move_to(150, 150);  // the pointer over the picture at the end
    std::this_thread::sleep_for(300ms);
    ASSERT_NO_FATAL_FAILURE(end.end(*this));
    const auto status = session_.daubster().wait_for_exit(5s);
    ASSERT_TRUE(status.has_value()) << "the run did not end";
    EXPECT_EQ(status->code, 0) << session_.err();
    ++number;
    const std::string name = "PICTURE" + std::to_string(number);
    const fs::path picture = store_ / "RESCUED" / ("`PICTURE." + std::to_string(number));
    ASSERT_TRUE(fs::exists(picture)) << session_.err();
    EXPECT_EQ(fs::file_size(picture), 29968u);
    EXPECT_TRUE(fs::exists(store_ / "RESCUED" / (name + ".png"))) << "its PNG copy";
    const std::string line = "the picture left on the canvas is kept as " + name +
                             " in the catalogue RESCUED ('" + (store_ / "RESCUED").string() +
                             "'): choose it with New cat. and Fetch it";
    EXPECT_NE(session_.err().find("daubster: " + line + "\n"), std::string::npos) << session_.err();
    if (bus_) {
      const auto notices = bus_->wait_for(static_cast<std::size_t>(number), 3s);
      ASSERT_EQ(notices.size(), static_cast<std::size_t>(number));
      EXPECT_EQ(notices.back().body, "T" + line.substr(1));
    }
  }
}

TEST_F(DesktopWindowRescue, ABlankCanvasLeavesNothing) {
  ASSERT_NO_FATAL_FAILURE(start());
  session_.keys({"q", "e"});
  ASSERT_TRUE(session_.daubster().wait_for_exit(5s).has_value());
  EXPECT_FALSE(fs::exists(store_ / "RESCUED"));
  EXPECT_EQ(session_.err().find("picture left on the canvas"), std::string::npos);
}

}  // namespace
