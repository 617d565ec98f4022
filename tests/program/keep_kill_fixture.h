// The real daubster, headless, run on a script that keeps a picture over an old one in a
// store folder of the test's own, to be killed on the way: the old picture, the child's start
// and what the store may hold afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "program/child_process.h"

namespace keep_kill {

inline constexpr std::size_t PICTURE_BYTES = 29968;

// A whole picture file that no keep of a painted or empty canvas writes: no byte is 0.
inline std::string old_picture() {
  std::string bytes(PICTURE_BYTES, '\0');
  for (std::size_t i = 16; i < bytes.size(); ++i) bytes[i] = static_cast<char>(0x12 + i % 200);
  return bytes;
}

class KeepKillTest : public ::testing::Test {
 protected:
  // keep_script: the steps that keep the picture as PIC over the old one.
  explicit KeepKillTest(std::string keep_script) : keep_script_(std::move(keep_script)) {}

  void SetUp() override {
    if (test_support::daubster_bin().empty()) GTEST_FAIL() << "no daubster executable";
    store_ = folder_.path() / "store";
    std::filesystem::create_directory(store_);
    std::ofstream(folder_.path() / "keep.txt") << keep_script_;
  }

  void put_old_picture() {
    std::ofstream(store_ / "`PIC", std::ios::binary | std::ios::trunc) << old_picture();
  }
  std::string kept_picture() const { return test_support::read_whole_file(store_ / "`PIC"); }

  // The child on the keep script; test_disk, when given, is its DAUBSTER_TEST_DISK.
  std::unique_ptr<test_support::Child> start(const std::string& test_disk = "") {
    test_support::Child::Setup setup;
    setup.argv = {test_support::daubster_bin(),           "--headless", "--script",
                  (folder_.path() / "keep.txt").string(), "--store",    store_.string()};
    setup.env = {{"DISPLAY", ""}, {"HOME", folder_.path().string()}};
    if (!test_disk.empty()) setup.env.push_back({"DAUBSTER_TEST_DISK", test_disk});
    setup.cwd = folder_.path();
    return std::make_unique<test_support::Child>(setup);
  }

  // The files Keep writes first (DOS names them: eight digits and the extension $$$).
  std::vector<std::filesystem::path> keep_files() const {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(store_))
      if (e.path().extension() == ".$$$") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
  }

  // Besides PIC, the store holds nothing that would be listed as a picture.
  void expect_nothing_else_listed() const {
    for (const auto& e : std::filesystem::directory_iterator(store_)) {
      const std::string name = e.path().filename().string();
      if (name != "`PIC") {
        EXPECT_NE(name[0], '`') << name << " would be listed as a picture";
      }
    }
  }

  test_support::TempFolder folder_;
  std::filesystem::path store_;

 private:
  std::string keep_script_;
};

}  // namespace keep_kill
