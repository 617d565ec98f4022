// The Picture Store as a child uses it: Store on the main panel, then Keep, Fetch, Overlay,
// Revert, Catalogue and New cat. with names typed on the entry line, on a real folder behind
// drive C:. Looks at the screen, the files in the folder and their bytes.
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/canvas.h"
#include "core/panels.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "store/store.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using core::PANEL_MAIN;
using core::PANEL_QUIT;
using core::PANEL_STORE;

using namespace store_test;

const std::string UNDO = press(PANEL_MAIN, MAIN_UNDO);
const std::string QUIT_STORE = press(PANEL_STORE, STORE_QUIT);
const std::string REVERT = press(PANEL_STORE, STORE_REVERT);
const std::string WIPE = press(PANEL_MAIN, MAIN_QUIT) + press(PANEL_QUIT, QUIT_WIPE);
const std::string NO = press(core::PANEL_YES_NO, YES_NO_NO);

std::string typed(const std::string& text) {
  return "type " + text + "\\r\n";
}
std::string keep_as(const std::string& name) {
  return STORE + KEEP + typed(name);
}
std::string fetch(const std::string& name) {
  return STORE + FETCH + typed(name);
}

// The two pictures the tests keep: a block of colour 4, and a cross of colour 2 on colour 0.
void paint_block() {
  platform::fill_box(40, 60, 99, 119, 4);
}
void paint_cross() {
  platform::fill_box(150, 100, 250, 110, 2);
  platform::fill_box(195, 60, 205, 200, 2);
}

class StoreTest : public StoreFixture {
 protected:
  // Starts the program afresh (the folders stay) and runs the steps.
  void fresh(const std::string& steps, const std::function<void()>& before = {}) {
    restart();
    run_from_start(steps, before);
  }
  void SetUp() override {
    StoreFixture::SetUp();
    ASSERT_TRUE(machine().disk().mount('B', drive_b_.path()));
  }

  int block_pixels() const { return count_pixels(40, 60, 99, 119, 4); }
  int cross_pixels() const { return count_pixels(150, 60, 250, 200, 2); }

  // A message box's lines, as show_message_box places them.
  bool message_shown(const std::vector<std::string>& lines) {
    const int first_row = static_cast<int>(lines.size()) / 2 + 11;
    if (pixel(150, 75) != 8) return false;
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (!lines[i].empty() && !shows_text(4, first_row - static_cast<int>(i), lines[i], 13))
        return false;
    return true;
  }
  bool store_panel_shown() { return shows_text(2, 3, "Keep", core::LABEL_COLOUR); }
  bool asking_name() { return shows_text(0, 3, "Type in the name of your picture,", 12); }

  std::vector<std::string> store_files() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(store_folder()))
      out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // A picture file of the given size, every pixel colour (x + y) % 16 and a foreign header.
  std::string hand_built_picture() const {
    std::string bytes(PICTURE_BYTES, '\0');
    for (int i = 0; i < 16; ++i) bytes[static_cast<std::size_t>(i)] = static_cast<char>(0xA0 + i);
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; x += 4) {
        uint16_t word = 0;
        for (int j = 0; j < 4; ++j)
          word = static_cast<uint16_t>(word | (((x + j + y) % 16) << (12 - 4 * j)));
        const std::size_t at =
            16 + static_cast<std::size_t>(249 - y) * 144 + static_cast<std::size_t>(x / 4) * 2;
        bytes[at] = static_cast<char>(word & 0xFF);
        bytes[at + 1] = static_cast<char>(word >> 8);
      }
    return bytes;
  }
  void put_file(const std::string& name, const std::string& bytes) {
    std::ofstream(store_folder() / name, std::ios::binary) << bytes;
  }

  test_support::TempFolder drive_b_;
};

// --- names -----------------------------------------------------------------------------------

TEST_F(StoreTest, TypedNamesBecomeFileNamesAndComeBackThroughFetch) {
  struct Case {
    const char* name;
    std::string typed, file;
  };
  const Case cases[] = {
      {"seven", "ABCDEFG", "`ABCDEFG"},
      {"ten", "ABCDEFGHIJ", "`ABCDEFG.HIJ"},
      {"eight", "ABCDEFGH", "`ABCDEFG.H"},
      {"one", "Q", "`Q"},
      {"lower_case_made_capitals", "pic-1_a", "`PIC-1_A"},
      {"full_stop_and_eleventh_ignored", "AB.CDEFGHIJKL", "`ABCDEFG.HIJ"},
      {"backspace_at_start_and_within", "\\bXY\\bZ", "`XZ"},
      {"enter_keeps_the_default", "", "`DOODLES"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    for (const auto& e : fs::directory_iterator(store_folder())) fs::remove(e.path());
    run_from_start(keep_as(c.typed) + WIPE + fetch(c.typed), paint_block);
    EXPECT_EQ(store_files(), std::vector<std::string>{c.file});
    EXPECT_EQ(fs::file_size(store_folder() / c.file), PICTURE_BYTES);
    EXPECT_EQ(block_pixels(), 60 * 60) << "fetched back after the wipe";
    EXPECT_TRUE(main_panel_shown());
  }
}

// A slash may be typed on the line, but no DOS name holds one: the Keep cannot create its
// file and nothing is written anywhere, in the store or beside it.
TEST_F(StoreTest, ANameWithASlashCreatesNothing) {
  fs::create_directory(store_folder() / "A");
  run_from_start(keep_as("A/../../X"), paint_block);
  EXPECT_TRUE(message_shown({"Could not create"}));
  EXPECT_EQ(store_files(), std::vector<std::string>{"A"});
  EXPECT_TRUE(fs::is_empty(store_folder() / "A"));
  EXPECT_FALSE(fs::exists(store_folder().parent_path() / "X"));
  EXPECT_EQ(std::string(store::store_state.picture_file_name.data()), "`A///X");
}

TEST_F(StoreTest, EscapeAbandonsTheNameLine) {
  run_from_start(STORE + KEEP + "type AB\\e\n", paint_block);
  EXPECT_TRUE(store_files().empty());
  EXPECT_TRUE(main_panel_shown()) << "Keep closes the panel whatever happened";

  // On Fetch and Overlay the panel stays up and nothing is fetched.
  put_file("`AB", hand_built_picture());
  continue_with(STORE + FETCH + "type AB\\e\n" + OVERLAY + "type \\e\n");
  EXPECT_TRUE(store_panel_shown());
  EXPECT_EQ(block_pixels(), 60 * 60);
  EXPECT_EQ(std::string(store::store_state.picture_name.data()), "Doodles");
}

TEST_F(StoreTest, NamesDifferingInCaseAreOnePicture) {
  // A file copied in with a lower-case name is found, listed and replaced in place.
  put_file("`mixed", hand_built_picture());
  run_from_start(fetch("MIXED"), paint_block);
  EXPECT_EQ(pixel(5, 45), (5 + 45) % 16);
  continue_with(keep_as("mixed") + YES);
  EXPECT_EQ(store_files(), std::vector<std::string>{"`mixed"});
  EXPECT_FALSE(read_bytes(store_folder() / "`mixed") == hand_built_picture());
}

// --- Keep ------------------------------------------------------------------------------------

TEST_F(StoreTest, ReplaceExistingCopyYesOverwritesNoKeeps) {
  run_from_start(keep_as("PIC") + WIPE + keep_as("PIC"), paint_block);
  const std::string first = read_bytes(store_folder() / "`PIC");
  EXPECT_TRUE(shows_text(9, 2, "Replace existing copy?", 10));
  fresh(keep_as("PIC") + NO);
  EXPECT_TRUE(read_bytes(store_folder() / "`PIC") == first);
  EXPECT_TRUE(main_panel_shown());
  fresh(keep_as("PIC") + YES);  // the canvas is empty this time
  EXPECT_EQ(file_pixel(read_bytes(store_folder() / "`PIC"), 50, 70), 0);
  EXPECT_EQ(store_files(), std::vector<std::string>{"`PIC"});
}

TEST_F(StoreTest, AReadOnlyPictureIsInUse) {
  put_file("`LOCKED", hand_built_picture());
  fs::permissions(store_folder() / "`LOCKED", fs::perms::owner_read);
  run_from_start(keep_as("LOCKED"), paint_block);
  EXPECT_TRUE(message_shown({"Sorry, that name is in use,", "please try another."}));
  EXPECT_TRUE(read_bytes(store_folder() / "`LOCKED") == hand_built_picture());
  // It may still be fetched.
  fresh(fetch("LOCKED"));
  EXPECT_EQ(pixel(100, 100), (100 + 100) % 16);
  fs::permissions(store_folder() / "`LOCKED", fs::perms::owner_all);
}

TEST_F(StoreTest, FreeSpaceIsCheckedBeforeTheNameIsAsked) {
  machine().disk().set_size_limit('C', PICTURE_BYTES - 1);
  run_from_start(STORE + KEEP, paint_block);
  EXPECT_TRUE(message_shown({"The picture store disk is full.", "", "Use a new disk, or change the",
                             "picture store drive."}));
  continue_with(ANY_KEY + "type NAME\\r\n");
  EXPECT_FALSE(asking_name());
  EXPECT_TRUE(store_files().empty());
  EXPECT_EQ(store::store_state.picture_kept, 0);
}

// A write that stops short, at its first byte, its middle or its last: the message shows, the
// old picture is whole, no file is left over, and Keep still counts as made.
// A write that stops short, at its first byte, its middle or its last: the message shows, the
// old picture is whole, no file is left over, and Keep still counts as made.
TEST_F(StoreTest, AShortWriteLeavesTheOldPictureWhole) {
  for (const uint64_t budget : {0ull, 1ull, 14984ull, 29967ull}) {
    SCOPED_TRACE(budget);
    for (const bool dismissed : {false, true}) {
      restart();
      put_file("`OLD", hand_built_picture());
      machine().disk().set_write_budget(budget);
      run_from_start(keep_as("OLD") + YES + (dismissed ? ANY_KEY : ""), paint_block);
      EXPECT_TRUE(read_bytes(store_folder() / "`OLD") == hand_built_picture());
      EXPECT_EQ(store_files(), std::vector<std::string>{"`OLD"});
      if (!dismissed) {
        EXPECT_TRUE(message_shown({"Ran out of disk space..."}));
      } else {
        EXPECT_TRUE(main_panel_shown());
        EXPECT_EQ(store::store_state.picture_kept, 1);
        EXPECT_EQ(std::string(store::store_state.last_kept_name.data()), "OLD");
      }
    }
  }
  // A drive with less room than a picture: the disk is full before anything is written.
  restart();
  put_file("`OLD", hand_built_picture());
  machine().disk().set_size_limit('C', 2 * PICTURE_BYTES - 1);
  run_from_start(STORE + KEEP, paint_block);
  EXPECT_TRUE(message_shown({"The picture store disk is full.", "", "Use a new disk, or change the",
                             "picture store drive."}));
  EXPECT_TRUE(read_bytes(store_folder() / "`OLD") == hand_built_picture());
  EXPECT_EQ(store_files(), std::vector<std::string>{"`OLD"});
}

TEST_F(StoreTest, AKeptFileHoldsTheCanvasInTheNibbleLayout) {
  run_from_start(keep_as("LAYOUT"), [] {
    for (int x = 0; x < 288; ++x)
      platform::fill_box(static_cast<int16_t>(x), 42, static_cast<int16_t>(x), 249,
                         static_cast<uint16_t>(x % 16));
    platform::fill_box(10, 200, 20, 249, 9);
  });
  const std::string bytes = read_bytes(store_folder() / "`LAYOUT");
  ASSERT_EQ(bytes.size(), PICTURE_BYTES);
  int wrong = 0;
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; ++x) wrong += file_pixel(bytes, x, y) != pixel(x, y);
  EXPECT_EQ(wrong, 0);
  // The first pair of bytes of the top row: pixels 2 and 3, then pixels 0 and 1.
  EXPECT_EQ(static_cast<uint8_t>(bytes[16]), 0x23);
  EXPECT_EQ(static_cast<uint8_t>(bytes[17]), 0x01);
}

TEST_F(StoreTest, AHandBuiltFileIsFetchedPixelForPixel) {
  put_file("`HAND", hand_built_picture());
  run_from_start(fetch("HAND"), paint_block);
  int wrong = 0;
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; ++x) wrong += pixel(x, y) != (x + y) % 16;
  EXPECT_EQ(wrong, 0);
  // Undo brings back the canvas from before the Fetch.
  continue_with(UNDO);
  EXPECT_EQ(block_pixels(), 60 * 60);
}

TEST_F(StoreTest, AShortFileChangesNothingNotEvenUndo) {
  put_file("`SHORT", hand_built_picture().substr(0, PICTURE_BYTES - 1));
  put_file("`LONG", hand_built_picture() + "trailing bytes");
  run_from_start(press_at(20, 200) + release() + fetch("SHORT"), paint_block);  // a stroke to undo
  const std::vector<uint8_t> after_stroke = canvas_pixels();
  const auto snapshot = core::canvas.snapshot;
  EXPECT_TRUE(main_panel_shown());
  EXPECT_EQ(canvas_pixels(), after_stroke);
  EXPECT_EQ(core::canvas.snapshot, snapshot) << "the Undo picture is untouched";
  EXPECT_EQ(pixel(150, 75), 0) << "no message";
  continue_with(fetch("LONG"));
  EXPECT_EQ(pixel(100, 100), (100 + 100) % 16) << "a longer file is read to its 29,968th byte";
}

TEST_F(StoreTest, FetchFailures) {
  run_from_start(fetch("NOSUCH"), paint_block);
  EXPECT_TRUE(message_shown({"I cannot find that."}));
  fresh(fetch("NOSUCH") + ANY_KEY, paint_block);
  EXPECT_EQ(block_pixels(), 60 * 60);
  EXPECT_TRUE(main_panel_shown());
}

TEST_F(StoreTest, OverlayLaysColourZeroOpenAndRevertFollowsTheLastMode) {
  run_from_start(keep_as("CROSS") + WIPE, paint_cross);
  continue_with(STORE + REVERT);  // after a Keep, Revert replaces (neither Fetch nor Overlay yet)
  EXPECT_EQ(cross_pixels(), 101 * 11 + 11 * 141 - 11 * 11);

  continue_with(WIPE);
  call(paint_block);
  continue_with(STORE + OVERLAY + typed("CROSS"));
  EXPECT_EQ(block_pixels(), 60 * 60) << "colour 0 of the cross leaves the block showing";
  EXPECT_GT(cross_pixels(), 0);

  continue_with(WIPE);
  call(paint_block);
  continue_with(STORE + REVERT);
  EXPECT_EQ(block_pixels(), 60 * 60) << "Revert after an Overlay overlays";
  EXPECT_GT(cross_pixels(), 0);

  continue_with(WIPE);
  call(paint_block);
  continue_with(fetch("CROSS") + WIPE);
  call(paint_block);
  continue_with(STORE + REVERT);
  EXPECT_EQ(block_pixels(), 0) << "Revert after a Fetch replaces";
}

TEST_F(StoreTest, RevertBeforeAnyKeepDoesNothing) {
  put_file("`DOODLES", hand_built_picture());
  run_from_start(STORE + CATALOGUE + REVERT, paint_block);
  EXPECT_TRUE(store_panel_shown());
  EXPECT_TRUE(shows_text(7, 20, "DOODLES", 14)) << "the listing stays";
  fresh(STORE + CATALOGUE + REVERT + QUIT_STORE, paint_block);
  EXPECT_EQ(block_pixels(), 60 * 60);
  EXPECT_TRUE(main_panel_shown());
}

TEST_F(StoreTest, CataloguePagesHold24Names) {
  for (int n = 0; n < 25; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "`PICTURE.%02d", n);
    put_file(name, "x");
  }
  fs::create_directory(store_folder() / "`FOLDER");
  put_file("NOTAPIC", "x");
  // 26 entries: a page of 24, the prompt, then a page of 2.
  run_from_start(STORE + CATALOGUE, paint_block);
  EXPECT_TRUE(shows_text(5, 7, "(press anything to continue)", 12));
  EXPECT_TRUE(shows_text(7, 20, "FOLDER", 14));
  EXPECT_TRUE(shows_text(7, 19, "PICTURE00", 14));
  EXPECT_TRUE(shows_text(21, 20, "PICTURE11", 14));
  EXPECT_TRUE(shows_text(21, 9, "PICTURE22", 14));
  fresh(STORE + CATALOGUE + ANY_KEY, paint_block);
  EXPECT_TRUE(shows_text(7, 20, "PICTURE23", 14));
  EXPECT_TRUE(shows_text(7, 19, "PICTURE24", 14));
  EXPECT_FALSE(shows_text(7, 18, "PICTURE24", 14));
  EXPECT_FALSE(shows_text(5, 7, "(press anything to continue)", 12));
  EXPECT_TRUE(store_panel_shown());
  fresh(STORE + CATALOGUE + ANY_KEY + QUIT_STORE, paint_block);
  EXPECT_EQ(block_pixels(), 60 * 60) << "the listing is taken off the canvas";

  // Exactly 24: one page, no prompt.
  fs::remove(store_folder() / "`FOLDER");
  fs::remove(store_folder() / "`PICTURE.24");
  fresh(STORE + CATALOGUE);
  EXPECT_TRUE(shows_text(21, 9, "PICTURE23", 14));
  EXPECT_FALSE(shows_text(5, 7, "(press anything to continue)", 12));
  EXPECT_TRUE(store_panel_shown());
}

TEST_F(StoreTest, AnEmptyCatalogueSaysSo) {
  put_file("NOTAPIC", "x");
  // The desktop's PNG copies: one name DOS cannot see, one it can.
  put_file("SUNFLOWERS.png", "x");
  put_file("CAT.png", "x");
  run_from_start(STORE + CATALOGUE, paint_block);
  EXPECT_TRUE(message_shown({"There are no pictures here."}));
  EXPECT_EQ(store::store_state.listing_shown, 0);
}

// The listing shows what Fetch can reach and the panel can show, each once: of three host
// files differing only in case, the one Fetch takes; no name with bytes the font has not.
TEST_F(StoreTest, TheListingShowsEachReachableNameOnce) {
  put_file("`abc", picture(2));
  put_file("`ABC", picture(1));
  put_file("`Abc", picture(3));
  put_file("`B", picture(4));
  put_file("`caf\xC3\xA9", picture(5));
  put_file("`\xE9T\xE9", picture(6));
  run_from_start(STORE + CATALOGUE);
  EXPECT_TRUE(shows_text(7, 20, "ABC", 14));
  EXPECT_TRUE(shows_text(7, 19, "B", 14));
  EXPECT_FALSE(cell_has(7, 18, 14)) << "a third row";
  EXPECT_FALSE(cell_has(21, 20, 14)) << "a second column";
  fresh(STORE + FETCH + typed("abc"));
  EXPECT_TRUE(canvas_shows(picture(1))) << "Fetch takes the one listed: the upper-case file";
}

TEST_F(StoreTest, NewCatalogueTakesADriveAPathOrBoth) {
  fs::create_directory(drive_b_.path() / "ART");
  fs::create_directories(store_folder() / "PICS" / "OLD");

  // The root is the letter and colon alone.
  fresh(STORE + NEW_CATALOGUE);
  EXPECT_TRUE(shows_text(14, 2, "C:", 13));
  EXPECT_FALSE(cell_has(16, 2, 13));
  // A path alone changes the directory of the current drive.
  fresh(STORE + NEW_CATALOGUE + typed("PICS\\\\OLD") + NEW_CATALOGUE);
  EXPECT_TRUE(shows_text(14, 2, "C:PICS\\OLD", 13));
  // A drive alone selects it with its own current directory.
  fresh(STORE + NEW_CATALOGUE + typed("B:ART") + NEW_CATALOGUE + typed("C:") + NEW_CATALOGUE +
        typed("B:") + QUIT_STORE + keep_as("ONB"));
  EXPECT_TRUE(fs::exists(drive_b_.path() / "ART" / "`ONB"));
  // A drive and a path.
  fresh(STORE + NEW_CATALOGUE + typed("C:\\\\PICS") + QUIT_STORE + keep_as("INPICS"));
  EXPECT_TRUE(fs::exists(store_folder() / "PICS" / "`INPICS"));
  // After New cat., Revert looks in the new catalogue.
  fresh(keep_as("HERE") + STORE + NEW_CATALOGUE + typed("B:") + REVERT);
  EXPECT_TRUE(message_shown({"I cannot find that."}));

  // A bad drive, a bad path: the message, and the catalogue as it was.
  fresh(STORE + NEW_CATALOGUE + typed("Q:"));
  EXPECT_TRUE(message_shown({"Illegal drive letter."}));
  fresh(STORE + NEW_CATALOGUE + typed("NOWHERE"));
  EXPECT_TRUE(message_shown({"I cannot follow that path."}));
  fresh(STORE + NEW_CATALOGUE + typed("B:NOWHERE") + ANY_KEY + NEW_CATALOGUE + typed("Q:") +
        ANY_KEY + NEW_CATALOGUE + "type \\e\n" + NEW_CATALOGUE);
  EXPECT_TRUE(shows_text(14, 2, "C:", 13));
  EXPECT_FALSE(cell_has(16, 2, 13));
}

TEST_F(StoreTest, ALongDirectoryShowsItsTail) {
  fs::create_directories(store_folder() / "ABCDEFGH" / "IJKLMNOP" / "QRSTUVWX" / "YZ");
  run_from_start(STORE + NEW_CATALOGUE + typed("ABCDEFGH\\\\IJKLMNOP") + NEW_CATALOGUE +
                     typed("QRSTUVWX\\\\YZ") + NEW_CATALOGUE,
                 paint_block);
  // ABCDEFGH\IJKLMNOP\QRSTUVWX\YZ is 29 characters: the last 21 after the cut mark.
  EXPECT_EQ(std::string(store::store_state.catalogue_text.data()), "C:...\\IJKLMNOP\\QRSTUVWX\\YZ");
  EXPECT_TRUE(shows_text(14, 2, "C:...\\IJKLMNOP\\QRSTUVWX\\YZ", 13));
}

// --- end to end --------------------------------------------------------------------------------

TEST_F(StoreTest, PaintKeepWipeFetchOverlayAndList) {
  run_from_start(colour_4() + drag(60, 100, 200, 180) + keep_as("MINE") + WIPE);
  EXPECT_TRUE(painted().empty());
  continue_with(fetch("MINE"));
  const std::set<Pixel> mine = painted();
  EXPECT_GT(mine.size(), 100u);
  put_file("`CROSS", read_bytes(store_folder() / "`MINE"));
  continue_with(WIPE);
  call(paint_cross);
  continue_with(keep_as("CROSS") + YES + WIPE + fetch("MINE") + STORE + OVERLAY + typed("CROSS"));
  EXPECT_GT(cross_pixels(), 0);
  for (const Pixel& p : mine) ASSERT_NE(pixel(p.first, p.second), 0) << "the stroke shows";
  continue_with(STORE + CATALOGUE);
  EXPECT_TRUE(shows_text(7, 20, "CROSS", 14));
  EXPECT_TRUE(shows_text(7, 19, "MINE", 14));
  EXPECT_EQ(store_files(), (std::vector<std::string>{"`CROSS", "`MINE"}));
}

}  // namespace

// --- printing from the panel -----------------------------------------------------------------

TEST_F(StoreTest, PrintOpensThePrintPanelWhoseQuitClosesTheStoreToo) {
  const std::string PRINT = press(PANEL_STORE, STORE_PRINT);
  run_from_start(STORE + PRINT + "wait 100\n", paint_block);
  EXPECT_TRUE(shows_text(1, 2, "Negative", core::LABEL_COLOUR)) << "the print panel is up";
  EXPECT_FALSE(main_panel_shown());

  fresh(STORE + PRINT + press(core::PANEL_PRINT, PRINT_QUIT) + "wait 100\n", paint_block);
  EXPECT_TRUE(main_panel_shown()) << "Quit on the print panel closes the Store panel as well";
  EXPECT_TRUE(host().host_printer().bytes().empty());

  // Start print sends the whole canvas and ends with the form feed, back on the main panel.
  fresh(STORE + PRINT + press(core::PANEL_PRINT, PRINT_START) + "wait 5000\n", paint_block);
  const auto& sent = host().host_printer().bytes();
  ASSERT_EQ(sent.size(), 2u + 3u + 96u * (4u + 832u + 192u + 2u) + 1u);
  EXPECT_EQ(sent.back(), 0x0C);
  EXPECT_TRUE(main_panel_shown());
}
