// The idle rule on a virtual clock: waits for the display skip whole idle passes up to the
// next script step, and a script gives the same pixels as when every pass is run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/panels.h"
#include "core/pointer.h"
#include "host/headless/headless_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "platform/firmware.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_state.h"
#include "program/script_steps.h"

namespace {

using machine::graphics_functions::READ_SCAN_POSITION;

// A host that cannot tell when its next input comes, so every pass is run.
class UnforeseeingHost : public headless::HeadlessHost {
 public:
  uint64_t next_input_us() override { return 0; }
};

struct Outcome {
  std::vector<uint8_t> video;
  uint64_t end_us = 0;
  uint64_t scan_reads = 0;
  uint64_t frames = 0;
};

Outcome run_script(headless::HeadlessHost& host, const std::string& script) {
  program::reset_program_state();
  machine::Machine machine(host);
  platform::bind_machine(machine);
  host.add_script(script);
  try {
    program::run_program();
  } catch (const machine::MachineHalt&) {
  }
  machine.set_halt_when_host_stops(false);
  if (core::pointer.pointer_drawn) core::draw_pointer();
  const auto video = machine.graphics().video();
  return Outcome{{video.begin(), video.end()},
                 host.now_us(),
                 machine.counts().firmware(machine::SUBSYSTEM_GRAPHICS, READ_SCAN_POSITION),
                 host.frames_presented()};
}

TEST(IdleRule, LongWaitsAreSkippedAndGiveTheSamePixelsAsRunningEveryPass) {
  // Strokes, a held airbrush (random and paced by time), a colour change and waits of every
  // length between them.
  const std::string script =
      drag(40, 200, 120, 180) + "wait 600000\n" + colour_2() + drag(60, 100, 200, 120) +
      "wait 5000\n" + press(core::PANEL_MAIN, MAIN_BRUSH) +
      press(core::PANEL_BRUSH, BRUSH_AIRBRUSH) + press(core::PANEL_BRUSH, BRUSH_VAST) +
      "wait 777\nmove 150 150\ndown left\nwait 300\n" +
      "up left\nwait 1000\nmove 90 80\ndown left\nwait 250\nup left\nwait 33\n" +
      drag(200, 60, 230, 220) + "wait 1234\n";
  headless::HeadlessHost skipping;
  const Outcome skipped = run_script(skipping, script);
  UnforeseeingHost every_pass;
  const Outcome full = run_script(every_pass, script);

  EXPECT_EQ(skipped.end_us, full.end_us);
  EXPECT_EQ(skipped.frames, full.frames) << "the same pictures reached the display";
  EXPECT_TRUE(skipped.video == full.video) << "the pixels differ";
  int painted = 0;
  for (int y = 42; y < 250; ++y)
    for (int x = 0; x < 288; ++x)
      painted +=
          skipped.video[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)] != 0;
  EXPECT_GT(painted, 200) << "the strokes and the spray painted";
  // Ten minutes of passes are some seventy thousand reads of the scan; skipped, the passes
  // with the spray's pointer remain (it blinks, drawn and erased on the display each pass).
  EXPECT_GT(full.scan_reads, 70'000u);
  EXPECT_LT(skipped.scan_reads, full.scan_reads / 10) << full.scan_reads;
}

TEST(IdleRule, ADayOfWaitingCostsAFewPassesAndTheProgramStillAnswers) {
  // Draw, the first tool, paints at the press after the day as at once.
  headless::HeadlessHost host;
  const Outcome day = run_script(host, "wait 86400000\n" + drag(100, 150, 140, 170));
  EXPECT_GT(day.end_us, 86'400'000'000u);
  EXPECT_LT(day.scan_reads, 5'000u);
  headless::HeadlessHost at_once_host;
  const Outcome at_once = run_script(at_once_host, drag(100, 150, 140, 170));
  int painted = 0;
  for (int y = 42; y < 250; ++y)
    for (int x = 0; x < 288; ++x)
      painted += day.video[static_cast<std::size_t>(y) * 320 + static_cast<std::size_t>(x)] != 0;
  EXPECT_GT(painted, 20);
  EXPECT_TRUE(day.video == at_once.video) << "the stroke after the day differs";
}

}  // namespace
