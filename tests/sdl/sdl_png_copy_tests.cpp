// The desktop's PNG copy after Keep, on SDL's dummy display: DOS calls as Keep makes them (the
// whole picture to a file of its own, here KEEPING.$$$, then the one-step replace) go to a real
// machine on a real folder, and the PNG beside the picture is read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "host/picture_png/picture_png.h"
#include "host/png_files.h"
#include "host/sdl/sdl_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "program/child_process.h"

namespace {

namespace fs = std::filesystem;
using machine::DosRegisters;
using machine::DosResult;
using namespace machine::dos_functions;
using picture_png::CanvasPixels;

// Each test calls start first, then keep, which drives the machine through the same DOS calls in
// the same order each time. The file names and the picture live in arrays of the fixture that are
// mapped into machine memory, so a test changes what the machine reads by writing to the arrays.
class SdlPngCopy : public ::testing::Test {
 protected:
  // Not SetUp, because tests differ in whether copies are on, and one test starts a second time on
  // the same folder.
  void start(bool png_copies) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    desktop::WindowOptions options;
    options.scale = 1;
    options.png_copies = png_copies;
    try {
      host_ = std::make_unique<desktop::SdlHost>(options);
    } catch (const std::exception& error) {
      GTEST_SKIP() << "no SDL display to test on: " << error.what();
    }
    machine_ = std::make_unique<machine::Machine>(*host_);
    ASSERT_TRUE(machine_->disk().mount('C', folder_.path()));
    names_at_ = machine_->memory().map(std::as_writable_bytes(std::span(names_)));
    picture_at_ = machine_->memory().map(std::span(picture_));

    pixels_.assign(static_cast<std::size_t>(picture_png::CANVAS_WIDTH) * picture_png::CANVAS_HEIGHT,
                   0);
    // Runs of seven equal pixels, stepped by one more on each row, using all sixteen indices:
    // pixels 0 to 6 are 0, pixel 7 is 1, and pixel 288, which starts the second row, is (41 + 1) %
    // 16 = 10. A shifted or swapped row would therefore show in the comparison.
    for (std::size_t i = 0; i < pixels_.size(); ++i)
      pixels_[i] = static_cast<uint8_t>((i / 7 + i / 288) % 16);
    const std::vector<std::byte> bytes = picture_png::picture_bytes(pixels_);
    std::copy(bytes.begin(), bytes.end(), picture_.begin());
  }

  // The function number goes in the high byte of ax. Both ds and es point at the names, so dx
  // needs only an offset within them.
  DosResult dos(uint8_t function, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    DosRegisters in;
    in.ax = static_cast<uint16_t>(function << 8);
    in.bx = bx;
    in.cx = cx;
    in.dx = dx;
    in.ds = in.es = names_at_.segment;
    return machine_->dos(in);
  }
  // As Keep does it; false if the machine refused a step.
  bool keep(const std::string& file_name) {
    // The zeros end both names. Without clearing, "`CAT" written over "`ABCDEFG.HIJ" would read as
    // "`CATDEFG.HIJ". The temporary name starts at 0 and the final one at 32, which leaves room
    // for 31 characters and a terminator in each.
    std::fill(names_.begin(), names_.end(), '\0');
    std::copy_n("KEEPING.$$$", 11, names_.begin());
    std::copy(file_name.begin(), file_name.end(), names_.begin() + 32);
    const DosResult created = dos(CREATE_FILE, 0, 0, names_at_.offset);
    if (created.carry) return false;
    DosRegisters write;
    write.ax = WRITE_FILE << 8;
    write.bx = created.ax;
    // The whole picture goes in one call, so its size has to fit sixteen bits.
    write.cx = static_cast<uint16_t>(picture_.size());
    write.dx = picture_at_.offset;
    write.ds = picture_at_.segment;
    const DosResult written = machine_->dos(write);
    // The close comes first in the condition so that the file is closed even when the write
    // failed. A full disk can give a short count without carry, hence the comparison with the
    // size.
    if (dos(CLOSE_FILE, created.ax).carry || written.carry || written.ax != picture_.size())
      return false;
    DosRegisters replace;
    replace.ax = REPLACE_FILE << 8;
    replace.dx = names_at_.offset;
    replace.ds = names_at_.segment;
    // The file to move is named at ds:dx, the picture it replaces at es:di.
    replace.di = static_cast<uint16_t>(names_at_.offset + 32);
    replace.es = names_at_.segment;
    return !machine_->dos(replace).carry;
  }
  void set_palette_entry(uint16_t index, uint16_t colour) {
    std::vector<uint16_t> block{index, colour};
    machine_->firmware(machine::SUBSYSTEM_GRAPHICS, machine::graphics_functions::SET_PALETTE_ENTRY,
                       0, block);
  }
  std::vector<std::string> names_in_folder() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename());
    // Directory order is unspecified, so it is sorted for exact comparison; the backquote sorts
    // after capital letters.
    std::sort(names.begin(), names.end());
    return names;
  }

  // Declared before the host and the machine so that the folder outlives both; the machine in turn
  // goes before the host it was built on.
  test_support::TempFolder folder_;
  std::unique_ptr<desktop::SdlHost> host_;
  std::unique_ptr<machine::Machine> machine_;
  std::array<char, 64> names_{};
  std::array<std::byte, picture_png::PICTURE_BYTES> picture_{};
  machine::FarAddress names_at_{}, picture_at_{};
  CanvasPixels pixels_;
};

uint32_t rgb(const png_color& c) {
  return uint32_t{c.red} << 16 | uint32_t{c.green} << 8 | c.blue;
}

TEST_F(SdlPngCopy, AfterKeepThePngBesideThePictureShowsThePaletteOnShow) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  set_palette_entry(3, 12);  // index 3 shows light red
  set_palette_entry(0, 15);  // the background white
  ASSERT_TRUE(keep("`ABCDEFG.HIJ"));
  EXPECT_EQ(names_in_folder(), (std::vector<std::string>{"ABCDEFGHIJ.png", "`ABCDEFG.HIJ"}));
  const test_png::Indexed shown = test_png::read_indexed(folder_.path() / "ABCDEFGHIJ.png");
  ASSERT_TRUE(shown.ok);
  EXPECT_EQ(shown.width, 288u);
  EXPECT_EQ(shown.height, 208u);
  // The pixels stay the indices that were kept; the colour changes are carried by the PNG's
  // palette alone.
  EXPECT_EQ(shown.pixels, pixels_);
  ASSERT_EQ(shown.palette.size(), 16u);
  EXPECT_EQ(rgb(shown.palette[3]), 0xFF5555u);
  EXPECT_EQ(rgb(shown.palette[0]), 0xFFFFFFu);
  EXPECT_EQ(rgb(shown.palette[1]), 0x0000AAu) << "an entry left alone shows its own colour";

  // Kept again after the palette changed back: the copy follows.
  set_palette_entry(3, 3);
  ASSERT_TRUE(keep("`ABCDEFG.HIJ"));
  EXPECT_EQ(rgb(test_png::read_indexed(folder_.path() / "ABCDEFGHIJ.png").palette[3]), 0x00AAAAu);

  // A short name has no full stop; the copy has its name alone.
  ASSERT_TRUE(keep("`CAT"));
  EXPECT_TRUE(fs::is_regular_file(folder_.path() / "CAT.png"));
}

TEST_F(SdlPngCopy, NoCopyWhenTheKeepFailsOrCopiesAreOff) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  // A short write: Keep stops before the replace (and takes its file away again).
  machine_->disk().set_write_budget(100);
  EXPECT_FALSE(keep("`SHORT"));
  // Lifted so that the next keep gets past its write and fails at the replace.
  machine_->disk().set_write_budget(std::nullopt);
  // A replace the disk refuses: the picture of that name is read-only.
  { std::ofstream(folder_.path() / "`LOCKED") << "old"; }
  fs::permissions(folder_.path() / "`LOCKED", fs::perms::owner_read);
  EXPECT_FALSE(keep("`LOCKED"));
  for (const std::string& name : names_in_folder())
    EXPECT_EQ(name.find(".png"), std::string::npos) << name;

  machine_.reset();
  host_.reset();
  fs::permissions(folder_.path() / "`LOCKED", fs::perms::owner_all);
  fs::remove(folder_.path() / "`LOCKED");
  // A refused replace leaves the temporary file behind, and the exact listing below would include
  // it.
  fs::remove(folder_.path() / "KEEPING.$$$");
  ASSERT_NO_FATAL_FAILURE(start(false));
  ASSERT_TRUE(keep("`QUIET"));
  EXPECT_EQ(names_in_folder(), (std::vector<std::string>{"`QUIET"}));
}

TEST_F(SdlPngCopy, ACopyThatCannotBeWrittenIsOneLineAndTheKeepStands) {
  ASSERT_NO_FATAL_FAILURE(start(true));
  fs::create_directory(folder_.path() / "BLOCKED.png");
  // Makes the directory non-empty, so it cannot simply be removed or renamed over to make way for
  // the copy.
  fs::create_directory(folder_.path() / "BLOCKED.png" / "inside");
  testing::internal::CaptureStderr();
  const bool kept = keep("`BLOCKED");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(kept);
  EXPECT_EQ(test_support::read_whole_file(folder_.path() / "`BLOCKED").size(),
            picture_png::PICTURE_BYTES);
  EXPECT_NE(said.find("daubster: no PNG copy"), std::string::npos) << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_TRUE(fs::is_directory(folder_.path() / "BLOCKED.png" / "inside"));
}

}  // namespace
