// The real daubster, headless, on a store folder that others write into: a leftover or planted
// KEEPING.$$$ of every kind, and a racer that swaps links out of the store and FIFOs in while
// the program keeps and fetches. Nothing outside the store is opened, read or written, Keep
// still keeps, and nothing hangs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "program/child_process.h"
#include "program/store_fixture.h"

namespace reliability_test {
namespace {

namespace fs = std::filesystem;
using namespace store_test;

// A short fingerprint of bytes, so a failure shows which entry changed, not the bytes.
std::string fingerprint(const std::string& bytes) {
  uint64_t hash = 1469598103934665603u;
  for (const char c : bytes) hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211u;
  return std::to_string(bytes.size()) + " bytes #" + std::to_string(hash);
}

// Everything under a folder: regular files by their bytes' fingerprint, links by their
// targets, other entries by their kind.
std::vector<std::string> contents(const fs::path& folder) {
  std::vector<std::string> out;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    const fs::path& p = it->path();
    std::string entry = p.lexically_relative(folder).string() + " ";
    if (it->is_symlink()) {
      entry += "-> " + fs::read_symlink(p).string();
    } else if (it->is_regular_file()) {
      entry += fingerprint(read_bytes(p));
    } else {
      entry += std::to_string(static_cast<int>(it->symlink_status().type()));
    }
    out.push_back(std::move(entry));
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Watches folders for any event at all: an open, a read, a write, a change of metadata.
class Watch {
 public:
  explicit Watch(const std::vector<fs::path>& folders)
      : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
    for (const fs::path& f : folders) inotify_add_watch(fd_, f.c_str(), IN_ALL_EVENTS);
  }
  ~Watch() { close(fd_); }
  bool watching() const { return fd_ >= 0; }
  // The names of the entries something touched since the watch began.
  std::vector<std::string> touched() {
    std::vector<std::string> names;
    alignas(inotify_event) char buffer[8192];
    for (;;) {
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0) break;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        names.push_back((e->len > 0 ? std::string(e->name) : std::string("(folder)")) + " mask " +
                        std::to_string(e->mask));
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
    return names;
  }

 private:
  int fd_;
};

class HostileStore : public ::testing::Test {
 protected:
  void SetUp() override {
    if (test_support::daubster_bin().empty()) GTEST_FAIL() << "no daubster executable";
    store_ = folder_.path() / "store";
    outside_ = folder_.path() / "outside";
    fs::create_directories(store_);
    fs::create_directories(outside_ / "DEEP");
    write_bytes(outside_ / "`SECRET", picture(7));
    write_bytes(outside_ / "VICTIM", "not the program's");
    write_bytes(outside_ / "DEEP" / "`INNER", picture(8));
    ASSERT_EQ(mkfifo((outside_ / "PIPE").c_str(), 0666), 0);
  }

  std::unique_ptr<test_support::Child> start(const std::string& script) {
    const fs::path file = folder_.path() / "script.txt";
    std::ofstream(file) << script;
    test_support::Child::Setup setup;
    setup.argv = {test_support::daubster_bin(),
                  "--headless",
                  "--script",
                  file.string(),
                  "--store",
                  store_.string()};
    setup.env = {{"DISPLAY", ""}, {"HOME", folder_.path().string()}};
    setup.cwd = folder_.path();
    return std::make_unique<test_support::Child>(setup);
  }

  test_support::TempFolder folder_;
  fs::path store_, outside_;
};

struct Planted {
  const char* name;
  std::function<void(const fs::path& store, const fs::path& outside)> plant;
};

void PrintTo(const Planted& p, std::ostream* os) {
  *os << p.name;
}

const Planted PLANTED[] = {
    {"LinkToAPicture",
     [](const fs::path& s, const fs::path&) {
       fs::create_symlink(s / "`OTHER", s / "KEEPING.$$$");
     }},
    {"HardLinkOut",
     [](const fs::path& s, const fs::path& o) {
       fs::create_hard_link(o / "VICTIM", s / "KEEPING.$$$");
     }},
    {"LinkOut", [](const fs::path& s,
                   const fs::path& o) { fs::create_symlink(o / "VICTIM", s / "KEEPING.$$$"); }},
    {"FolderWithAFile",
     [](const fs::path& s, const fs::path&) {
       fs::create_directory(s / "KEEPING.$$$");
       write_bytes(s / "KEEPING.$$$" / "INNER", "the folder's own");
     }},
    {"ReadOnlyFile",
     [](const fs::path& s, const fs::path&) {
       write_bytes(s / "KEEPING.$$$", "left over");
       chmod((s / "KEEPING.$$$").c_str(), 0444);
     }},
    {"Fifo", [](const fs::path& s, const fs::path&) { mkfifo((s / "KEEPING.$$$").c_str(), 0666); }},
};

class PlantedKeepFile : public HostileStore, public ::testing::WithParamInterface<Planted> {};

// Whatever is called KEEPING.$$$, Keep keeps the new picture as a file of its own and leaves
// everything else as it was.
TEST_P(PlantedKeepFile, KeepKeepsAndNothingElseChanges) {
  write_bytes(store_ / "`OTHER", picture(2));
  GetParam().plant(store_, outside_);
  const auto store_before = contents(store_);
  const auto outside_before = contents(outside_);
  auto child = start("drag 20 60 200 200\n" + STORE + KEEP + typed_line("PIC") + "wait 300\n");
  const auto status = child->wait_for_exit(std::chrono::seconds(30));
  ASSERT_TRUE(status.has_value()) << "it hung";
  EXPECT_TRUE(status->exited && status->code == 0);
  const fs::path kept = store_ / "`PIC";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(kept)));
  EXPECT_EQ(fs::file_size(kept), PICTURE_BYTES);
  EXPECT_NE(fingerprint(read_bytes(kept)), fingerprint(picture(2)));
  auto store_after = contents(store_);
  std::erase_if(store_after, [](const std::string& e) { return e.rfind("`PIC ", 0) == 0; });
  EXPECT_EQ(store_after, store_before);
  EXPECT_EQ(contents(outside_), outside_before);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlantedKeepFile, ::testing::ValuesIn(PLANTED), CaseName{});

// While the program fetches one picture and keeps others, a racer swaps the fetched picture
// for links out of the store (to a picture, to a FIFO) and for a FIFO, puts links out in place
// of every temporary file it sees, and makes and removes a link called KEEPING.$$$. Bounded
// by the run: the program ends by itself, and nothing outside the store is touched.
TEST_F(HostileStore, ARacerSwappingLinksAndFifosInReachesNothingOutside) {
  const std::string source = picture(3);
  write_bytes(store_ / "`SRC", source);
  std::string script;
  for (int i = 0; i < 60; ++i) {
    script += STORE + FETCH + typed_line("SRC") + ANY_KEY;
    script += STORE + KEEP + typed_line("OUT" + std::to_string(i)) + ANY_KEY;
  }
  const auto outside_before = contents(outside_);
  Watch watch({outside_, outside_ / "DEEP"});
  ASSERT_TRUE(watch.watching());

  std::atomic<bool> stop{false};
  std::atomic<int> swaps{0};
  std::thread racer([&] {
    std::mt19937 random(5);
    const fs::path spare = store_ / "racer-spare-entry";
    const auto swap_in = [&](const std::function<void()>& make, const fs::path& over) {
      std::error_code ignored;
      fs::remove(spare, ignored);
      make();
      fs::rename(spare, over, ignored);
      ++swaps;
    };
    while (!stop) {
      std::error_code ignored;
      switch (random() % 6) {
        case 0:
          swap_in([&] { fs::create_symlink(outside_ / "`SECRET", spare, ignored); },
                  store_ / "`SRC");
          break;
        case 1:
          swap_in([&] { fs::create_symlink(outside_ / "PIPE", spare, ignored); }, store_ / "`SRC");
          break;
        case 2:
          swap_in([&] { mkfifo(spare.c_str(), 0666); }, store_ / "`SRC");
          break;
        case 3:
          swap_in([&] { write_bytes(spare, source); }, store_ / "`SRC");
          break;
        case 4:
          fs::create_symlink(outside_ / "VICTIM", store_ / "KEEPING.$$$", ignored);
          std::this_thread::yield();
          fs::remove(store_ / "KEEPING.$$$", ignored);
          break;
        default:
          for (fs::directory_iterator it(store_, ignored), end; !ignored && it != end;
               it.increment(ignored)) {
            const std::string name = it->path().filename().string();
            if (name.size() > 4 && name.substr(name.size() - 4) == ".$$$" && name != "KEEPING.$$$")
              swap_in([&] { fs::create_symlink(outside_ / "VICTIM", spare, ignored); }, it->path());
          }
          break;
      }
    }
  });
  auto child = start(script);
  const auto status = child->wait_for_exit(std::chrono::seconds(60));
  stop = true;
  racer.join();
  ASSERT_TRUE(status.has_value()) << "it hung";
  EXPECT_TRUE(status->exited && status->code == 0);
  EXPECT_GT(swaps.load(), 100);
  EXPECT_EQ(watch.touched(), std::vector<std::string>{}) << "something outside was touched";
  EXPECT_EQ(contents(outside_), outside_before);
  // What the program kept is in the store, as regular files of whole pictures.
  for (const auto& e : fs::directory_iterator(store_)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("`OUT", 0) == 0 && !e.is_symlink() && e.is_regular_file()) {
      EXPECT_EQ(fs::file_size(e.path()), PICTURE_BYTES) << name;
    }
  }
}

}  // namespace
}  // namespace reliability_test
