// A picture given to the window on its command line (as a file manager or the menu entry's %f
// gives it): it is in the store as OPENED before the child starts, the grown-ups are told to
// Fetch it (a notification and the same line on stderr), the screen shows nothing of it until
// the child does, and then it shows it.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop_session.h"
#include "host/png_files.h"
#include "notice_bus.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::DesktopSession;
using test_support::NoticeBus;

constexpr uint32_t LIGHT_GREEN = 0x55FF55;

TEST(DesktopWindowOpen, APictureOnTheCommandLineIsInTheStoreForTheChildToFetch) {
  DesktopSession session;
  if (auto why = session.unavailable()) GTEST_SKIP() << *why;
  const std::unique_ptr<NoticeBus> bus = NoticeBus::start(session.folder());
  test_png::Image image;
  image.width = 72;
  image.height = 52;
  for (png_uint_32 y = 0; y < image.height; ++y) {
    std::vector<png_byte> row;
    for (png_uint_32 x = 0; x < image.width; ++x) row.insert(row.end(), {0x55, 0xFF, 0x55});
    image.rows.push_back(row);
  }
  const fs::path png = session.folder() / "garden.png";
  ASSERT_TRUE(test_png::write(png, image));
  const fs::path store = session.folder() / "store";
  std::vector<std::pair<std::string, std::string>> env;
  if (bus) env.push_back({"DBUS_SESSION_BUS_ADDRESS", bus->address()});
  std::string why;
  ASSERT_TRUE(session.start({"--store", store.string(), png.string()}, env, &why)) << why;

  EXPECT_EQ(fs::file_size(store / "`OPENED"), 29968u);
  const std::string line =
      "the picture 'garden.png' is in the Picture Store as OPENED: Fetch OPENED to see it";
  EXPECT_NE(session.err().find("daubster: " + line + "\n"), std::string::npos) << session.err();
  if (bus) {
    const auto notices = bus->wait_for(1, 5s);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].body, "T" + line.substr(1));
  }
  // The designed screen is as ever: nothing of the picture until it is fetched.
  ASSERT_TRUE(session.shot().has_value());
  EXPECT_NE(session.shot()->screen_pixel(144, 146), LIGHT_GREEN);
  session.move_to(150, 150);
  session.keys({"s", "f", "o", "p", "e", "n", "e", "d", "Return"});
  session.move_to(200, 20);
  EXPECT_TRUE(session.wait_for_shot([](const test_support::WindowShot& s) {
    return s.screen_pixel(144, 146) == LIGHT_GREEN && s.screen_pixel(10, 146) == LIGHT_GREEN;
  })) << "Fetch OPENED did not show the picture";
  session.daubster().signal(SIGTERM);
  ASSERT_TRUE(session.daubster().wait_for_exit(5s).has_value());
}

}  // namespace
