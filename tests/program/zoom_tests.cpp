// Zoom, driven as a child would: marking an area, painting its fat points with and without
// Flip background, the canvas view and its frame, Help and Quit. While the fat-point view is
// shown the picture is read from the snapshot, decoded here by the picture file layout.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "colour/zoom.h"
#include "core/canvas.h"
#include "core/palette.h"
#include "core/panels.h"
#include "core/tools.h"
#include "machine/firmware_functions.h"
#include "platform/pens.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

using colour::zoom;

std::string zoom_tool() {
  return press(core::PANEL_MAIN, MAIN_ZOOM);
}
std::string click(int x, int y) {
  return "click " + xy(x, y) + "\nwait 60\n";
}
// The op key held over the canvas with no button down, then let go.
std::string op_press_at(int x, int y) {
  return "move " + xy(x, y) + "\nkeydown op\nwait 60\nkeyup op\nwait 60\n";
}
std::string swatch_click() {
  return click(157, 7);
}

// Canvas pixel (x, screen y) of the snapshot, by the picture file layout.
uint8_t snapshot_pixel(int x, int y) {
  const std::size_t at =
      16 + static_cast<std::size_t>(249 - y) * 144 + static_cast<std::size_t>(x / 4) * 2;
  const auto& s = core::canvas.snapshot;
  const unsigned word = std::to_integer<unsigned>(s[at]) | std::to_integer<unsigned>(s[at + 1])
                                                               << 8;
  return static_cast<uint8_t>(word >> (12 - 4 * (x % 4)) & 15);
}

using Picture = std::vector<uint8_t>;  // canvas pixels, bottom row first
uint8_t& at(Picture& p, int x, int y) {
  return p[static_cast<std::size_t>(y - 42) * 288 + static_cast<std::size_t>(x)];
}

class ZoomTest : public ProgramTest {
 protected:
  static Picture snapshot_picture() {
    Picture p;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x) p.push_back(snapshot_pixel(x, y));
    return p;
  }

  // Screen centre of the fat point showing picture pixel (x, y).
  static Pixel fat_centre(int x, int y) {
    const colour::ZoomArea& a = zoom.zoom_area;
    const int f = zoom.fat_size;
    return {(x - a.x) * f + f / 2, 42 + (y - a.y) * f + f / 2};
  }

  // The canvas shows the area of the picture as fat points, and 0 beyond the last whole one.
  void expect_fat_view_of(const Picture& picture) const {
    const colour::ZoomArea& a = zoom.zoom_area;
    const int f = zoom.fat_size;
    Picture want(288 * 208, 0);
    for (int i = 0; i < a.width; ++i)
      for (int j = 0; j < a.height; ++j) {
        const uint8_t c = picture[static_cast<std::size_t>(a.y - 42 + j) * 288 +
                                  static_cast<std::size_t>(a.x + i)];
        for (int dx = 0; dx < f; ++dx)
          for (int dy = 0; dy < f; ++dy) at(want, f * i + dx, 42 + f * j + dy) = c;
      }
    EXPECT_EQ(canvas_pixels(), want);
  }

  // The frame one pixel outside the area, drawn in exclusive-or 14 over the picture.
  void expect_frame_over(const Picture& picture) const {
    const colour::ZoomArea& a = zoom.zoom_area;
    Picture want = picture;
    const int x0 = a.x - 1, y0 = a.y - 1, x1 = a.x + a.width, y1 = a.y + a.height;
    for (int y = 42; y <= 249; ++y)
      for (int x = 0; x <= 287; ++x) {
        const bool on_frame = ((x == x0 || x == x1) && y >= y0 && y <= y1) ||
                              ((y == y0 || y == y1) && x >= x0 && x <= x1);
        if (on_frame) at(want, x, y) ^= 14;
      }
    EXPECT_EQ(canvas_pixels(), want);
  }
};

// Stripes in every non-zero colour crossed by rows of others: a fat point that shows the
// wrong pixel, one column or row off, shows the wrong colour.
void draw_striped_picture() {
  for (int16_t x = 0; x <= 287; ++x)
    platform::fill_box(x, 42, x, 249, static_cast<uint16_t>(1 + x % 15));
  for (int16_t y = 43; y <= 249; y += 5)
    platform::fill_box(0, y, 287, y, static_cast<uint16_t>(15 - y % 7));
}

struct AreaCase {
  const char* name;
  std::string steps;  // after choosing Zoom
  colour::ZoomArea area;
  int fat_size;
};
void PrintTo(const AreaCase& c, std::ostream* os) {
  *os << c.name;
}

class ZoomAreaChoice : public ZoomTest, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ZoomAreaChoice, ExplodesTheAreaIntoFatPointsOfItsSize) {
  Picture picture;
  run_from_start(zoom_tool() + GetParam().steps + "wait 100\n", [&] {
    draw_striped_picture();
    picture = canvas_pixels();
  });
  const colour::ZoomArea& a = zoom.zoom_area;
  const colour::ZoomArea& w = GetParam().area;
  EXPECT_EQ(zoom.fat_size, GetParam().fat_size);
  EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height}),
            (std::vector<int>{w.x, w.y, w.width, w.height}));
  ASSERT_EQ(zoom.fat_view_on, 1);
  EXPECT_EQ(zoom.canvas_view_on, 0);
  EXPECT_EQ(snapshot_picture(), picture) << "the picture waits in the snapshot";
  expect_fat_view_of(picture);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_ZOOM);
}

INSTANTIATE_TEST_SUITE_P(
    Zoom, ZoomAreaChoice,
    ::testing::Values(
        // 18 left and 13 below the click.
        AreaCase{"click", click(100, 150), {82, 137, 36, 26}, 8},
        AreaCase{"click_near_the_bottom_left", click(5, 45), {0, 42, 36, 26}, 8},
        AreaCase{"click_near_the_top_right", click(285, 248), {252, 224, 36, 26}, 8},
        // The shorter side of the drag is 0: a click at its start.
        AreaCase{"horizontal_drag", drag(100, 150, 170, 150), {82, 137, 36, 26}, 8},
        AreaCase{"vertical_drag", drag(100, 150, 100, 200), {82, 137, 36, 26}, 8},
        // A marked 4 x 3 is centred in a 12 x 8 area.
        AreaCase{"small_diagonal", drag(100, 150, 103, 153), {96, 147, 12, 8}, 24},
        AreaCase{"small_diagonal_down_left", drag(100, 150, 97, 147), {93, 145, 12, 8}, 24},
        // Marked 12 wide: fat size 24 exactly, so the area is not centred.
        AreaCase{"twelve_wide", drag(100, 150, 111, 161), {100, 150, 12, 8}, 24},
        // 32 x 23 fat points cover 207 rows: the top row stays 0.
        AreaCase{"fat_size_9", drag(50, 60, 78, 88), {50, 60, 32, 23}, 9},
        AreaCase{"largest", drag(10, 45, 280, 249), {10, 45, 144, 104}, 2},
        AreaCase{"largest_up_and_left", drag(280, 249, 5, 45), {137, 146, 144, 104}, 2}),
    CaseName());

TEST_F(ZoomTest, TheWaitingMessageIsDrawnOnlyForFatSizesBelowFive) {
  start_program();
  for (const int size : {2, 3, 4, 5, 8, 24}) {
    const uint64_t texts = [&] {
      const uint64_t before = machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS,
                                                          machine::graphics_functions::DRAW_TEXT);
      call([&] {
        zoom.fat_size = static_cast<uint8_t>(size);
        zoom.zoom_area = {0, 42, static_cast<int16_t>(288 / size),
                          static_cast<int16_t>(208 / size)};
        zoom.flip_on = 0;
        colour::explode();
      });
      return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS,
                                         machine::graphics_functions::DRAW_TEXT) -
             before;
    }();
    // The panel's four labels, and the message before them.
    EXPECT_EQ(texts, size < 5 ? 5u : 4u) << "fat size " << size;
  }
}

TEST_F(ZoomTest, APatternChosenBeforeZoomBecomesBaseColour14AndPatternsCannotBeChosen) {
  run_program("click 297 197\nwait 60\n" + zoom_tool() + click(100, 150) +
              "click 297 197\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 14);
  EXPECT_EQ(core::palette.base_colours_only, 1);
}

// Flip background, with background colour 0: the left half of the area is 0, the right 5.
class FlipTest : public ZoomTest {
 protected:
  // Zoom at fat size 8 on x 132..167, y 137..162; pixels x 150 and on are colour 5.
  void paint_stroke(const std::string& before, std::initializer_list<Pixel> stroke) {
    std::string steps = colour_2() + zoom_tool() + click(150, 150) + before;
    bool first = true;
    for (const Pixel& p : stroke) {
      const Pixel s = fat_centre_at_fat_8(p.first, p.second);
      steps += first ? press_at(s.first, s.second) : hold_at(s.first, s.second);
      first = false;
    }
    steps += release();
    run_from_start(steps, [] { platform::fill_box(150, 42, 287, 249, 5); });
    ASSERT_EQ(zoom.fat_view_on, 1);
  }
  static Pixel fat_centre_at_fat_8(int x, int y) {
    return {(x - 132) * 8 + 4, 42 + (y - 137) * 8 + 4};
  }
  // The picture's pixel and the fat point showing it agree; the colour they show.
  uint8_t shown(int x, int y) const {
    const Pixel s = fat_centre_at_fat_8(x, y);
    EXPECT_EQ(pixel(s.first, s.second), snapshot_pixel(x, y)) << x << "," << y;
    return snapshot_pixel(x, y);
  }
};

TEST_F(FlipTest, AStrokeStartedOnTheBackgroundPaintsTheSelectionOverEverything) {
  paint_stroke("", {{140, 150}, {145, 150}, {155, 150}, {160, 152}});
  EXPECT_EQ(shown(140, 150), 2);
  EXPECT_EQ(shown(145, 150), 2);
  EXPECT_EQ(shown(155, 150), 2);
  EXPECT_EQ(shown(160, 152), 2);
  EXPECT_EQ(shown(141, 150), 0);  // not passed
  EXPECT_EQ(shown(156, 150), 5);
}

TEST_F(FlipTest, AStrokeStartedOnAnotherColourPaintsTheBackground) {
  paint_stroke("", {{155, 150}, {160, 150}, {140, 150}});
  EXPECT_EQ(shown(155, 150), 0);
  EXPECT_EQ(shown(160, 150), 0);
  EXPECT_EQ(shown(140, 150), 0);
  EXPECT_EQ(shown(156, 150), 5);
}

TEST_F(FlipTest, WithFlipOffEveryStrokePaintsTheSelection) {
  paint_stroke(press(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND), {{155, 150}, {140, 150}});
  EXPECT_EQ(zoom.flip_on, 0);
  EXPECT_EQ(shown(155, 150), 2);
  EXPECT_EQ(shown(140, 150), 2);
  EXPECT_TRUE(unmarked(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND));
  EXPECT_EQ(count_pixels(150, 0, 165, 15, core::PANEL_COLOUR), 16 * 16) << "no square";
}

TEST_F(FlipTest, TheBackgroundSquareTakesTheSelectionOnlyWhileFlipIsOn) {
  // Off: the press on the square's place does nothing.
  run_program(colour_4() + zoom_tool() + click(150, 150) +
              press(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND) + swatch_click());
  EXPECT_EQ(zoom.background_colour, 0);
  EXPECT_EQ(count_pixels(150, 0, 165, 15, core::PANEL_COLOUR), 16 * 16);

  // On again: the square is back, and takes the selection.
  continue_with(press(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND) + swatch_click());
  EXPECT_EQ(zoom.flip_on, 1);
  EXPECT_TRUE(marked(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND));
  EXPECT_EQ(zoom.background_colour, 4);
  EXPECT_EQ(count_pixels(151, 1, 164, 14, 4), 14 * 14);
  EXPECT_EQ(count_pixels(150, 0, 165, 15, core::LABEL_COLOUR), 15 * 4);
}

TEST_F(FlipTest, TheBackgroundColourDecidesWhatAStrokePaints) {
  // Background 5, then selection 2: a stroke started on 5 paints 2, one started on 0 paints 5.
  const std::string background_5 = "click 312 152\nwait 60\n" + swatch_click() + colour_2();
  paint_stroke(background_5, {{155, 150}, {156, 150}});
  EXPECT_EQ(zoom.background_colour, 5);
  EXPECT_EQ(shown(155, 150), 2);
  EXPECT_EQ(shown(156, 150), 2);

  restart();
  paint_stroke(background_5, {{140, 150}, {155, 150}});
  EXPECT_EQ(shown(140, 150), 5);
  EXPECT_EQ(shown(155, 150), 5);
}

// An area at fat size 8 on x 132..167, y 137..162 of the striped picture, with pixel
// (140, 150) painted: Flip background paints it 0.
class ZoomViewsTest : public ZoomTest {
 protected:
  static constexpr int EDIT_X = 140, EDIT_Y = 150;
  void zoom_and_edit(const std::string& more = "") {
    run_from_start(
        zoom_tool() + click(150, 150) + click(EDIT_X * 8 - 132 * 8 + 4, 42 + 13 * 8 + 4) + more,
        [&] {
          draw_striped_picture();
          edited = canvas_pixels();
        });
    at(edited, EDIT_X, EDIT_Y) = 0;
    ASSERT_EQ(zoom.fat_view_on, 1);
    ASSERT_EQ(snapshot_picture(), edited);
  }
  Picture edited;
};

struct SwitchCase {
  const char* name;
  std::string steps;
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
  *os << c.name;
}
class ViewSwitch : public ZoomViewsTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ViewSwitch, TwiceReturnsToTheSameFatPointViewWithItsEdits) {
  zoom_and_edit();
  const Picture fat_view = canvas_pixels();

  continue_with(GetParam().steps);
  ASSERT_EQ(zoom.canvas_view_on, 1);
  EXPECT_EQ(zoom.fat_view_on, 0);
  expect_frame_over(edited);
  EXPECT_TRUE(marked(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS));

  continue_with(GetParam().steps);
  ASSERT_EQ(zoom.fat_view_on, 1);
  EXPECT_EQ(canvas_pixels(), fat_view);
  EXPECT_EQ(snapshot_picture(), edited);
  EXPECT_TRUE(unmarked(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS));
}

INSTANTIATE_TEST_SUITE_P(Zoom, ViewSwitch,
                         ::testing::Values(SwitchCase{"button",
                                                      press(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS)},
                                           SwitchCase{"op_press", op_press_at(100, 100)}),
                         CaseName());

struct MoveCase {
  const char* name;
  int to_x, to_y;  // the frame is held 18 right of and 13 above its corner
  colour::ZoomArea area;
};
void PrintTo(const MoveCase& c, std::ostream* os) {
  *os << c.name;
}
class FrameMove : public ZoomViewsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(FrameMove, StopsAtTheCanvasEdgesAndExplodesWhereLetGo) {
  const MoveCase& c = GetParam();
  zoom_and_edit(press(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS) + press_at(150, 150) +
                hold_at(c.to_x, c.to_y) + release());
  const colour::ZoomArea& a = zoom.zoom_area;
  EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height}),
            (std::vector<int>{c.area.x, c.area.y, c.area.width, c.area.height}));
  EXPECT_EQ(zoom.fat_size, 8);
  ASSERT_EQ(zoom.fat_view_on, 1);
  expect_fat_view_of(edited);
}

INSTANTIATE_TEST_SUITE_P(Zoom, FrameMove,
                         ::testing::Values(MoveCase{"inside", 100, 100, {82, 87, 36, 26}},
                                           MoveCase{"bottom_left", 0, 0, {0, 42, 36, 26}},
                                           MoveCase{"top_right", 319, 249, {252, 224, 36, 26}},
                                           MoveCase{"left_edge_only", 5, 200, {0, 187, 36, 26}}),
                         CaseName());

TEST_F(ZoomViewsTest, APressOutsideTheFrameMarksANewArea) {
  zoom_and_edit(press(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS) + click(50, 200));
  const colour::ZoomArea& a = zoom.zoom_area;
  EXPECT_EQ((std::vector<int>{a.x, a.y, a.width, a.height}), (std::vector<int>{32, 187, 36, 26}));
  expect_fat_view_of(edited);
}

TEST_F(ZoomViewsTest, HelpFromEitherViewComesBackToTheFatPointsWithTheEdits) {
  zoom_and_edit();
  const Picture fat_view = canvas_pixels();
  continue_with(press(core::PANEL_ZOOM, ZOOM_HELP_BUTTON) + click(100, 100));
  ASSERT_EQ(zoom.fat_view_on, 1);
  EXPECT_EQ(canvas_pixels(), fat_view);

  continue_with(press(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS) +
                press(core::PANEL_ZOOM, ZOOM_HELP_BUTTON) + click(100, 100));
  ASSERT_EQ(zoom.fat_view_on, 1);
  EXPECT_EQ(zoom.canvas_view_on, 0);
  EXPECT_EQ(canvas_pixels(), fat_view);
  EXPECT_EQ(snapshot_picture(), edited);
  EXPECT_EQ(core::palette.base_colours_only, 1);
}

struct QuitCase {
  const char* name;
  std::string before_quit;
};
void PrintTo(const QuitCase& c, std::ostream* os) {
  *os << c.name;
}
class ZoomQuit : public ZoomViewsTest, public ::testing::WithParamInterface<QuitCase> {};

TEST_P(ZoomQuit, LeavesTheEditedPictureAndUndoFindsNothing) {
  zoom_and_edit();
  continue_with(GetParam().before_quit + press(core::PANEL_ZOOM, ZOOM_QUIT));
  EXPECT_EQ(canvas_pixels(), edited);
  EXPECT_EQ(zoom.fat_view_on, 0);
  EXPECT_EQ(zoom.canvas_view_on, 0);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, core::TOOL_DRAW);
  EXPECT_EQ(core::palette.base_colours_only, 0);

  continue_with("type \\e\nwait 60\n");
  EXPECT_EQ(canvas_pixels(), edited);
}

INSTANTIATE_TEST_SUITE_P(Zoom, ZoomQuit,
                         ::testing::Values(QuitCase{"from_the_fat_points", ""},
                                           QuitCase{"from_the_canvas_view",
                                                    press(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS)}),
                         CaseName());

// Zoom in on an empty canvas, paint with and without Flip background, look at the canvas,
// move the frame, paint again, quit: the picture holds exactly the pixels painted.
TEST_F(ZoomTest, AWholeSessionLeavesThePixelsPaintedOnThePicture) {
  // Area 82..117, 137..162 at fat size 8: pixel (x, y) is shown at (8 (x - 82) + 4, ...).
  const auto on = [](int x, int y, int ax, int ay) {
    return xy((x - ax) * 8 + 4, 42 + (y - ay) * 8 + 4);
  };
  std::string steps = colour_2() + zoom_tool() + click(100, 150);
  // Flip on, background 0: started on 0, paints 2 over two pixels.
  steps += "move " + on(90, 140, 82, 137) + "\ndown left\nwait 60\n";
  steps += "move " + on(91, 140, 82, 137) + "\nwait 60\nup left\nwait 60\n";
  // Started on 2, it paints the background 0: (91, 140) is cleared again.
  steps += "click " + on(91, 140, 82, 137) + "\nwait 60\n";
  // Flip off, colour 4: every stroke paints 4, even one started on 2.
  steps += press(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND) + colour_4();
  steps += "click " + on(90, 140, 82, 137) + "\nwait 60\n";
  steps += "click " + on(110, 160, 82, 137) + "\nwait 60\n";
  // The canvas view; the frame moved 30 right and 20 up: the area is 112..147, 157..182.
  steps += press(core::PANEL_ZOOM, ZOOM_VIEW_CANVAS) + drag(100, 150, 130, 170);
  steps += "click " + on(140, 170, 112, 157) + "\nwait 60\n";
  // Flip on again: started on 0 it paints 4.
  steps += press(core::PANEL_ZOOM, ZOOM_FLIP_BACKGROUND) + "click " + on(145, 180, 112, 157) +
           "\nwait 60\n";
  steps += press(core::PANEL_ZOOM, ZOOM_QUIT);
  run_program(steps);

  Picture want(288 * 208, 0);
  at(want, 90, 140) = 4;
  at(want, 110, 160) = 4;
  at(want, 140, 170) = 4;
  at(want, 145, 180) = 4;
  EXPECT_EQ(canvas_pixels(), want);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
}

}  // namespace
