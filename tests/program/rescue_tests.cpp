// The canvas left at the end of a run, kept in the store's RESCUED catalogue: the real daubster,
// headless with --rescue, ended every way a run ends (Exit, the script's end, SIGTERM, SIGINT,
// SIGHUP), the picture then fetched by a child in a second run; only the newest rescues kept,
// never a child's picture; a folder that cannot take it is one line; and without --rescue a
// scripted run leaves the store as its script left it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "host/png_files.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::Child;
using test_support::read_whole_file;

constexpr std::size_t PICTURE_BYTES = 29968;
// A stroke, the pointer taken off the canvas for the snapshot, then put back over the picture
// so the rescue must take it off itself.
constexpr char PAINT[] =
    "drag 50 100 120 150\nmove 200 20\nwait 100\nsnapshot painted.png\nmove 100 120\n";
constexpr char EXIT[] = "type q\ntype e\n";

class Rescue : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::daubster_bin().empty()) GTEST_FAIL() << "no daubster executable";
    fs::create_directory(store_);
  }

  Child::Setup setup(const std::string& script, std::vector<std::string> more = {}) {
    Child::Setup s;
    s.argv = {
        test_support::daubster_bin(), "--headless", "--script", script, "--store", store_.string()};
    s.argv.insert(s.argv.end(), more.begin(), more.end());
    s.env = {{"DISPLAY", ""}, {"HOME", folder_.path().string()}};
    s.cwd = folder_.path();
    s.stderr_file = folder_.path() / "err.txt";
    return s;
  }

  // Runs a script file to its end; the status code (-1 when it was killed or hung).
  int run(const std::string& steps, std::vector<std::string> more = {{"--rescue"}},
          std::vector<std::pair<std::string, std::string>> env = {}) {
    std::ofstream(folder_.path() / "steps.txt") << steps;
    Child::Setup s = setup("steps.txt", std::move(more));
    s.env.insert(s.env.end(), env.begin(), env.end());
    Child child(s);
    const auto status = child.wait_for_exit(20s);
    return status && status->exited ? status->code : -1;
  }
  std::string err() const { return read_whole_file(folder_.path() / "err.txt"); }

  // The canvas of a snapshot: its top 208 rows, 288 pixels each.
  std::vector<uint8_t> snapshot_canvas(const std::string& name) const {
    const test_png::Indexed png = test_png::read_indexed(folder_.path() / name);
    std::vector<uint8_t> canvas;
    if (!png.ok) return canvas;
    for (std::size_t row = 0; row < 208; ++row)
      for (std::size_t x = 0; x < 288; ++x) canvas.push_back(png.pixels[row * png.width + x]);
    return canvas;
  }

  // What a child sees after fetching the picture from RESCUED in a run of its own.
  std::vector<uint8_t> fetched(const std::string& name) {
    EXPECT_EQ(run("type s\ntype n\ntype RESCUED\\r\ntype f\ntype " + name +
                      "\\r\nwait 300\nmove 200 20\nwait 100\nsnapshot fetched.png\n",
                  {}),
              0)
        << err();
    return snapshot_canvas("fetched.png");
  }

  std::vector<std::string> rescued_names() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& e : fs::directory_iterator(store_ / "RESCUED", error))
      names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  test_support::TempFolder folder_;
  fs::path store_ = folder_.path() / "store";
};

// How a run ends: by the child's Exit, by its script's end, or by a signal while the script
// (a pipe) has nothing more to give.
struct End {
  const char* name;
  const char* after_paint;
  int signal;  // 0: none
};

TEST_F(Rescue, EveryEndOfARescuingRunKeepsTheCanvasForTheChildToFetch) {
  const std::vector<End> ends = {
      {"Exit", EXIT, 0},      {"script over", "", 0}, {"SIGTERM", "", SIGTERM},
      {"SIGINT", "", SIGINT}, {"SIGHUP", "", SIGHUP},
  };
  for (const End& end : ends) {
    SCOPED_TRACE(end.name);
    fs::remove_all(store_);
    fs::create_directory(store_);
    fs::remove(folder_.path() / "painted.png");
    if (end.signal == 0) {
      ASSERT_EQ(run(std::string(PAINT) + end.after_paint), 0) << err();
    } else {
      const fs::path pipe = folder_.path() / "steps.pipe";
      fs::remove(pipe);
      ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
      Child child(setup(pipe.string(), {"--rescue"}));
      // Held open, so the run waits for more once the painting is done.
      const int writer = ::open(pipe.c_str(), O_WRONLY);
      ASSERT_GE(writer, 0);
      ASSERT_EQ(::write(writer, PAINT, sizeof PAINT - 1), static_cast<ssize_t>(sizeof PAINT - 1));
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (!fs::exists(folder_.path() / "painted.png") &&
             std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(20ms);
      std::this_thread::sleep_for(200ms);  // the move back over the canvas
      child.signal(end.signal);
      const auto status = child.wait_for_exit(5s);
      ::close(writer);
      ASSERT_TRUE(status.has_value()) << "the run did not end on the signal";
      EXPECT_TRUE(status->exited);
      EXPECT_EQ(status->code, 0) << err();
    }
    EXPECT_NE(err().find("the picture left on the canvas is kept as PICTURE1 in the catalogue "
                         "RESCUED ('" +
                         (store_ / "RESCUED").string() + "')"),
              std::string::npos)
        << err();
    ASSERT_EQ(fs::file_size(store_ / "RESCUED" / "`PICTURE.1"), PICTURE_BYTES);
    const std::vector<uint8_t> painted = snapshot_canvas("painted.png");
    ASSERT_EQ(painted.size(), 288u * 208u);
    EXPECT_GT(std::count_if(painted.begin(), painted.end(), [](uint8_t p) { return p != 0; }), 50);
    EXPECT_EQ(fetched("PICTURE1"), painted) << "the picture as painted, without the pointer";
  }
}

TEST_F(Rescue, ScriptedRunsWithoutRescueAndBlankCanvasesLeaveTheStoreAsItWas) {
  ASSERT_EQ(run(std::string(PAINT) + EXIT, {}), 0) << err();
  EXPECT_FALSE(fs::exists(store_ / "RESCUED"));
  EXPECT_EQ(err(), "");
  // Nothing painted: nothing to keep.
  ASSERT_EQ(run("move 100 100\nwait 100\n" + std::string(EXIT)), 0) << err();
  EXPECT_FALSE(fs::exists(store_ / "RESCUED"));
  EXPECT_EQ(err(), "");
}

TEST_F(Rescue, TheNewestTwentyAreKeptButNeverAPictureAChildKeptThere) {
  // A child's own picture in RESCUED, and one it kept over the first rescued picture.
  ASSERT_EQ(run(std::string(PAINT) + EXIT), 0) << err();
  const std::string rescued = read_whole_file(store_ / "RESCUED" / "`PICTURE.1");
  ASSERT_EQ(run("type s\ntype n\ntype RESCUED\\r\ntype f\ntype PICTURE1\\r\nwait 300\n"
                "drag 20 200 200 60\ntype s\ntype k\ntype PICTURE1\\r\ntype y\nwait 300\n"
                "type s\ntype k\ntype CAT\\r\nwait 300\n",
                {}),
            0)
      << err();
  const std::string childs = read_whole_file(store_ / "RESCUED" / "`PICTURE.1");
  ASSERT_EQ(childs.size(), PICTURE_BYTES);
  ASSERT_NE(childs, rescued) << "the child painted more before keeping it";
  ASSERT_TRUE(fs::exists(store_ / "RESCUED" / "`CAT"));
  for (int i = 0; i < 21; ++i) ASSERT_EQ(run(std::string(PAINT) + EXIT), 0) << err();
  // PICTURE2 to PICTURE22 were rescued; the oldest, PICTURE2, went; PICTURE1 is the child's.
  std::vector<std::string> want = {"`CAT", "`PICTURE.1"};
  for (int n = 3; n <= 22; ++n) want.push_back("`PICTURE." + std::to_string(n));
  want.push_back("rescued.txt");
  std::sort(want.begin(), want.end());
  EXPECT_EQ(rescued_names(), want);
  EXPECT_EQ(read_whole_file(store_ / "RESCUED" / "`PICTURE.1"), childs);
}

TEST_F(Rescue, AFolderThatCannotTakeItIsOneLineAndTheRunEndsAsUsual) {
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::vector<std::pair<std::string, std::string>> env;
  };
  const fs::path elsewhere = folder_.path() / "elsewhere";
  std::vector<Case> cases = {
      {"RESCUED a link to another folder",
       [&] {
         fs::create_directory(elsewhere);
         fs::create_directory_symlink(elsewhere, store_ / "RESCUED");
       },
       {}},
      {"RESCUED a file", [&] { std::ofstream(store_ / "RESCUED") << "not a folder"; }, {}},
  };
#ifdef DAUBSTER_TEST_HOOKS
  // The full disk comes through the test hooks, so a build without them leaves that case out.
  cases.push_back({"a full disk", [] {}, {{"DAUBSTER_TEST_DISK", "write_budget=1000"}}});
#endif
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(store_);
    fs::remove_all(elsewhere);
    fs::create_directory(store_);
    c.prepare();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(run(std::string(PAINT) + EXIT, {"--rescue"}, c.env), 0) << err();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 10s);
    const std::string text = err();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_EQ(
        text.rfind("daubster: the picture left on the canvas could not be kept: cannot use '", 0),
        0u)
        << text;
    EXPECT_FALSE(fs::exists(elsewhere / "`PICTURE.1"));
    std::error_code error;
    if (fs::is_directory(store_ / "RESCUED", error) && !fs::is_symlink(store_ / "RESCUED")) {
      EXPECT_EQ(rescued_names(), std::vector<std::string>{}) << "no file cut short is left";
    }
  }
}

}  // namespace
