// The pointer shapes: what each tool shows, and that drawing one twice leaves no trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "colour/zoom.h"
#include "common/canvas_geometry.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/pointer.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/area.h"
#include "paint/brush.h"
#include "platform/pens.h"
#include "program_fixture.h"
#include "script_steps.h"
#include "typing/fonts.h"
#include "typing/typing.h"

namespace {

// Checks the pointer by its pixels, its waits and its glyph bytes. The drawing tests run a body
// inside the started program, which sets the tool, brush, panel flags and coordinates in shared
// program state and then calls core::draw_pointer. That call toggles: the first draws a shape and
// records its place, the second erases it there. One suite compares the screen before, between and
// after both calls for a table of cases, the spray test draws once on a blank canvas, and the wait
// test counts scan reads.
enum class Place { Canvas, Panel, Palette };

// Corners are inclusive and y grows upwards. The crosses' {98, 148, 102, 152} is 5 by 5 pixels,
// and their count of 8 is what two five-pixel lines leave when the shared centre is flipped twice:
// 5 + 5 - 2.
struct Box {
  int x0, y0, x1, y1;
  friend bool operator==(const Box&, const Box&) = default;
};

// The table fills the members by position, so a new one belongs at the end with a default, or
// values land in the wrong members.
struct Case {
  const char* name;
  uint8_t tool;
  Place place;
  int16_t x, y;
  // Negative means the count is not checked beyond being above 0, as for the round brushes.
  int changed;             // pixels the shape covers
  std::optional<Box> box;  // where they lie
  uint8_t shape = paint::SHAPE_ROUND;
  uint8_t size = paint::SIZE_MEDIUM;
  bool restricted = false;
  bool zoom_view = false;
  bool area_marked = false;
  bool typing = false;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The set bits of the arrow's nine rows, which PointerGlyphs lists: 1 + 2 + 3 + 4 + 5 + 3 + 2 + 1
// + 1. The widest row, 0xF8, has five bits, so an arrow at x 100 covers 100 to 104; its rows hang
// below the point, 149 down to 141 for y 150.
constexpr int ARROW_PIXELS = 22;

// Point (100, 150) on the canvas unless a case says otherwise.
const std::array CASES{
    Case{"draw cross", core::TOOL_DRAW, Place::Canvas, 100, 150, 8, Box{98, 148, 102, 152}},
    Case{"line cross", core::TOOL_LINE, Place::Canvas, 100, 150, 8, Box{98, 148, 102, 152}},
    Case{"polys cross", core::TOOL_POLYS, Place::Canvas, 100, 150, 8, Box{98, 148, 102, 152}},
    Case{"tiny block", core::TOOL_BRUSH, Place::Canvas, 100, 150, 4, Box{100, 150, 101, 151},
         paint::SHAPE_BLOCK, paint::SIZE_TINY},
    Case{"vast block", core::TOOL_BRUSH, Place::Canvas, 100, 150, 400, Box{91, 141, 110, 160},
         paint::SHAPE_BLOCK, paint::SIZE_VAST},
    Case{"medium round", core::TOOL_BRUSH, Place::Canvas, 100, 150, -1, Box{98, 148, 102, 152},
         paint::SHAPE_ROUND, paint::SIZE_MEDIUM},
    Case{"vast round", core::TOOL_BRUSH, Place::Canvas, 100, 150, -1, Box{90, 140, 110, 160},
         paint::SHAPE_ROUND, paint::SIZE_VAST},
    // k = h / 2 + 1 = 2: the ten dots spread over twice the step tables.
    Case{"medium airbrush", core::TOOL_BRUSH, Place::Canvas, 100, 150, 10, Box{96, 144, 104, 156},
         paint::SHAPE_AIRBRUSH, paint::SIZE_MEDIUM},
    Case{"vast airbrush", core::TOOL_BRUSH, Place::Canvas, 100, 150, 10, Box{88, 132, 112, 168},
         paint::SHAPE_AIRBRUSH, paint::SIZE_VAST},
    // Five lines from the point; the point itself is drawn five times and so shows.
    Case{"medium stipple", core::TOOL_BRUSH, Place::Canvas, 100, 150, 17, Box{96, 146, 104, 154},
         paint::SHAPE_STIPPLE, paint::SIZE_MEDIUM},
    Case{"rubber", core::TOOL_RUBBER, Place::Canvas, 100, 150, 81, Box{96, 146, 104, 154}},
    Case{"fill drip", core::TOOL_FILL, Place::Canvas, 100, 150, 18, Box{99, 149, 101, 157}},
    Case{"zoom cross", core::TOOL_ZOOM, Place::Canvas, 100, 150, 8, Box{98, 148, 102, 152}},
    Case{"zoom arrow in the view", core::TOOL_ZOOM, Place::Canvas, 100, 150, ARROW_PIXELS,
         Box{100, 141, 104, 149}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, false, true},
    Case{"zoom cross beyond the view", core::TOOL_ZOOM, Place::Canvas, 200, 150, 8,
         Box{198, 148, 202, 152}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, false, true},
    Case{"area cross", core::TOOL_AREA, Place::Canvas, 100, 150, 8, Box{98, 148, 102, 152}},
    Case{"area arrow on the marked edge", core::TOOL_AREA, Place::Canvas, 80, 150, ARROW_PIXELS,
         Box{80, 141, 84, 149}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, false, false, true},
    Case{"area cross outside the mark", core::TOOL_AREA, Place::Canvas, 79, 150, 8,
         Box{77, 148, 81, 152}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, false, false, true},
    Case{"typing bar", core::TOOL_TYPING, Place::Canvas, 100, 150, 13, Box{102, 150, 104, 158}},
    // Typing in progress adds the 13-pixel caret at (200, 60).
    Case{"typing arrow over the text", core::TOOL_TYPING, Place::Canvas, 120, 152,
         ARROW_PIXELS + 13, std::nullopt, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, false, false,
         false, true},
    Case{"typing caret alone at its start", core::TOOL_TYPING, Place::Canvas, 101, 151, 13,
         Box{200, 60, 200, 72}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, false, false, false, true},
    Case{"canvas right edge", core::TOOL_DRAW, Place::Canvas, 287, 249, -1,
         Box{285, 247, 289, 249}},
    Case{"panel arrow", core::TOOL_BRUSH, Place::Panel, 100, 30, ARROW_PIXELS,
         Box{100, 21, 104, 29}},
    // The arrow's tip stops at x 317, however far right the pointer goes.
    Case{"panel right edge", core::TOOL_DRAW, Place::Panel, 319, 20, 17, Box{317, 13, 319, 19}},
    Case{"panel bottom edge", core::TOOL_DRAW, Place::Panel, 100, 0, 15, Box{100, 0, 104, 4}},
    Case{"palette arrow", core::TOOL_FILL, Place::Palette, 300, 220, ARROW_PIXELS,
         Box{300, 211, 304, 219}},
    Case{"palette right edge", core::TOOL_DRAW, Place::Palette, 318, 100, 17,
         Box{317, 93, 319, 99}},
    Case{"beetle over the blanked rows", core::TOOL_TYPING, Place::Palette, 300, 220, 38,
         Box{296, 216, 303, 224}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, true},
    Case{"arrow over the base colours while restricted", core::TOOL_TYPING, Place::Palette, 300,
         100, ARROW_PIXELS, Box{300, 91, 304, 99}, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, true},
};

class PointerTest : public ProgramTest, public testing::WithParamInterface<Case> {
 protected:
  // Copies the picture into a vector of its own, so a snapshot keeps its values while drawing goes
  // on.
  std::vector<uint8_t> screen() const {
    const auto video = machine_->graphics().video();
    return {video.begin(), video.end()};
  }
};

// Where the pointer differs from the screen it was drawn on, and how many pixels it covers.
std::pair<int, Box> difference(const std::vector<uint8_t>& before,
                               const std::vector<uint8_t>& after) {
  int changed = 0;
  // Starts inside out, so the first differing pixel sets all four corners. With no difference it
  // comes back like this beside a count of 0.
  Box box{1000, 1000, -1, -1};
  for (int y = 0; y < 250; ++y)
    for (int x = 0; x < 320; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * 320 + x;
      if (before[i] == after[i]) continue;
      ++changed;
      box = {std::min(box.x0, x), std::min(box.y0, y), std::max(box.x1, x), std::max(box.y1, y)};
    }
  return {changed, box};
}

TEST_P(PointerTest, DrawnOnceShowsTheShapeAndTwiceLeavesNoTrace) {
  const Case& c = GetParam();
  script("wait 60000\n");
  std::vector<uint8_t> before, shown, after;
  auto halt = run([&] {
    show_start_screen();
    // A busy picture under the pointer, so a shape drawn in a solid colour would show.
    platform::fill_box(common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                       common::CANVAS_TOP, 43);
    if (c.restricted) core::restrict_to_base_colours();

    core::tools.current_tool = c.tool;
    paint::brush.brush_shape = c.shape;
    paint::brush.brush_size = c.size;
    paint::set_brush_size();
    colour::zoom.canvas_view_on = c.zoom_view ? 1 : 0;
    colour::zoom.zoom_area = {60, 100, 80, 80};  // x 60..139, y 100..179
    paint::area.area_marked = c.area_marked ? 1 : 0;
    // Two corners here, where zoom_area has an origin and a size. The left edge counts as inside:
    // the case at x 80 expects the arrow, the one at x 79 the cross.
    paint::area.marked_rect = {.x0 = 80, .y0 = 120, .x1 = 160, .y1 = 200};
    // Puts text from (100, 150) to x 180 and the caret at (200, 60). A pointer at (120, 152) adds
    // the arrow, 22 + 13 pixels; at (101, 151), by the start of the text, only the caret's 13
    // pixels show, at x 200 and y 60 to 72.
    if (c.typing) {
      typing::typing_state.typing_in_progress = 1;
      typing::typing_state.typing_x = 100;
      typing::typing_state.typing_y = 150;
      typing::renderer.last_line_y = 150;
      typing::renderer.text_right = 180;
      typing::renderer.caret_x = 200;
      typing::renderer.caret_y = 60;
    }
    core::panels.over_canvas = c.place == Place::Canvas;
    core::panels.over_panel = c.place == Place::Panel;
    core::panels.over_palette = c.place == Place::Palette;
    core::input.pointer_x = c.x;
    core::input.pointer_y = c.y;
    // Held to the canvas, whose last column is 287 and lowest row 42: pointer (319, 20) gives
    // canvas point (287, 42).
    core::input.canvas_x = std::min<int16_t>(c.x, 287);
    core::input.canvas_y = std::max<int16_t>(c.y, 42);

    before = screen();
    core::draw_pointer();
    shown = screen();
    EXPECT_EQ(core::pointer.pointer_drawn, 1);
    // The marks: the canvas point, or off the canvas the pointer kept left of x 318 and
    // above y 4.
    const int mark_x = c.place == Place::Canvas ? core::input.canvas_x : std::min<int>(c.x, 317);
    // The arrow starts one row below its mark, so y 0 becomes 5 and rows 4 to 0 stay on the
    // screen: 1 + 2 + 3 + 4 + 5 = 15 pixels. Pointer x 319 becomes 317, which leaves the arrow's
    // three left columns, 17 pixels.
    const int mark_y = c.place == Place::Canvas ? core::input.canvas_y : std::max<int>(c.y, 5);
    EXPECT_EQ(core::pointer.pointer_mark_x, mark_x);
    EXPECT_EQ(core::pointer.pointer_mark_y, mark_y);
    // The erasing call must use the marks, whatever the input says by now.
    core::input.pointer_x = 10;
    core::input.pointer_y = 10;
    // Another point on the canvas, so a call that used the input would leave the first shape
    // standing and flip a second one here; the last snapshot would show both.
    core::input.canvas_x = 10;
    core::input.canvas_y = 50;
    core::draw_pointer();
    after = screen();
    EXPECT_EQ(core::pointer.pointer_drawn, 0);
  });
  // An assertion, because a body that was cut short may leave the vectors empty, and the
  // comparison below would index past their end.
  ASSERT_FALSE(halt.has_value());

  const auto [changed, box] = difference(before, shown);
  EXPECT_GT(changed, 0);
  // Every pointer pixel is the picture exclusive-or 14; on the canvas the Rubber's square
  // uses 7 and the Fill drip 10.
  const bool canvas = c.place == Place::Canvas;
  // Over the canvas picture of 43, 14 gives 37, 7 gives 44 and 10 gives 33. The place matters as
  // well as the tool: Fill over the palette shows the arrow, in 14.
  const uint8_t xor_index = canvas && c.tool == core::TOOL_RUBBER ? 7
                            : canvas && c.tool == core::TOOL_FILL ? 10
                                                                  : 14;
  int wrong = 0;
  // Only changed pixels are judged here; missing ones are left to the count and the box.
  for (std::size_t i = 0; i < before.size(); ++i)
    if (before[i] != shown[i] && shown[i] != (before[i] ^ xor_index)) ++wrong;
  EXPECT_EQ(wrong, 0) << "pixels not in exclusive-or " << int{xor_index};
  if (c.changed >= 0) {
    EXPECT_EQ(changed, c.changed);
  }
  if (c.box) {
    EXPECT_EQ(box, *c.box) << "got " << box.x0 << "," << box.y0 << " .. " << box.x1 << ","
                           << box.y1;
  }
  // Compared inside EXPECT_TRUE so a failure prints a pixel count and not two whole screens.
  EXPECT_TRUE(after == before) << difference(before, after).first << " pixels left behind";
}

INSTANTIATE_TEST_SUITE_P(EveryShape, PointerTest, testing::ValuesIn(CASES),
                         [](const testing::TestParamInfo<Case>& param_info) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so "draw cross" becomes draw_cross. The cast is needed because
                           // isalnum is undefined for negative char values.
                           std::string name;
                           for (const char* p = param_info.param.name; *p != '\0'; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

// The spray pointers' exact places around (100, 150): the listed step tables times
// k = h / 2 + 1. The shape on a blank canvas shows in colour 14.
class SprayPointerTest : public ProgramTest {
 protected:
  // Returns the pixels of one drawn shape. The pointer is left drawn, so the caller restarts the
  // program before each call.
  std::set<Pixel> pointer_over_blank_canvas(uint8_t shape, uint8_t size) {
    script("wait 60000\n");
    auto halt = run([&] {
      show_start_screen();
      core::tools.current_tool = core::TOOL_BRUSH;
      paint::brush.brush_shape = shape;
      paint::brush.brush_size = size;
      paint::set_brush_size();
      core::panels.over_canvas = 1;
      core::panels.over_panel = 0;
      core::panels.over_palette = 0;
      core::input.canvas_x = 100;
      core::input.canvas_y = 150;
      core::draw_pointer();
    });
    // Not an ASSERT, which returns without a value and so cannot stand in a function returning a
    // set.
    EXPECT_FALSE(halt.has_value());
    return painted();
  }
};

// Paired by index with LISTED_DY. The ten steps all differ, so no two dots cancel, and step 5 is
// (0, 0), the point itself. With k = 2 they span x 96 to 104 and y 144 to 156, the box of the
// medium airbrush case.
constexpr std::array<int, 10> LISTED_DX{1, 2, 0, -2, -1, 0, -2, 1, -1, 1};
constexpr std::array<int, 10> LISTED_DY{1, -1, -1, -2, 2, 0, 0, -3, -3, 3};

TEST_F(SprayPointerTest, AirbrushDotsAndStippleLineEndsFollowTheStepTables) {
  for (const auto& [size, k] : {std::pair{paint::SIZE_TINY, 1}, std::pair{paint::SIZE_MEDIUM, 2},
                                std::pair{paint::SIZE_LARGE, 3}, std::pair{paint::SIZE_VAST, 6}}) {
    SCOPED_TRACE(testing::Message() << "size " << int{size} << " k " << k);
    std::set<Pixel> dots;
    for (std::size_t i = 0; i < 10; ++i)
      dots.insert({100 + LISTED_DX[i] * k, 150 + LISTED_DY[i] * k});
    restart();
    EXPECT_EQ(pointer_over_blank_canvas(paint::SHAPE_AIRBRUSH, size), dots);

    // Stipple: lines to the first five steps only; the point, drawn five times, shows.
    restart();
    const std::set<Pixel> lines = pointer_over_blank_canvas(paint::SHAPE_STIPPLE, size);
    // Exclusive-or drawing shows a pixel flipped an odd number of times; four or six lines would
    // leave a hole here.
    EXPECT_TRUE(lines.count({100, 150}));
    int x0 = 100, x1 = 100, y0 = 150, y1 = 150;
    for (std::size_t i = 0; i < 5; ++i) {
      const Pixel end{100 + LISTED_DX[i] * k, 150 + LISTED_DY[i] * k};
      EXPECT_TRUE(lines.count(end)) << "end " << i;
      x0 = std::min(x0, end.first), x1 = std::max(x1, end.first);
      y0 = std::min(y0, end.second), y1 = std::max(y1, end.second);
    }
    for (const auto& [x, y] : lines) {
      // Pixels between the point and the ends are only held to the box around them, so the test
      // does not fix which ones each line picks.
      EXPECT_TRUE(x >= x0 && x <= x1 && y >= y0 && y <= y1) << x << "," << y;
    }
  }
}

// Each drawing call waits for the display once after drawing; the Vast Round, Airbrush and
// Stipple shapes wait once more before drawing, in the erasing call too. A wait is a run of
// scan reads, however many reads it takes.
struct WaitCase {
  const char* name;
  uint8_t tool, shape, size;
  int extra_waits;
};
void PrintTo(const WaitCase& c, std::ostream* os) {
  *os << c.name;
}

class PointerWaits : public ProgramTest, public testing::WithParamInterface<WaitCase> {};

TEST_P(PointerWaits, OneWaitAfterDrawingAndTheListedShapesOneBefore) {
  const WaitCase& c = GetParam();
  script("wait 60000\n");
  uint64_t drawing_waits = 0, erasing_waits = 0;
  auto halt = run([&] {
    show_start_screen();
    core::tools.current_tool = c.tool;
    paint::brush.brush_shape = c.shape;
    paint::brush.brush_size = c.size;
    paint::set_brush_size();
    core::panels.over_canvas = 1;
    core::panels.over_panel = 0;
    core::panels.over_palette = 0;
    core::input.canvas_x = 100;
    core::input.canvas_y = 150;
    // Running total since the clear. Runs are counted rather than reads, because the number of
    // reads in one wait varies.
    auto waits = [&] {
      return machine().counts().firmware_runs(machine::SUBSYSTEM_GRAPHICS,
                                              machine::graphics_functions::READ_SCAN_POSITION);
    };
    machine().counts().clear();
    core::draw_pointer();
    drawing_waits = waits();
    core::poll_input();  // between the two, as in a pass of the main loop
    core::draw_pointer();
    // The counts are not cleared between the calls, so the first share is taken off. poll_input
    // falls in this share, and the cases expecting 0 hold only if it adds no run.
    erasing_waits = waits() - drawing_waits;
  });
  ASSERT_FALSE(halt.has_value());
  // Vast round, with one extra wait, expects 2 here and 1 for erasing; medium round expects 1 and
  // 0.
  EXPECT_EQ(drawing_waits, static_cast<uint64_t>(1 + c.extra_waits));
  EXPECT_EQ(erasing_waits, static_cast<uint64_t>(c.extra_waits));
}

// The last three rows give Draw, Rubber and Fill brush settings that cost the Brush an extra wait,
// and expect none: the settings count only while the Brush is the tool.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PointerWaits,
    testing::Values(
        WaitCase{"medium_round", core::TOOL_BRUSH, paint::SHAPE_ROUND, paint::SIZE_MEDIUM, 0},
        WaitCase{"large_round", core::TOOL_BRUSH, paint::SHAPE_ROUND, paint::SIZE_LARGE, 0},
        WaitCase{"vast_round", core::TOOL_BRUSH, paint::SHAPE_ROUND, paint::SIZE_VAST, 1},
        WaitCase{"vast_block", core::TOOL_BRUSH, paint::SHAPE_BLOCK, paint::SIZE_VAST, 0},
        WaitCase{"tiny_airbrush", core::TOOL_BRUSH, paint::SHAPE_AIRBRUSH, paint::SIZE_TINY, 1},
        WaitCase{"medium_stipple", core::TOOL_BRUSH, paint::SHAPE_STIPPLE, paint::SIZE_MEDIUM, 1},
        WaitCase{"draw_cross", core::TOOL_DRAW, paint::SHAPE_AIRBRUSH, paint::SIZE_VAST, 0},
        WaitCase{"rubber", core::TOOL_RUBBER, paint::SHAPE_ROUND, paint::SIZE_VAST, 0},
        WaitCase{"fill_drip", core::TOOL_FILL, paint::SHAPE_STIPPLE, paint::SIZE_VAST, 0}),
    CaseName());

// The set bits give the pixel counts in CASES: paint drip 18, text bar 3 + 7 + 3 = 13, beetle 38.
TEST(PointerGlyphs, BytesAsListed) {
  const std::array<uint8_t, 47> expected{
      8,    9,                                               // cell width, height
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // blank
      0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xE0, 0xA0, 0x10, 0x10,  // arrow
      0x38, 0x38, 0x38, 0x38, 0x38, 0x10, 0x10, 0x00, 0x10,  // paint drip
      0x38, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x38,  // text bar
      0x42, 0xC3, 0x7E, 0x99, 0x99, 0x7E, 0x24, 0xDB, 0x5A,  // beetle
  };
  for (std::size_t i = 0; i < expected.size(); ++i)
    EXPECT_EQ(std::to_integer<uint8_t>(core::POINTER_GLYPHS[i]), expected[i]) << "byte " << i;
}

}  // namespace
