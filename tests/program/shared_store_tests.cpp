// Several copies of the real daubster, headless, on one store folder at once, as in a
// classroom share: each fetches pictures of its own and keeps them under names of its own,
// and afterwards every picture kept holds exactly the pixels of the one its copy fetched.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "program/child_process.h"
#include "program/store_fixture.h"

namespace {

namespace fs = std::filesystem;
using store_test::PICTURE_BYTES;
using store_test::read_bytes;
using store_test::typed_line;
using store_test::write_bytes;

constexpr int COPIES = 4;
constexpr int PICTURES = 40;

// A picture file whose pixels no other seed gives.
std::string random_picture(unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(PICTURE_BYTES, '\0');
  for (char& c : bytes) c = static_cast<char>(random());
  return bytes;
}

std::string name_of(char kind, int copy, int picture) {
  return std::string(1, kind) + static_cast<char>('A' + copy) + std::to_string(picture);
}

TEST(SharedStore, CopiesKeepingIntoOneStoreAtOnceEachKeepTheirOwnPictures) {
  if (test_support::daubster_bin().empty()) GTEST_FAIL() << "no daubster executable";
  test_support::TempFolder folder;
  const fs::path store = folder.path() / "store";
  fs::create_directory(store);
  std::vector<std::unique_ptr<test_support::Child>> copies;
  for (int c = 0; c < COPIES; ++c) {
    std::string script;
    for (int p = 1; p <= PICTURES; ++p) {
      write_bytes(store / ("`" + name_of('S', c, p)),
                  random_picture(static_cast<unsigned>(c * 1000 + p)));
      script += store_test::STORE + store_test::FETCH + typed_line(name_of('S', c, p));
      script += store_test::STORE + store_test::KEEP + typed_line(name_of('K', c, p));
    }
    const fs::path script_file = folder.path() / ("copy" + std::to_string(c) + ".txt");
    std::ofstream(script_file) << script;
    test_support::Child::Setup setup;
    setup.argv = {test_support::daubster_bin(), "--headless", "--script",
                  script_file.string(),         "--store",    store.string()};
    setup.env = {{"DISPLAY", ""}, {"HOME", folder.path().string()}};
    setup.cwd = folder.path();
    copies.push_back(std::make_unique<test_support::Child>(setup));
  }
  for (auto& copy : copies) {
    const auto status = copy->wait_for_exit(std::chrono::seconds(120));
    ASSERT_TRUE(status.has_value()) << "a copy did not finish";
    EXPECT_TRUE(status->exited && status->code == 0);
  }
  int whole = 0;
  for (int c = 0; c < COPIES; ++c)
    for (int p = 1; p <= PICTURES; ++p) {
      const std::string kept = read_bytes(store / ("`" + name_of('K', c, p)));
      const std::string fetched = random_picture(static_cast<unsigned>(c * 1000 + p));
      // The header is the program's own; the pixels are the picture's.
      const bool same =
          kept.size() == PICTURE_BYTES && kept.compare(16, std::string::npos, fetched, 16) == 0;
      EXPECT_TRUE(same) << name_of('K', c, p) << " does not hold its own picture";
      whole += same ? 1 : 0;
    }
  EXPECT_EQ(whole, COPIES * PICTURES);
  // Nothing else is left in the store: no temporary file of any Keep.
  std::size_t entries = 0;
  for (const auto& e : fs::directory_iterator(store)) {
    const std::string name = e.path().filename().string();
    EXPECT_EQ(name[0], '`') << name << " left in the store";
    ++entries;
  }
  EXPECT_EQ(entries, std::size_t{2} * COPIES * PICTURES);
}

}  // namespace
