// The printer port on its own: bytes reach the sink as sent, the port's pace asks for a sleep
// only once the printer is a whole sleep's worth behind, the deadline carries from one sleep
// to the next, and the mark of a byte sent is taken by one console read.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "fake_host.h"
#include "machine/printer_port.h"

namespace {

using machine::PRINTER_BYTE_US;
using machine::PRINTER_SLEEP_US;
using machine::PrinterPort;
using machine_test::FakeHost;

constexpr uint64_t BYTES_A_SLEEP = PRINTER_SLEEP_US / PRINTER_BYTE_US;

TEST(PrinterPortTest, BytesGoToTheSinkAndTheStatusIsTheSinks) {
  FakeHost host;
  PrinterPort port(host);
  EXPECT_TRUE(port.ready());
  host.printer_sink.ready_ = false;
  EXPECT_FALSE(port.ready());
  for (const int b : {0x1B, 0x40, 0x00, 0xFF}) port.send(static_cast<uint8_t>(b));
  EXPECT_EQ(host.printer_sink.bytes, (std::vector<uint8_t>{0x1B, 0x40, 0x00, 0xFF}));
}

TEST(PrinterPortTest, ASleepIsAskedForOnlyOnceAWholeSleepIsOwed) {
  FakeHost host;
  host.now = 5'000;
  PrinterPort port(host);
  for (uint64_t i = 1; i < BYTES_A_SLEEP; ++i) ASSERT_EQ(port.send('x'), std::nullopt) << i;
  EXPECT_EQ(port.send('x'), 5'000 + PRINTER_SLEEP_US);
}

TEST(PrinterPortTest, TheDeadlineCarriesOverSoSleepsDoNotDrift) {
  FakeHost host;
  PrinterPort port(host);
  std::vector<uint64_t> sleeps;
  // Each sleep is taken as asked, but the clock has moved on only halfway by the next byte.
  for (uint64_t i = 0; i < 3 * BYTES_A_SLEEP; ++i) {
    if (const auto until = port.send('x')) {
      sleeps.push_back(*until);
      host.now = *until - PRINTER_SLEEP_US / 2;
    }
  }
  // The first after a whole sleep owed; then every half sleep's worth of bytes, as the printer
  // is still half a sleep behind each time.
  ASSERT_GE(sleeps.size(), 3u);
  EXPECT_EQ(sleeps[0], PRINTER_SLEEP_US);
  for (std::size_t i = 1; i < sleeps.size(); ++i)
    EXPECT_EQ(sleeps[i] - sleeps[i - 1], PRINTER_SLEEP_US / 2) << i;
}

TEST(PrinterPortTest, APrinterLeftIdleStartsAgainFromNow) {
  FakeHost host;
  PrinterPort port(host);
  for (uint64_t i = 1; i < BYTES_A_SLEEP; ++i) port.send('x');
  host.now = 1'000'000;  // long after the printer caught up
  for (uint64_t i = 1; i < BYTES_A_SLEEP; ++i) ASSERT_EQ(port.send('x'), std::nullopt) << i;
  EXPECT_EQ(port.send('x'), 1'000'000 + PRINTER_SLEEP_US);
}

TEST(PrinterPortTest, OneConsoleReadTakesTheMarkOfBytesSent) {
  FakeHost host;
  PrinterPort port(host);
  EXPECT_FALSE(port.take_printing());
  port.send('a');
  port.send('b');
  EXPECT_TRUE(port.take_printing());
  EXPECT_FALSE(port.take_printing());
  port.send('c');
  EXPECT_TRUE(port.take_printing());
}

}  // namespace
