// The real daubster, headless, killed while it keeps a picture over an old one: whenever it
// dies, the store holds the old picture or the new one, whole, and nothing else that would be
// listed as a picture.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "keep_kill_fixture.h"
#include "test_hooks.h"

namespace {

namespace fs = std::filesystem;
using keep_kill::old_picture;
using keep_kill::PICTURE_BYTES;

// Store on the main panel, Keep, the name, Yes to replace, then time to finish.
constexpr const char* KEEP_SCRIPT =
    "click 148 15\nclick 28 35\ntype PIC\\r\nclick 140 5\nwait 500\n";

// The process state letter from /proc (T once it has stopped itself), or 0 once it is gone.
char process_state(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), {});
  const std::size_t paren = text.rfind(')');
  return paren == std::string::npos || paren + 2 >= text.size() ? 0 : text[paren + 2];
}

class KeepKilled : public keep_kill::KeepKillTest {
 protected:
  KeepKilled() : KeepKillTest(KEEP_SCRIPT) {}
  void SetUp() override {
    KeepKillTest::SetUp();
    if (HasFatalFailure()) return;
    put_old_picture();
  }

  // The picture is the old one or the new one (an empty canvas), whole; any other file is
  // not a picture.
  void expect_old_or_new(bool must_be_old) {
    const std::string bytes = kept_picture();
    ASSERT_EQ(bytes.size(), PICTURE_BYTES);
    const bool is_old = bytes == old_picture();
    const bool is_new = std::all_of(bytes.begin() + 16, bytes.end(), [](char c) { return c == 0; });
    EXPECT_TRUE(is_old || is_new);
    if (must_be_old) {
      EXPECT_TRUE(is_old);
    }
    expect_nothing_else_listed();
  }
};

// Stopped at a known byte of the write (the first, the middle, the last before the file is
// closed and takes the picture's name), then killed.
TEST_F(KeepKilled, MidWriteLeavesTheOldPicture) {
  SKIP_WITHOUT_TEST_HOOKS();
  for (const std::size_t at : {std::size_t{1}, PICTURE_BYTES / 2, PICTURE_BYTES}) {
    SCOPED_TRACE(at);
    const std::vector<fs::path> left_before = keep_files();  // by the runs killed before
    auto child = start("stop_after=" + std::to_string(at));
    ASSERT_TRUE(child->started());
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (process_state(child->pid()) != 'T' && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(process_state(child->pid()), 'T') << "it never reached byte " << at;
    std::vector<fs::path> keeping = keep_files();
    std::erase_if(keeping, [&](const fs::path& p) {
      return std::find(left_before.begin(), left_before.end(), p) != left_before.end();
    });
    ASSERT_EQ(keeping.size(), 1u);
    EXPECT_EQ(fs::file_size(keeping[0]), at);
    child->signal(SIGKILL);
    ASSERT_TRUE(child->wait_for_exit(std::chrono::seconds(10)).has_value());
    expect_old_or_new(true);
  }
}

// Killed at moments spread over the run, wherever the keep has got to.
TEST_F(KeepKilled, AtAnyMomentTheOldOrTheNewPicture) {
  for (const int ms : {0, 2, 5, 10, 20, 40, 80}) {
    SCOPED_TRACE(ms);
    put_old_picture();
    auto child = start();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    child->signal(SIGKILL);
    child->wait_for_exit(std::chrono::seconds(10));
    expect_old_or_new(false);
  }
  // Left alone, it keeps the new picture, and leaves no file of its own.
  const std::vector<fs::path> left_before = keep_files();  // by the runs killed
  auto child = start();
  const auto status = child->wait_for_exit(std::chrono::seconds(20));
  ASSERT_TRUE(status.has_value());
  EXPECT_EQ(status->code, 0);
  EXPECT_FALSE(kept_picture() == old_picture());
  expect_old_or_new(false);
  EXPECT_EQ(keep_files(), left_before);
}

}  // namespace
