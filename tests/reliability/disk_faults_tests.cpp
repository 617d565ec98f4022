// Faults on the disk, on real temporary folders: the disk full at every step of a Keep, a
// file that vanishes, shrinks or turns read-only between Fetch's checks and its read, and the
// store folder taken away or made read-only while the program runs. Each time the program
// shows its message, goes on to the main panel, and the picture kept before is whole.
//
// A run that stops while a message box waits has unwound the program, so each case runs once
// to see the message and once more, from the start, with a key to answer it.
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include "machine/dos_disk.h"
#include "program/store_fixture.h"

namespace reliability_test {

using namespace store_test;
namespace {

constexpr uint8_t DOS_OPEN = 0x3D;
constexpr uint8_t DOS_READ = 0x3F;
const std::string PAINT = "drag 20 60 200 200\n";
const std::string SETTLE = "wait 300\n";

class DiskFaults : public StoreFixture {
 protected:
  // The canvas as the PAINT stroke leaves it.
  std::vector<uint8_t> painted() {
    restart();
    run_from_start(PAINT + SETTLE);
    return canvas_pixels();
  }
};

// The write stops short at byte 0, 1, every thousandth and the last but one: the old picture
// stays whole, the message says so, and the program goes on to the main panel. With room for
// every byte the new picture takes the old one's place.
TEST_F(DiskFaults, KeepWithTheDiskFullAtEveryStepOfTheFile) {
  std::vector<uint64_t> budgets{0, 1};
  for (uint64_t b = 1000; b < PICTURE_BYTES; b += 1000) budgets.push_back(b);
  budgets.push_back(PICTURE_BYTES - 1);
  budgets.push_back(PICTURE_BYTES);
  const std::string old = picture(5);
  const std::string keep = PAINT + STORE + KEEP + typed_line("PIC") + YES + SETTLE;
  for (const uint64_t budget : budgets) {
    SCOPED_TRACE(budget);
    for (const bool answered : {false, true}) {
      restart();
      write_bytes(store_folder() / "`PIC", old);
      machine().disk().set_write_budget(budget);
      run_from_start(keep + (answered ? ANY_KEY + SETTLE : ""));
      if (budget < PICTURE_BYTES) {
        EXPECT_EQ(read_bytes(store_folder() / "`PIC"), old);
        if (!answered) {
          EXPECT_TRUE(message_shown("Ran out of disk space..."));
        }
      } else {
        EXPECT_EQ(fs::file_size(store_folder() / "`PIC"), PICTURE_BYTES);
        EXPECT_NE(read_bytes(store_folder() / "`PIC"), old);
      }
      if (answered || budget == PICTURE_BYTES) {
        EXPECT_TRUE(main_panel_shown());
      }
      for (const auto& e : fs::directory_iterator(store_folder()))
        EXPECT_NE(e.path().extension(), ".$$$") << "Keep's own file is left behind";
    }
  }
}

struct FetchFault {
  const char* name;
  uint8_t before;  // the disk function the file changes before
  void (*change)(const fs::path& file);
  const char* message;  // nullptr: none, and the canvas stays as it was
  bool fetched;
};

const FetchFault FETCH_FAULTS[] = {
    {"Vanishes", DOS_OPEN, [](const fs::path& f) { fs::remove(f); }, "Could not open", false},
    {"Shrinks", DOS_OPEN, [](const fs::path& f) { fs::resize_file(f, 20000); }, nullptr, false},
    {"Empties", DOS_OPEN, [](const fs::path& f) { fs::resize_file(f, 0); }, nullptr, false},
    {"TurnsReadOnly", DOS_OPEN, [](const fs::path& f) { chmod(f.c_str(), 0444); }, nullptr, true},
    {"BecomesAFolder", DOS_OPEN,
     [](const fs::path& f) {
       fs::remove(f);
       fs::create_directory(f);
     },
     "Could not open", false},
    {"ShrinksOnceOpen", DOS_READ, [](const fs::path& f) { fs::resize_file(f, 100); }, nullptr,
     false},
    {"VanishesOnceOpen", DOS_READ, [](const fs::path& f) { fs::remove(f); }, nullptr, true},
};

class FetchRaced : public DiskFaults, public ::testing::WithParamInterface<FetchFault> {};

// The file passes Fetch's checks, then changes just before the program opens or reads it.
TEST_P(FetchRaced, TheProgramGoesOnAndTheCanvasIsWholeOrTheFile) {
  const FetchFault& c = GetParam();
  const std::vector<uint8_t> before = painted();
  const fs::path file = store_folder() / "`PIC";
  for (const bool answered : {false, true}) {
    restart();
    fs::remove_all(file);
    write_bytes(file, picture(3));
    bool changed = false;
    machine().disk().set_before_call([&](uint8_t function) {
      if (function == c.before && !changed) {
        changed = true;
        c.change(file);
      }
    });
    run_from_start(PAINT + STORE + FETCH + typed_line("PIC") + SETTLE +
                   (answered ? ANY_KEY + SETTLE : ""));
    EXPECT_TRUE(changed);
    if (!answered && c.message != nullptr) {
      EXPECT_TRUE(message_shown(c.message));
    }
    if (answered || c.message == nullptr) {
      EXPECT_TRUE(main_panel_shown());
      if (c.fetched) {
        EXPECT_TRUE(canvas_shows(picture(3)));
      } else {
        EXPECT_EQ(canvas_pixels(), before);
      }
    }
  }
}

struct CaseName {
  template <class P>
  std::string operator()(const ::testing::TestParamInfo<P>& c) const {
    return c.param.name;
  }
};
INSTANTIATE_TEST_SUITE_P(Faults, FetchRaced, ::testing::ValuesIn(FETCH_FAULTS), CaseName{});

// Makes a folder read-only. Root writes through permission bits, so as root it becomes a
// read-only bind mount, as a locked-down school share would be, in a mount namespace of this
// process's own so nothing outside the test sees it. False when neither can be done.
bool make_read_only(const fs::path& folder) {
  if (geteuid() != 0) return chmod(folder.c_str(), 0555) == 0;
  static const bool own_namespace =
      unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
  return own_namespace && mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
         mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}
void make_writable(const fs::path& folder) {
  if (geteuid() != 0) {
    chmod(folder.c_str(), 0755);
  } else {
    umount2(folder.c_str(), MNT_DETACH);
  }
}

// The store folder made read-only while the program runs (after its start): Keep cannot
// write and says so, the picture kept before is whole, and Fetch still reads it.
TEST_F(DiskFaults, AReadOnlyStoreFolderKeepsNothingAndLosesNothing) {
  const std::string old = picture(7);
  write_bytes(store_folder() / "`OLD", old);
  bool read_only = false;
  bool refused = false;
  const auto go_read_only = [&](uint8_t) {
    if (read_only || refused) return;
    read_only = make_read_only(store_folder());
    refused = !read_only;
  };
  // A folder without write permission cannot take the temporary file, after the question
  // whether to replace the picture; on a read-only mount (as root) the picture kept before is
  // read-only too, which Keep answers at once: the name is in use.
  const bool mounted = geteuid() == 0;
  for (const std::string& name : {std::string("NEW"), std::string("OLD")}) {
    const bool kept_before = name == "OLD";
    restart();
    machine().disk().set_before_call(go_read_only);
    run_from_start(PAINT + STORE + KEEP + typed_line(name) + (kept_before && !mounted ? YES : "") +
                   SETTLE);
    if (refused) GTEST_SKIP() << "this machine lets no folder be made read-only";
    if (kept_before && mounted) {
      EXPECT_TRUE(shows_text(4, 12, "Sorry, that name is in use,", 13) &&
                  shows_text(4, 11, "please try another.", 13));
    } else {
      EXPECT_TRUE(message_shown("Could not create")) << name;
    }
  }
  restart();
  machine().disk().set_before_call(go_read_only);
  run_from_start(PAINT + STORE + KEEP + typed_line("NEW") + SETTLE + ANY_KEY + STORE + FETCH +
                 typed_line("OLD") + SETTLE);
  make_writable(store_folder());
  EXPECT_TRUE(canvas_shows(old));
  EXPECT_EQ(read_bytes(store_folder() / "`OLD"), old);
  EXPECT_FALSE(fs::exists(store_folder() / "`NEW"));
  EXPECT_TRUE(main_panel_shown());
}

// The store folder removed while the program runs: every Store button is answered, the
// program goes on to the end of the script, and the picture on the canvas is whole.
TEST_F(DiskFaults, ARemovedStoreFolderIsAnsweredByEveryButton) {
  const std::vector<uint8_t> before = painted();
  const std::string removed = PAINT + "wait 100\n";
  const std::string all = STORE + KEEP + typed_line("NEW") + SETTLE + ANY_KEY + STORE + FETCH +
                          typed_line("NEW") + SETTLE + ANY_KEY + STORE + CATALOGUE + SETTLE +
                          ANY_KEY + SETTLE + ANY_KEY + STORE + OVERLAY + typed_line("NEW") +
                          SETTLE + ANY_KEY + STORE + NEW_CATALOGUE + typed_line("SUB") + SETTLE +
                          ANY_KEY + SETTLE;
  restart();
  bool gone = false;
  machine().disk().set_before_call([&](uint8_t) {
    if (!gone) fs::remove_all(store_folder());
    gone = true;
  });
  const auto halt = run_from_start(removed + all);
  EXPECT_TRUE(gone);
  ASSERT_TRUE(halt.has_value());
  EXPECT_EQ(halt->reason, machine::MachineHalt::Reason::HostStopped) << "the script ran to its end";
  EXPECT_EQ(canvas_pixels(), before);
  // Which answers the typed keys met depends on the messages; the program is on a panel.
  EXPECT_TRUE(core::panels.current_panel == core::PANEL_MAIN ||
              core::panels.current_panel == core::PANEL_STORE);
  EXPECT_FALSE(fs::exists(store_folder()));
  fs::create_directory(store_folder());  // for the fixture's own tidying
}

}  // namespace
}  // namespace reliability_test
