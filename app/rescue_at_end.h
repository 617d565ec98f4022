// The end of every run with something painted: the canvas left on the screen is kept in the
// store's RESCUED catalogue (host/rescue), and the grown-ups are told where, or why it could
// not be. The window does this always, a headless run only with --rescue.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "host/notify/notifier.h"
#include "machine/machine.h"

namespace app {

struct RescueSettings {
  bool on = false;
  std::filesystem::path store;
  bool png_copies = true;
  std::optional<uint64_t> write_budget;  // from DAUBSTER_TEST_DISK, for the tests
};

// After the program has halted, with the machine still there.
void rescue_canvas(machine::Machine& machine, const RescueSettings& settings,
                   notify::Notifier& notifier);

// The write_budget of DAUBSTER_TEST_DISK's text, if it has one.
std::optional<uint64_t> test_write_budget(const std::string& test_disk);

}  // namespace app
