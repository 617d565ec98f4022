// A click the program did not look at: one that comes and goes between two polls of the main
// loop still paints, but one made while the program reads keys only (a name typed on the
// Store's entry line, a print running) is let go and never acts afterwards.
#include <fstream>
#include <string>

#include "common/canvas_geometry.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "host/printer/printer.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program_fixture.h"
#include "recording_host.h"
#include "script_steps.h"
#include "store_fixture.h"

namespace {

using namespace store_test;

const std::string PRINT = press(core::PANEL_STORE, STORE_PRINT);
const std::string START_PRINT = press(core::PANEL_PRINT, PRINT_START);
const std::string CANVAS_CLICK = "click 150 150\n";
// Store by its key: a Store pressed with the mouse is followed, when its panel closes, by a wait
// for the button's release, which would take a stale press for that button still held.
const std::string STORE_BY_KEY = "type s\n";

class PointerLatchTest : public StoreFixture {};

TEST_F(PointerLatchTest, AClickWhileANameIsTypedLeavesTheCanvasAsItWas) {
  const std::string kept = picture(1);
  struct Case {
    const char* name;
    std::string button;
    bool shows_kept;  // the canvas ends with the kept picture on it, else blank
  };
  const Case cases[] = {
      {"Keep", KEEP, false},
      {"Fetch", FETCH, true},
      {"Overlay", OVERLAY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    restart();
    if (c.shows_kept) write_bytes(store_folder() / "`PIC", kept);
    run_from_start(STORE_BY_KEY + c.button + "type PI\n" + CANVAS_CLICK + "type C\\r\nwait 300\n");
    if (c.shows_kept) {
      EXPECT_TRUE(canvas_shows(kept)) << "the click acted on the picture";
    } else {
      EXPECT_TRUE(painted().empty()) << "the click painted " << painted().size() << " pixels";
      EXPECT_EQ(read_bytes(store_folder() / "`PIC").size(), PICTURE_BYTES);
    }
    EXPECT_TRUE(main_panel_shown());
  }
}

TEST_F(PointerLatchTest, AClickWhileAPrintRunsLeavesTheCanvasAsItWas) {
  run_from_start(STORE_BY_KEY + PRINT + START_PRINT + CANVAS_CLICK + "wait 20000\n");
  const std::vector<uint8_t>& sent = host().host_printer().bytes();
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back(), 0x0C) << "the print did not end within the wait";
  EXPECT_TRUE(painted().empty()) << "the click painted " << painted().size() << " pixels";
}

// A host whose button goes down and comes up again inside one pump, as a quick tap on a
// touchpad does between two of the window's looks at its events.
class QuickClickHost : public RecordingHost {
 public:
  // The next pump after `after_us` of machine time brings a click at (x, y).
  void click_at(uint64_t after_us, int16_t x, int16_t y) {
    click_due_us_ = after_us;
    x_ = x;
    y_ = y;
  }
  bool pump(machine::HostInput& input) override {
    const bool go_on = RecordingHost::pump(input);
    if (click_due_us_ != 0 && now_us() >= click_due_us_) {
      click_due_us_ = 0;
      input.pointer_x = x_;
      input.pointer_y = y_;
      input.buttons = 0;
      input.pressed = machine::BUTTON_LEFT;
      input.pressed_x = x_;
      input.pressed_y = y_;
    }
    return go_on;
  }

 private:
  uint64_t click_due_us_ = 0;
  int16_t x_ = 0, y_ = 0;
};

TEST(QuickClickTest, AClickBetweenTwoPollsOfTheMainLoopStillPaints) {
  program::reset_program_state();
  QuickClickHost host;
  machine::Machine machine(host);
  platform::bind_machine(machine);
  host.add_script("wait 1000\n");
  // At several moments of the loop's pass, so the click falls in each of its reads in turn.
  for (uint64_t offset_us = 0; offset_us < 6'000; offset_us += 700) {
    SCOPED_TRACE(offset_us);
    host.click_at(host.now_us() + 200'000 + offset_us, 150, 150);
    host.add_script("wait 400\n");
    try {
      program::show_start_screen();
      for (;;) program::main_loop_pass();
    } catch (const machine::MachineHalt&) {
    }
    machine.set_halt_when_host_stops(false);
    if (core::pointer.pointer_drawn) core::draw_pointer();
    EXPECT_NE(machine.graphics().pixel(150, 150), 0) << "the quick click was lost";
    platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                       common::CANVAS_TOP, 0);
    machine.set_halt_when_host_stops(true);
  }
}

}  // namespace
