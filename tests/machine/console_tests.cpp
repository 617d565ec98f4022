// The console on its own: what is written is recorded in order, the bell rings once for each
// bell character that is written and never for one cut off, and a string ends at its '$' or
// with its region.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_host.h"
#include "machine/console.h"

namespace {

using machine::Console;
using machine_test::FakeHost;

std::vector<std::byte> bytes(const std::string& text) {
  std::vector<std::byte> out;
  for (const char c : text) out.push_back(static_cast<std::byte>(c));
  return out;
}

std::vector<uint8_t> recorded(const std::string& text) {
  return {text.begin(), text.end()};
}

TEST(ConsoleTest, RecordsEachCharacterAndRingsTheBellForEachBell) {
  FakeHost host;
  Console console(host);
  for (const char c : std::string("a\a\r\n\a$")) console.write(static_cast<uint8_t>(c));
  EXPECT_EQ(console.output(), recorded("a\a\r\n\a$"));
  EXPECT_EQ(host.bells, 2);
}

TEST(ConsoleTest, AStringEndsAtItsDollarOrWithItsRegion) {
  struct Case {
    std::string region;
    std::string written;
    int bells;
  };
  const Case cases[] = {
      {"hi$there\a", "hi", 0},  // the bell past the '$' is not written
      {"\a\a$", "\a\a", 2},
      {"$\a", "", 0},
      {"no end\a", "no end\a", 1},  // no '$': the whole region
      {"", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    FakeHost host;
    Console console(host);
    console.write_string(bytes(c.region));
    EXPECT_EQ(console.output(), recorded(c.written));
    EXPECT_EQ(host.bells, c.bells);
  }
}

TEST(ConsoleTest, HandleBytesAreWrittenAsTheyAreUpToTheRegionsEnd) {
  FakeHost host;
  Console console(host);
  const std::vector<std::byte> region = bytes("a$\ab");
  EXPECT_EQ(console.write_bytes(region, 3), 3u);  // '$' is only a byte here
  EXPECT_EQ(console.write_bytes(region, 500), 4u);
  EXPECT_EQ(console.write_bytes(region, 0), 0u);
  EXPECT_EQ(console.output(), recorded("a$\aa$\ab"));
  EXPECT_EQ(host.bells, 2);
}

}  // namespace
