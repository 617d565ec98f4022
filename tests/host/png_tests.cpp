// PNG snapshots read back with libpng: an indexed image whose pixel values are the palette
// indices, top line first, and whose PLTE holds the colours the palette shows.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/headless/png_snapshot.h"
#include "machine/machine.h"
#include "png_files.h"
#include "temp_folder.h"

namespace {

// Saves a snapshot of a Graphics object and reads it back through test_png, comparing pixels, size
// and palette with what was set. The fixture supplies a file name holding the process id, so test
// processes running side by side do not share a file, and removes that file after each test.
// Removing a file that was never made is not an error, which the failing-path test relies on.
class PngTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path); }
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("snapshot-" + std::to_string(getpid()) + ".png");
};

TEST_F(PngTest, PixelsArePaletteIndicesTopLineFirst) {
  machine::Graphics g;
  const struct {
    int x, y;
    uint8_t index;
  } pixels[] = {{0, 249, 1}, {319, 249, 2}, {0, 0, 3}, {319, 0, 15}, {100, 42, 9}};
  for (const auto& p : pixels) {
    g.video()[static_cast<std::size_t>(p.y) * machine::SCREEN_WIDTH + p.x] = p.index;
  }
  // Moving two entries off their starting colours shows that PLTE follows the current palette.
  g.set_palette_entry(0, 6);   // index 0 shows brown
  g.set_palette_entry(15, 0);  // index 15 shows black
  ASSERT_TRUE(headless::write_png_snapshot(path, g));

  // ok only for an indexed (palette) PNG.
  const test_png::Indexed r = test_png::read_indexed(path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, 320u);
  EXPECT_EQ(r.height, 250u);
  EXPECT_EQ(r.bit_depth, 8);
  for (const auto& p : pixels) {
    EXPECT_EQ(r.pixels[static_cast<std::size_t>(249 - p.y) * 320 + static_cast<std::size_t>(p.x)],
              p.index)
        << p.x << "," << p.y;
  }
  // A pixel nobody set, to catch stray writes; a new Graphics starts at index 0.
  EXPECT_EQ(r.pixels[1 * 320 + 1], 0);

  // Stops the test here on a wrong size, since the loop indexes all 16 entries.
  ASSERT_EQ(r.palette.size(), 16u);
  for (std::size_t i = 0; i < 16; ++i) {
    const uint32_t argb = machine::HARDWARE_COLOURS[g.palette()[i]];
    EXPECT_EQ(r.palette[i].red, (argb >> 16) & 0xFF) << i;
    EXPECT_EQ(r.palette[i].green, (argb >> 8) & 0xFF) << i;
    EXPECT_EQ(r.palette[i].blue, argb & 0xFF) << i;
  }
  EXPECT_EQ(r.palette[0].red, (machine::HARDWARE_COLOURS[6] >> 16) & 0xFF);
  EXPECT_EQ(r.palette[15].red, 0);
  EXPECT_EQ(r.palette[15].green, 0);
  EXPECT_EQ(r.palette[15].blue, 0);
}

TEST_F(PngTest, AnUnwritablePathFailsAndLeavesNoFile) {
  machine::Graphics g;
  // The parent folder does not exist, so the file cannot be created.
  const std::filesystem::path missing =
      std::filesystem::temp_directory_path() / "no-such-folder-for-snapshots" / "x.png";
  EXPECT_FALSE(headless::write_png_snapshot(missing, g));
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// What stands at the snapshot's name and is not a plain file is refused and left as it was:
// a link (to a device, to a file elsewhere, or to nothing), and a folder. A plain file is
// replaced whole.
TEST(PngSnapshotTarget, OnlyAPlainFileIsReplacedAndWhatElseStandsThereIsLeftAsItWas) {
  namespace fs = std::filesystem;
  test_support::TempFolder folder;
  const fs::path outside = folder.path() / "outside.txt";
  std::ofstream(outside) << "not a picture";
  machine::Graphics g;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> plant;
  };
  const std::vector<Case> refused = {
      {"link_to_device", [](const fs::path& p) { fs::create_symlink("/dev/full", p); }},
      {"link_to_file", [&](const fs::path& p) { fs::create_symlink(outside, p); }},
      {"dangling_link", [&](const fs::path& p) { fs::create_symlink(folder.path() / "no", p); }},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const fs::path target = folder.path() / (std::string(c.name) + ".png");
    c.plant(target);
    const fs::file_status before = fs::symlink_status(target);
    const fs::path link_to = fs::is_symlink(target) ? fs::read_symlink(target) : fs::path();
    EXPECT_FALSE(headless::write_png_snapshot(target, g));
    EXPECT_EQ(fs::symlink_status(target).type(), before.type());
    if (fs::is_symlink(target)) {
      EXPECT_EQ(fs::read_symlink(target), link_to);
    }
  }
  std::string outside_text;
  std::getline(std::ifstream(outside), outside_text);
  EXPECT_EQ(outside_text, "not a picture");
  EXPECT_FALSE(fs::exists(folder.path() / "no"));

  const fs::path plain = folder.path() / "plain.png";
  std::ofstream(plain) << "old";
  ASSERT_TRUE(headless::write_png_snapshot(plain, g));
  EXPECT_TRUE(test_png::read_indexed(plain).ok);
  // Nothing else is left in the folder: no temporary file of any write.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names,
            (std::vector<std::string>{"dangling_link.png", "folder.png", "link_to_device.png",
                                      "link_to_file.png", "outside.txt", "plain.png"}));
}

// A disk that fills in the middle of the image: the process's file size limit stands in for
// it, so the write fails after the file was made and part of it written.
TEST_F(PngTest, AWriteThatFailsPartWayLeavesNoHalfWrittenFile) {
  machine::Graphics g;
  uint32_t noise = 12345;  // a picture that does not compress to a few bytes
  for (uint8_t& pixel : g.video()) {
    noise = noise * 1103515245u + 12345u;
    pixel = static_cast<uint8_t>((noise >> 16) & 0x0F);
  }
  ASSERT_TRUE(headless::write_png_snapshot(path, g));
  const auto whole = std::filesystem::file_size(path);
  std::filesystem::remove(path);

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails
  rlimit limited = before;
  limited.rlim_cur = static_cast<rlim_t>(whole / 2);
  const bool limit_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
  const bool written = limit_set && headless::write_png_snapshot(path, g);
  setrlimit(RLIMIT_FSIZE, &before);  // put back before any check can end the test
  std::signal(SIGXFSZ, old_handler);

  ASSERT_TRUE(limit_set);
  EXPECT_FALSE(written);
  EXPECT_FALSE(std::filesystem::exists(path));
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find(path.filename().string()), std::string::npos) << name << " left behind";
  }
}

}  // namespace
