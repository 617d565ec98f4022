// The real daubster, headless, killed (SIGKILL) at 100 random moments while it keeps a picture
// over an old one: whenever it dies, the store holds the old picture or the new one, whole,
// and nothing else that would be listed as a picture.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "program/keep_kill_fixture.h"

namespace {

using keep_kill::old_picture;
using keep_kill::PICTURE_BYTES;

// Paint, Store, Keep, the name, Yes to replace, and time to finish.
constexpr const char* KEEP_SCRIPT =
    "drag 20 60 200 200\nclick 156 15\nclick 28 35\ntype PIC\\r\nclick 140 5\nwait 500\n";

class KeepKilledAtRandom : public keep_kill::KeepKillTest {
 protected:
  KeepKilledAtRandom() : KeepKillTest(KEEP_SCRIPT) {}
};

TEST_F(KeepKilledAtRandom, AHundredKillsLeaveTheOldPictureOrTheNewOneWhole) {
  // How long a whole run takes here, so the kills spread over all of it.
  const auto t0 = std::chrono::steady_clock::now();
  put_old_picture();
  ASSERT_TRUE(start()->wait_for_exit(std::chrono::seconds(20)).has_value());
  const auto whole_us =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
          .count();
  const std::string new_picture = kept_picture();
  ASSERT_EQ(new_picture.size(), PICTURE_BYTES);
  ASSERT_NE(new_picture, old_picture());

  std::mt19937 random(77);
  int old_seen = 0, new_seen = 0;
  for (int kill = 0; kill < 100; ++kill) {
    put_old_picture();
    const auto delay = std::chrono::microseconds(random() % static_cast<uint32_t>(whole_us + 1));
    SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
    auto child = start();
    std::this_thread::sleep_for(delay);
    child->signal(SIGKILL);
    ASSERT_TRUE(child->wait_for_exit(std::chrono::seconds(10)).has_value());
    const std::string bytes = kept_picture();
    const bool is_old = bytes == old_picture(), is_new = bytes == new_picture;
    EXPECT_TRUE(is_old || is_new) << bytes.size() << " bytes";
    old_seen += is_old ? 1 : 0;
    new_seen += is_new ? 1 : 0;
    expect_nothing_else_listed();
  }
  RecordProperty("old", old_seen);
  RecordProperty("new", new_seen);
  std::printf("100 kills: the old picture %d times, the new one %d times\n", old_seen, new_seen);
}

}  // namespace
