// Hostile input: names and paths typed into Keep's and Fetch's entry lines and New cat., and
// random and mutated picture files fetched and overlaid. Nothing is read or written outside
// the store folder, nothing crashes, and a whole file comes back pixel for pixel.
#include <sys/stat.h>

#include <cstdlib>
#include <random>

#include "program/store_fixture.h"

namespace reliability_test {

using namespace store_test;
namespace {

// Every name a child, or a sibling with a grudge, might type.
std::vector<std::string> hostile_names() {
  std::vector<std::string> names = {
      "..",
      "...",
      ".",
      "..\\..",
      "..\\..\\..\\..",
      "\\..\\..\\OUTSIDE",
      "..\\OUTSIDE\\VICTIM",
      "/etc/passwd",
      "/tmp",
      "\\",
      "\\\\",
      "C:\\..\\..",
      "C:..",
      "C:",
      "A:",
      "Z:\\X",
      "C:\\",
      "CON",
      "NUL",
      "PRN",
      "AUX",
      "COM1",
      "LPT1",
      "CON.TXT",
      "NUL.",
      "CLOCK$",
      "LINK",
      "LINK\\X",
      "LINK\\..\\..",
      "FLINK",
      "MNT\\DEEP",
      "\\\\SERVER\\SHARE",
      "~",
      "~root",
      "$HOME",
      "%PATH%",
      "A.B.C",
      "NAME.",
      ".NAME",
      " ",
      "  LEAD",
      "TRAIL  ",
      "\\LINK\\VICTIM",
      "LINK/VICTIM",
  };
  // Every character DOS refuses in a name, alone, inside a name and at each end.
  for (const char c : std::string("\"*+,/:;<=>?[]|\x7f")) {
    names.push_back(std::string(1, c));
    names.push_back("AB" + std::string(1, c) + "CD");
    names.push_back(std::string(1, c) + "X");
    names.push_back("X" + std::string(1, c));
  }
  // Overlong names and paths, and ".." chains of every depth.
  for (const std::size_t n : {8u, 9u, 11u, 12u, 13u, 30u, 64u, 65u, 80u, 128u, 200u})
    names.push_back(std::string(n, 'W'));
  std::string chain;
  for (int i = 0; i < 20; ++i) {
    chain += "..\\";
    names.push_back(chain + "OUTSIDE");
    names.push_back("SUB\\" + chain);
  }
  for (int i = 1; i <= 40; ++i) names.push_back(std::string(static_cast<std::size_t>(i), '.'));
  for (int i = 1; i <= 20; ++i) names.push_back(std::string(static_cast<std::size_t>(i), '\\'));
  return names;
}

// Everything under a folder, with its bytes, to see that nothing outside the store changed.
std::vector<std::pair<std::string, std::string>> contents(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    out.emplace_back(p.lexically_relative(folder).string(),
                     it->is_regular_file() && !it->is_symlink() ? read_bytes(p) : "");
  }
  std::sort(out.begin(), out.end());
  return out;
}

class HostileNames : public StoreFixture {
 protected:
  // Not in SetUp: restart() runs SetUp again, and the folders stay.
  void make_folders() {
    outside_ = fs::path(sandbox_.path()) / "OUTSIDE";
    fs::create_directories(outside_);
    write_bytes(outside_ / "VICTIM", "not a picture");
    write_bytes(outside_ / "`PIC", picture(1));
    // Links inside the store that lead out of it, and a folder to go deeper.
    fs::create_directory_symlink(outside_, store_folder() / "LINK");
    fs::create_symlink(outside_ / "`PIC", store_folder() / "`FLINK");
    fs::create_directories(store_folder() / "SUB" / "DEEP");
    fs::create_directory_symlink(fs::path("/"), store_folder() / "MNT");
  }
  test_support::TempFolder sandbox_;
  fs::path outside_;
};

TEST_F(HostileNames, NoneReachesOutsideTheStoreAndNoneCrashes) {
  make_folders();
  const std::vector<std::string> names = hostile_names();
  ASSERT_GE(names.size(), 200u);
  const auto outside_before = contents(sandbox_.path());
  // Every name through each entry line, each from a fresh start so one name's question or
  // message cannot send the next name's letters to the main panel.
  auto run_to_end = [&](const std::string& steps) {
    restart();
    const auto halt = run_from_start(steps);
    return halt.has_value() && halt->reason == machine::MachineHalt::Reason::HostStopped;
  };
  for (const std::string& n : names) {
    SCOPED_TRACE(n);
    EXPECT_TRUE(run_to_end("drag 20 60 200 200\n" + STORE + KEEP + typed_line(n) + YES +
                           "wait 100\n" + ANY_KEY + "wait 100\n"));
    EXPECT_TRUE(run_to_end(STORE + FETCH + typed_line(n) + "wait 100\n" + ANY_KEY));
    EXPECT_TRUE(run_to_end(STORE + OVERLAY + typed_line(n) + "wait 100\n" + ANY_KEY));
    // A catalogue that was made is then the current one: Keep goes into it.
    EXPECT_TRUE(run_to_end(STORE + NEW_CATALOGUE + typed_line(n) + "wait 100\n" + ANY_KEY + STORE +
                           KEEP + typed_line("INSIDE") + YES + "wait 100\n" + ANY_KEY));
  }
  // After them all the store still works: a plain name is kept where it belongs.
  EXPECT_TRUE(run_to_end(STORE + KEEP + typed_line("LAST") + "wait 200\n"));
  EXPECT_EQ(contents(sandbox_.path()), outside_before);
  EXPECT_EQ(read_bytes(outside_ / "`PIC"), picture(1));
  EXPECT_EQ(fs::file_size(store_folder() / "`LAST"), PICTURE_BYTES);
  // What the program wrote is in the store, as DOS names.
  for (auto it = fs::recursive_directory_iterator(store_folder());
       it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_symlink()) {
      it.disable_recursion_pending();
      continue;
    }
    const std::string name = it->path().filename().string();
    EXPECT_LE(name.size(), 12u) << name;
  }
}

// Random and mutated picture files, fetched and overlaid: a file shorter than a picture
// changes nothing, any other gives the canvas its first 29,968 bytes' pixels. Count from
// DAUBSTER_PICTURE_FILES (the soak runs 10,000).
TEST_F(StoreFixture, RandomAndMutatedPictureFilesAreFetchedAndOverlaid) {
  std::size_t count = 150;
  if (const char* n = std::getenv("DAUBSTER_PICTURE_FILES")) count = std::strtoul(n, nullptr, 10);
  std::mt19937 random(20240518);
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  const std::string base = picture(9);
  for (std::size_t i = 0; i < count; ++i) {
    std::string file;
    switch (i % 4) {
      case 0: {  // random bytes of a random size around a picture's
        file.resize(below(PICTURE_BYTES * 2));
        for (char& c : file) c = static_cast<char>(random());
        break;
      }
      case 1: {  // a picture with bytes flipped
        file = base;
        for (std::size_t k = below(200) + 1; k > 0; --k)
          file[below(file.size())] = static_cast<char>(random());
        break;
      }
      case 2:  // a picture cut short
        file = base.substr(0, below(PICTURE_BYTES + 1));
        break;
      default:  // a picture with more after it
        file = base + std::string(below(5000) + 1, static_cast<char>(random()));
        break;
    }
    SCOPED_TRACE("file " + std::to_string(i) + " of " + std::to_string(file.size()) + " bytes");
    restart();
    write_bytes(store_folder() / "`PIC", file);
    const bool overlay = below(2) == 1;
    run_from_start("drag 20 60 200 200\nwait 100\n");
    const std::vector<uint8_t> painted = canvas_pixels();
    restart();
    run_from_start("drag 20 60 200 200\nwait 100\n" + STORE + (overlay ? OVERLAY : FETCH) +
                   typed_line("PIC") + "wait 200\n");
    if (file.size() < PICTURE_BYTES) {
      EXPECT_EQ(canvas_pixels(), painted);
    } else if (!overlay) {
      EXPECT_TRUE(canvas_shows(file));
    } else {
      // Overlay leaves colour 0 open: the painting shows through there.
      std::size_t k = 0;
      for (int y = 42; y <= 249; ++y)
        for (int x = 0; x <= 287; ++x, ++k) {
          const uint8_t f = file_pixel(file, x, y);
          ASSERT_EQ(pixel(x, y), f == 0 ? painted[k] : f) << x << " " << y;
        }
    }
    EXPECT_TRUE(main_panel_shown());
  }
}

}  // namespace
}  // namespace reliability_test
