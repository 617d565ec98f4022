// The real daubster, headless, killed (SIGKILL) at 100 random moments while it keeps a picture
// over an old one: whenever it dies, the store holds the old picture or the new one, whole,
// and nothing else that would be listed as a picture.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include "program/child_process.h"

namespace {

namespace fs = std::filesystem;
constexpr std::size_t PICTURE_BYTES = 29968;

// Paint, Store, Keep, the name, Yes to replace, and time to finish.
constexpr const char* KEEP_SCRIPT =
    "drag 20 60 200 200\nclick 156 15\nclick 28 35\ntype PIC\\r\nclick 140 5\nwait 500\n";

std::string old_picture() {
  std::string bytes(PICTURE_BYTES, '\0');
  for (std::size_t i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x31 + i % 97);
  return bytes;
}

TEST(KeepKilledAtRandom, AHundredKillsLeaveTheOldPictureOrTheNewOneWhole) {
  if (test_support::daubster_bin().empty()) GTEST_FAIL() << "no daubster executable";
  test_support::TempFolder folder;
  const fs::path store = folder.path() / "store";
  fs::create_directory(store);
  std::ofstream(folder.path() / "keep.txt") << KEEP_SCRIPT;
  // How long a whole run takes here, so the kills spread over all of it.
  auto start = [&] {
    test_support::Child::Setup setup;
    setup.argv = {test_support::daubster_bin(),          "--headless", "--script",
                  (folder.path() / "keep.txt").string(), "--store",    store.string()};
    setup.env = {{"DISPLAY", ""}, {"HOME", folder.path().string()}};
    setup.cwd = folder.path();
    return std::make_unique<test_support::Child>(setup);
  };
  const auto t0 = std::chrono::steady_clock::now();
  std::ofstream(store / "`PIC", std::ios::binary) << old_picture();
  ASSERT_TRUE(start()->wait_for_exit(std::chrono::seconds(20)).has_value());
  const auto whole_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  const std::string new_picture = test_support::read_whole_file(store / "`PIC");
  ASSERT_EQ(new_picture.size(), PICTURE_BYTES);
  ASSERT_NE(new_picture, old_picture());

  std::mt19937 random(77);
  int old_seen = 0, new_seen = 0;
  for (int kill = 0; kill < 100; ++kill) {
    std::ofstream(store / "`PIC", std::ios::binary | std::ios::trunc) << old_picture();
    const auto delay = std::chrono::microseconds(random() % static_cast<uint32_t>(whole_us + 1));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    auto child = start();
    std::this_thread::sleep_for(delay);
    child->signal(SIGKILL);
    ASSERT_TRUE(child->wait_for_exit(std::chrono::seconds(10)).has_value());
    const std::string bytes = test_support::read_whole_file(store / "`PIC");
    const bool is_old = bytes == old_picture(), is_new = bytes == new_picture;
    EXPECT_TRUE(is_old || is_new) << bytes.size() << " bytes";
    old_seen += is_old ? 1 : 0;
    new_seen += is_new ? 1 : 0;
    for (const auto& e : fs::directory_iterator(store)) {
      const std::string name = e.path().filename().string();
      if (name != "`PIC") {
        EXPECT_NE(name[0], '`') << name << " would be listed as a picture";
      }
    }
  }
  RecordProperty("old", old_seen);
  RecordProperty("new", new_seen);
  std::printf("100 kills: the old picture %d times, the new one %d times\n", old_seen, new_seen);
}

}  // namespace
