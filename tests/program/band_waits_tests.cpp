// Rubber bands, the Rubber's flash and box outlines wait for the display before each drawing,
// so what is drawn and drawn again in exclusive-or is on screen for whole frames; the frames
// shown during a drag carry the band in its own exclusive-or colour. A wait is a run of scan
// reads, however many reads it takes. The button is up, so each tool makes one pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "core/input.h"
#include "core/pointer.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/line_rubber.h"
#include "paint/polys.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/program_state.h"
#include "program/recording_host.h"
#include "program/script_steps.h"

namespace {

struct BandCase {
  const char* name;
  void (*press)();
  uint64_t waits;
};
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class BandWaits : public ProgramTest, public ::testing::WithParamInterface<BandCase> {
 protected:
  uint64_t waits() {
    return machine().counts().firmware_runs(machine::SUBSYSTEM_GRAPHICS,
                                            machine::graphics_functions::READ_SCAN_POSITION);
  }
};

TEST_P(BandWaits, OneWaitBeforeEachTransientDrawing) {
  start_program();
  uint64_t seen = 0;
  call([&] {
    platform::clip_on();
    machine().counts().clear();
    GetParam().press();
    seen = waits();
    platform::clip_off();
  });
  EXPECT_EQ(seen, GetParam().waits);
}

void oblong(uint8_t filled) {
  paint::polys.poly_shape = paint::POLY_OBLONG;
  paint::polys.poly_filled = filled;
  paint::polys_press();
}
void circle(uint8_t filled) {
  paint::polys.poly_shape = paint::POLY_CIRCLE;
  paint::polys.poly_filled = filled;
  paint::polys_press();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, BandWaits,
    ::testing::Values(
        // Shown and removed: two waits; the fixed segment or the rub itself waits for nothing.
        BandCase{"line", paint::line_press, 2}, BandCase{"rubber", paint::rubber_press, 2},
        BandCase{"circle", [] { circle(0); }, 2}, BandCase{"filled_circle", [] { circle(1); }, 2},
        // Every box outline waits, the finished one too; a filled box does not.
        BandCase{"oblong", [] { oblong(0); }, 3}, BandCase{"filled_oblong", [] { oblong(1); }, 2}),
    CaseName());

// What the display showed while a tool ran on the blank canvas: a press and a drag held still
// at its end, the tool called as the canvas press calls it, every frame shown meanwhile kept.
struct ColourCase {
  const char* name;
  void (*press)();
  const char* drag;  // script steps from the press at (100, 150) to the release
};
void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << c.name;
}

class BandColours : public ::testing::TestWithParam<ColourCase> {
 protected:
  // The frames shown from the press until the tool returned.
  std::vector<std::vector<uint8_t>> frames_of_press(const ColourCase& c) {
    host_.add_script(std::string("move 100 150\ndown left\nwait 60\n") + c.drag +
                     "up left\nwait 60000\n");
    std::size_t first = 0;
    try {
      program::start_up();
      do core::poll_input();
      while (core::input.press_button == 0);
      first = host_.frames.size();
      platform::clip_on();
      c.press();
      platform::clip_off();
    } catch (const machine::MachineHalt&) {
      ADD_FAILURE() << "the drag never ended";
    }
    return {host_.frames.begin() + static_cast<std::ptrdiff_t>(first), host_.frames.end()};
  }

  // The canvas pixels of one index in a frame, or on the screen as the tool left it.
  static std::set<Pixel> canvas_pixels(const std::vector<uint8_t>& frame, uint8_t index) {
    std::set<Pixel> out;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x)
        if (RecordingHost::frame_pixel(frame, x, y) == index) out.insert({x, y});
    return out;
  }
  std::set<Pixel> screen_pixels(uint8_t index) const {
    std::set<Pixel> out;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x)
        if (machine_->graphics().pixel(x, y) == index) out.insert({x, y});
    return out;
  }

  RecordedMachine recorded_;
  RecordingHost& host_ = recorded_.host;
  std::unique_ptr<machine::Machine>& machine_ = recorded_.machine;
};

TEST_P(BandColours, FramesShowTheLastBandInExclusiveOrFourteenWhereTheShapeIsFixed) {
  const std::vector<std::vector<uint8_t>> frames = frames_of_press(GetParam());
  ASSERT_FALSE(frames.empty());
  const std::set<Pixel> fixed = screen_pixels(1);  // the shape in the palette selection
  ASSERT_FALSE(fixed.empty());

  // Held still, the band lies where the shape is then fixed, and on the blank canvas it shows
  // as 0 exclusive-or 14; no frame shows any other colour on the canvas.
  bool band_seen = false;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    band_seen = band_seen || canvas_pixels(frames[i], 14) == fixed;
    const std::size_t others = 288u * 208u - canvas_pixels(frames[i], 0).size() -
                               canvas_pixels(frames[i], 1).size() -
                               canvas_pixels(frames[i], 14).size();
    EXPECT_EQ(others, 0u) << "frame " << i << " shows other colours";
  }
  EXPECT_TRUE(band_seen) << "no frame of " << frames.size()
                         << " shows the band in colour 14 where the shape was fixed";
}

void oblong_band() {
  oblong(0);
}
void circle_band() {
  circle(0);
}

INSTANTIATE_TEST_SUITE_P(
    Tools, BandColours,
    ::testing::Values(ColourCase{"line", paint::line_press, "move 150 180\nwait 200\n"},
                      ColourCase{"oblong", oblong_band, "move 160 190\nwait 200\n"},
                      ColourCase{"circle", circle_band, "move 130 170\nwait 200\n"}),
    CaseName());

// The Rubber's flash lasts from one wait for the display to the next: it is looked for in the
// screen as it stands at each scan read, and in the frames the display showed.
TEST_F(BandColours, RubberFlashesItsSquareInExclusiveOrSevenBeforeRubbingIt) {
  host_.add_script("move 100 150\ndown left\nwait 200\nup left\nwait 60000\n");
  std::size_t first = 0;
  std::size_t first_frame = 0;
  try {
    program::start_up();
    platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                       common::CANVAS_TOP, 1);  // so what is rubbed shows
    do core::poll_input();
    while (core::input.press_button == 0);
    host_.watch(machine_->graphics());
    first = host_.samples.size();
    first_frame = host_.frames.size();
    platform::clip_on();
    paint::rubber_press();
    platform::clip_off();
  } catch (const machine::MachineHalt&) {
    FAIL() << "the rub never ended";
  }
  const std::set<Pixel> square = screen_pixels(0);
  ASSERT_EQ(square.size(), 81u);
  ASSERT_EQ(*square.begin(), (Pixel{96, 146}));
  ASSERT_EQ(*square.rbegin(), (Pixel{104, 154}));

  // The first flash inverts colour 1 (to 6), each later one the rubbed square (to 7); the
  // square shows nothing else but its colours before and after rubbing, and the canvas around
  // it stays colour 1 throughout.
  bool first_flash = false;
  bool later_flash = false;
  for (std::size_t i = first; i < host_.samples.size(); ++i) {
    const std::vector<uint8_t>& s = host_.samples[i];
    std::set<Pixel> sixes, sevens;
    int others = 0;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x) {
        const uint8_t here = RecordingHost::sample_pixel(s, x, y);
        if (here == 6) sixes.insert({x, y});
        if (here == 7) sevens.insert({x, y});
        const bool in_square = square.count({x, y}) != 0;
        if (in_square ? here > 1 && here != 6 && here != 7 : here != 1) ++others;
      }
    EXPECT_EQ(others, 0) << "sample " << i;
    first_flash = first_flash || sixes == square;
    later_flash = later_flash || sevens == square;
  }
  EXPECT_TRUE(first_flash) << "the first flash over colour 1 was never on the screen";
  EXPECT_TRUE(later_flash) << "no flash over the rubbed square was on the screen";

  // Held still, the flash reaches the display too, not only video memory. (The first pass's
  // flash may fall between two refreshes, as it could on the original display.)
  bool shown = false;
  for (std::size_t i = first_frame; i < host_.frames.size(); ++i)
    shown = shown || canvas_pixels(host_.frames[i], 7) == square;
  EXPECT_TRUE(shown) << "no frame showed a flash over the rubbed square";
}

}  // namespace
