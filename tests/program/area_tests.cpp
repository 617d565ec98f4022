// The Area panel: marking an area, dropping it copied or moved, Opaque, the flips, Quit and
// Undo, driven through the panel and the canvas as a child would, and checked pixel for pixel
// against a picture the test works out for itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "core/canvas.h"
#include "core/panels.h"
#include "core/tools.h"
#include "paint/area.h"
#include "program/buttons.h"
#include "program/main_loop.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

constexpr uint8_t MARKER_XOR = 14;

struct Box {
  int x0, y0, x1, y1;
  bool contains(int x, int y) const { return x0 <= x && x <= x1 && y0 <= y && y <= y1; }
  Box moved(int dx, int dy) const { return {x0 + dx, y0 + dy, x1 + dx, y1 + dy}; }
  int mid_x() const { return (x0 + x1) / 2; }
  int mid_y() const { return (y0 + y1) / 2; }
  bool operator==(const Box&) const = default;
};
void PrintTo(const Box& b, std::ostream* os) {
  *os << "(" << b.x0 << ", " << b.y0 << ")-(" << b.x1 << ", " << b.y1 << ")";
}

constexpr Box CANVAS{common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                     common::CANVAS_TOP};

Box on_canvas(const Box& b) {
  return {std::max(b.x0, CANVAS.x0), std::max(b.y0, CANVAS.y0), std::min(b.x1, CANVAS.x1),
          std::min(b.y1, CANVAS.y1)};
}

Box box_of(const core::Rect& r) {
  return {r.x0, r.y0, r.x1, r.y1};
}

// The canvas pixels as the test expects them, with the drops and flips worked out pixel by
// pixel on their own terms.
class Picture {
 public:
  Picture() : pixels_(288 * 208, 0) {}

  uint8_t at(int x, int y) const { return pixels_[index(x, y)]; }
  void set(int x, int y, uint8_t v) {
    if (CANVAS.contains(x, y)) pixels_[index(x, y)] = v;
  }
  void fill(const Box& b, uint8_t v) {
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) set(x, y, v);
  }

  // The whole source is read before anything is written; only the canvas takes pixels.
  void copy(const Box& from, int dx, int dy, bool opaque) {
    const Picture before = *this;
    for (int y = from.y0; y <= from.y1; ++y)
      for (int x = from.x0; x <= from.x1; ++x) {
        const uint8_t v = before.at(x, y);
        if (opaque || v != 0) set(x + dx, y + dy, v);
      }
  }
  // A move: what the new place does not cover of the old place is left in colour 0.
  void move(const Box& from, int dx, int dy, bool opaque) {
    copy(from, dx, dy, opaque);
    const Box to = from.moved(dx, dy);
    for (int y = from.y0; y <= from.y1; ++y)
      for (int x = from.x0; x <= from.x1; ++x)
        if (!to.contains(x, y)) set(x, y, 0);
  }
  void flip_up_down(const Box& b) {
    const Picture before = *this;
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) set(x, y, before.at(x, b.y0 + b.y1 - y));
  }
  void flip_across(const Box& b) {
    const Picture before = *this;
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x) set(x, y, before.at(b.x0 + b.x1 - x, y));
  }
  // The marker: each pixel of the rectangle's border inverted once.
  void toggle_border(const Box& b) {
    for (int y = b.y0; y <= b.y1; ++y)
      for (int x = b.x0; x <= b.x1; ++x)
        if (x == b.x0 || x == b.x1 || y == b.y0 || y == b.y1)
          set(x, y, static_cast<uint8_t>(at(x, y) ^ MARKER_XOR));
  }
  Picture with_marker(const Box& b) const {
    Picture p = *this;
    p.toggle_border(b);
    return p;
  }

 private:
  static std::size_t index(int x, int y) { return static_cast<std::size_t>((y - 42) * 288 + x); }
  std::vector<uint8_t> pixels_;
};

// Different in every row and column, so a mirrored or shifted area shows, and with colour 0
// scattered through it for Opaque.
Picture patterned() {
  Picture p;
  for (int y = CANVAS.y0; y <= CANVAS.y1; ++y)
    for (int x = CANVAS.x0; x <= CANVAS.x1; ++x)
      p.set(x, y, static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) % 16));
  return p;
}

std::string open_area() {
  return press(core::PANEL_MAIN, MAIN_AREA);
}
std::string button(int n) {
  return press(core::PANEL_AREA, n);
}
// A press at a point of the marked area carried by (dx, dy), then let go.
std::string carry(const Box& b, int dx, int dy) {
  return drag(b.mid_x(), b.mid_y(), b.mid_x() + dx, b.mid_y() + dy);
}

class AreaTest : public ProgramTest {
 protected:
  // Start-up, then the picture put straight onto the canvas.
  void start_with(const Picture& p) {
    start_program();
    for (int y = CANVAS.y0; y <= CANVAS.y1; ++y)
      for (int x = CANVAS.x0; x <= CANVAS.x1; ++x)
        machine().graphics().video()[static_cast<std::size_t>(y) * 320 + x] = p.at(x, y);
  }
  // Runs the main loop on the steps until they are over; the pointer is then taken off the
  // screen unless the test looks at it.
  void steps(const std::string& text, bool keep_pointer = false) {
    const auto halt = continue_with(text + "wait 100\n", keep_pointer);
    ASSERT_TRUE(halt.has_value());
  }
  Picture on_screen() const {
    Picture p;
    for (int y = CANVAS.y0; y <= CANVAS.y1; ++y)
      for (int x = CANVAS.x0; x <= CANVAS.x1; ++x) p.set(x, y, pixel(x, y));
    return p;
  }
  // "" when the canvas shows the picture; otherwise the first pixel that differs and how many.
  std::string differences(const Picture& want) const {
    int n = 0;
    const std::string first = first_difference(want, n);
    return n == 0 ? "" : first + "; " + std::to_string(n) + " pixels differ";
  }
  int count_differences(const Picture& want) const {
    int n = 0;
    first_difference(want, n);
    return n;
  }
  std::string first_difference(const Picture& want, int& n) const {
    const Picture seen = on_screen();
    std::string first;
    for (int y = CANVAS.y0; y <= CANVAS.y1; ++y)
      for (int x = CANVAS.x0; x <= CANVAS.x1; ++x)
        if (seen.at(x, y) != want.at(x, y)) {
          // Appended piece by piece: chains of std::string + trip a false -Wrestrict in
          // GCC 12 at -O3.
          if (n++ == 0) {
            for (const std::string& piece :
                 {std::string("("), xy(x, y), std::string(") shows "),
                  std::to_string(seen.at(x, y)), std::string(", wanted "),
                  std::to_string(want.at(x, y))})
              first += piece;
          }
        }
    return first;
  }
  Box marked() const { return box_of(paint::area.marked_rect); }
};

// --- marking ------------------------------------------------------------------------------

struct NoMarkCase {
  const char* name;
  std::string presses;
};
void PrintTo(const NoMarkCase& c, std::ostream* os) {
  *os << c.name;
}
class AreaMarksNothing : public AreaTest, public ::testing::WithParamInterface<NoMarkCase> {};

TEST_P(AreaMarksNothing, AndLeavesNoTrace) {
  const Picture picture = patterned();
  start_with(picture);
  steps(open_area() + GetParam().presses);
  EXPECT_EQ(paint::area.area_marked, 0);
  EXPECT_EQ(differences(picture), "");
}

INSTANTIATE_TEST_SUITE_P(
    Area, AreaMarksNothing,
    ::testing::Values(NoMarkCase{"click", "click 100 150\nwait 120\n"},
                      NoMarkCase{"horizontal_drag", drag(60, 150, 200, 150)},
                      NoMarkCase{"vertical_drag", drag(100, 60, 100, 220)},
                      // With no area marked the flips leave the picture alone.
                      NoMarkCase{"flips_before_any_mark", button(paint::AREA_UP_DOWN_FLIP) +
                                                              button(paint::AREA_ACROSS_FLIP)},
                      NoMarkCase{"flips_after_an_unmarking", drag(60, 60, 100, 100) +
                                                                 "click 200 200\nwait 120\n" +
                                                                 button(paint::AREA_UP_DOWN_FLIP) +
                                                                 button(paint::AREA_ACROSS_FLIP)}),
    CaseName());

TEST_F(AreaTest, ADragMarksTheNormalisedRectangleAndItsOutlineStaysAsTheMarker) {
  const Picture picture = patterned();
  start_with(picture);
  steps(open_area() + press_at(150, 180) + hold_at(20, 230) + hold_at(60, 90) + release());
  const Box want{60, 90, 150, 180};
  EXPECT_EQ(paint::area.area_marked, 1);
  EXPECT_EQ(marked(), want);
  EXPECT_EQ(box_of(paint::area.source_rect), want);
  EXPECT_EQ(differences(picture.with_marker(want)), "") << "the outlines dragged left a trace";
}

TEST_F(AreaTest, APressOutsideUnmarksAndAtOnceStartsANewRectangleFromThere) {
  const Picture picture = patterned();
  start_with(picture);
  steps(open_area() + drag(60, 60, 100, 100) + press_at(200, 120) + hold_at(250, 200) + release());
  const Box want{200, 120, 250, 200};
  EXPECT_EQ(paint::area.area_marked, 1);
  EXPECT_EQ(marked(), want);
  EXPECT_EQ(differences(picture.with_marker(want)), "") << "the old marker must be gone";
}

// The pointer shapes: 22 pixels of arrow, 8 of cross.
TEST_F(AreaTest, PointerIsAnArrowOverTheMarkedAreaAndACrossElsewhere) {
  const Picture picture = patterned();
  start_with(picture);
  const Box a{60, 80, 160, 170};
  steps(open_area() + "move 100 120\nwait 60\n", true);
  EXPECT_EQ(count_differences(picture), 8) << "nothing marked yet";
  erase_pointer();
  steps(drag(a.x0, a.y0, a.x1, a.y1) + "move 100 120\nwait 60\n", true);
  EXPECT_EQ(count_differences(picture.with_marker(a)), 22);
  erase_pointer();
  steps("move 200 200\nwait 60\n", true);
  EXPECT_EQ(count_differences(picture.with_marker(a)), 8);
}

// --- drops --------------------------------------------------------------------------------

struct DropCase {
  const char* name;
  int mode;
  bool opaque;
  Box area;
  int dx, dy;
};
void PrintTo(const DropCase& c, std::ostream* os) {
  *os << c.name;
}
class AreaDrop : public AreaTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(AreaDrop, GivesThePictureOfReadingTheWholeAreaFirst) {
  const DropCase& c = GetParam();
  Picture want = patterned();
  start_with(want);
  std::string setup = open_area();
  if (c.mode == paint::AREA_COPY) setup += button(paint::AREA_COPY);
  if (!c.opaque) setup += button(paint::AREA_OPAQUE);
  steps(setup + drag(c.area.x0, c.area.y0, c.area.x1, c.area.y1) + carry(c.area, c.dx, c.dy));

  if (c.mode == paint::AREA_COPY) {
    want.copy(c.area, c.dx, c.dy, c.opaque);
  } else {
    want.move(c.area, c.dx, c.dy, c.opaque);
  }
  const Box now = on_canvas(c.area.moved(c.dx, c.dy));
  EXPECT_EQ(paint::area.area_marked, 1);
  EXPECT_EQ(marked(), now);
  EXPECT_EQ(box_of(paint::area.source_rect), now);
  EXPECT_EQ(differences(want.with_marker(now)), "") << "with the marker at the new place";

  steps(button(paint::AREA_QUIT));
  EXPECT_EQ(differences(want), "") << "after Quit";
}

constexpr Box AREA_40_BY_30{100, 100, 139, 129};  // w = 39, h = 29

INSTANTIATE_TEST_SUITE_P(
    Area, AreaDrop,
    ::testing::Values(
        DropCase{"copy_overlapping_right", paint::AREA_COPY, true, AREA_40_BY_30, 5, 0},
        DropCase{"copy_overlapping_left", paint::AREA_COPY, true, AREA_40_BY_30, -5, 0},
        DropCase{"copy_overlapping_up", paint::AREA_COPY, true, AREA_40_BY_30, 0, 7},
        DropCase{"copy_overlapping_down", paint::AREA_COPY, true, AREA_40_BY_30, 0, -7},
        DropCase{"copy_overlapping_diagonally", paint::AREA_COPY, true, AREA_40_BY_30, 6, -4},
        DropCase{"copy_away", paint::AREA_COPY, true, AREA_40_BY_30, 90, 60},
        // w + 1 wide moved by w: the shared column holds the copy, the w to its left clear.
        DropCase{"move_right_by_w", paint::AREA_MOVE, true, AREA_40_BY_30, 39, 0},
        DropCase{"move_right_by_w_plus_1", paint::AREA_MOVE, true, AREA_40_BY_30, 40, 0},
        DropCase{"move_up_by_h", paint::AREA_MOVE, true, AREA_40_BY_30, 0, 29},
        DropCase{"move_overlapping_left", paint::AREA_MOVE, true, AREA_40_BY_30, -9, 0},
        DropCase{"move_overlapping_up", paint::AREA_MOVE, true, AREA_40_BY_30, 0, 3},
        DropCase{"move_overlapping_down", paint::AREA_MOVE, true, AREA_40_BY_30, 0, -11},
        DropCase{"move_diagonally_up_left", paint::AREA_MOVE, true, AREA_40_BY_30, -8, 6},
        DropCase{"move_diagonally_down_right", paint::AREA_MOVE, true, AREA_40_BY_30, 12, -20},
        DropCase{"move_away", paint::AREA_MOVE, true, AREA_40_BY_30, 100, 60},
        DropCase{"move_away_only_vertically", paint::AREA_MOVE, true, AREA_40_BY_30, 2, -45},
        DropCase{"copy_see_through", paint::AREA_COPY, false, AREA_40_BY_30, 90, 60},
        DropCase{"move_see_through_overlapping", paint::AREA_MOVE, false, AREA_40_BY_30, 10, 8},
        // The pointer stays on the canvas; the area reaches past its right edge.
        DropCase{"copy_past_the_right_edge", paint::AREA_COPY, true, Box{200, 100, 259, 139}, 58,
                 0},
        DropCase{"move_past_the_top_edge", paint::AREA_MOVE, true, Box{50, 200, 89, 239}, 5, 30}),
    CaseName());

struct OpaqueCase {
  const char* name;
  bool opaque;
  uint8_t inside;  // what the copy's inside shows
};
void PrintTo(const OpaqueCase& c, std::ostream* os) {
  *os << c.name;
}
class AreaOpaque : public AreaTest, public ::testing::WithParamInterface<OpaqueCase> {};

// A ring of colour 3 on colour 0, copied onto a block of colour 5.
TEST_P(AreaOpaque, DecidesWhetherColour0OfTheAreaCoversTheDrawingUnderIt) {
  Picture picture;
  picture.fill({40, 100, 79, 139}, 3);
  picture.fill({42, 102, 77, 137}, 0);
  picture.fill({150, 100, 189, 139}, 5);
  start_with(picture);
  const std::string opaque_off = GetParam().opaque ? "" : button(paint::AREA_OPAQUE);
  steps(open_area() + button(paint::AREA_COPY) + opaque_off + drag(40, 100, 79, 139) +
        drag(60, 120, 170, 120) + button(paint::AREA_QUIT));
  EXPECT_EQ(count_pixels(150, 100, 189, 139, 3), 40 * 40 - 36 * 36) << "the ring";
  EXPECT_EQ(count_pixels(152, 102, 187, 137, GetParam().inside), 36 * 36);
  EXPECT_EQ(count_pixels(40, 100, 79, 139, 3), 40 * 40 - 36 * 36) << "the copy keeps the area";
}

INSTANTIATE_TEST_SUITE_P(Area, AreaOpaque,
                         ::testing::Values(OpaqueCase{"opaque_on_replaces_it", true, 0},
                                           OpaqueCase{"opaque_off_shows_it", false, 5}),
                         CaseName());

// Past the bottom edge the area would reach the panel area: only the canvas changes, and the
// area left marked is the part inside, which a later drop takes from nowhere else.
TEST_F(AreaTest, AnAreaDroppedPartlyOffTheCanvasKeepsOnlyThePartInside) {
  Picture want = patterned();
  start_with(want);
  steps(open_area() + drag(100, 50, 139, 79));
  const std::vector<uint8_t> panel = panel_pixels();
  steps(drag(120, 52, 120, 20));  // the pointer stops at the canvas's lower edge, y 42
  want.move({100, 50, 139, 79}, 0, -10, true);
  EXPECT_EQ(marked(), (Box{100, 42, 139, 69}));
  EXPECT_EQ(panel_pixels(), panel) << "the drop reached the panel area";

  steps(button(paint::AREA_COPY) + drag(120, 60, 200, 160));
  want.copy({100, 42, 139, 69}, 80, 100, true);
  EXPECT_EQ(marked(), (Box{180, 142, 219, 169}));
  EXPECT_EQ(differences(want.with_marker(marked())), "");
}

// Copy mode copies the copy; Move mode carries the same pixels further.
TEST_F(AreaTest, EachDropTakesTheAreaFromWhereTheLastOneLeftIt) {
  Picture want = patterned();
  start_with(want);
  const Box a{30, 60, 69, 89};
  steps(open_area() + button(paint::AREA_COPY) + drag(a.x0, a.y0, a.x1, a.y1) + carry(a, 50, 10) +
        carry(a.moved(50, 10), 50, 10) + button(paint::AREA_MOVE) +
        carry(a.moved(100, 20), 20, 100) + button(paint::AREA_QUIT));
  want.copy(a, 50, 10, true);
  want.copy(a.moved(50, 10), 50, 10, true);
  want.move(a.moved(100, 20), 20, 100, true);
  EXPECT_EQ(differences(want), "");
}

// --- flips --------------------------------------------------------------------------------

struct FlipCase {
  const char* name;
  Box area;
  bool up_down;
};
void PrintTo(const FlipCase& c, std::ostream* os) {
  *os << c.name;
}
class AreaFlip : public AreaTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(AreaFlip, MirrorsTheAreaInPlaceAndTwiceRestoresIt) {
  const FlipCase& c = GetParam();
  const Picture picture = patterned();
  start_with(picture);
  const int flip = c.up_down ? paint::AREA_UP_DOWN_FLIP : paint::AREA_ACROSS_FLIP;
  steps(open_area() + drag(c.area.x0, c.area.y0, c.area.x1, c.area.y1) + button(flip));
  Picture want = picture;
  if (c.up_down) {
    want.flip_up_down(c.area);
  } else {
    want.flip_across(c.area);
  }
  EXPECT_EQ(differences(want.with_marker(c.area)), "") << "flipped once, marker on";
  if (c.up_down && (c.area.y1 - c.area.y0) % 2 == 0) {
    const int middle = c.area.mid_y();
    for (int x = c.area.x0 + 1; x < c.area.x1; ++x)
      ASSERT_EQ(pixel(x, middle), picture.at(x, middle)) << "the middle row moved at x " << x;
  }
  steps(button(flip) + button(paint::AREA_QUIT));
  EXPECT_EQ(differences(picture), "") << "flipped twice, then Quit";
}

INSTANTIATE_TEST_SUITE_P(
    Area, AreaFlip,
    ::testing::Values(FlipCase{"up_down_even_height", {40, 60, 140, 121}, true},
                      FlipCase{"up_down_odd_height", {40, 60, 140, 122}, true},
                      FlipCase{"up_down_whole_canvas", CANVAS, true},
                      FlipCase{"across_even_width", {40, 60, 141, 120}, false},
                      FlipCase{"across_odd_width", {40, 60, 140, 120}, false},
                      FlipCase{"across_whole_canvas", CANVAS, false}),
    CaseName());

// --- the panel, Quit and Undo -------------------------------------------------------------

TEST_F(AreaTest, PanelShowsTheModeAndOpaqueAndKeepsThemAfterQuit) {
  start_with(Picture{});
  steps(open_area());
  EXPECT_EQ(core::panels.current_panel, core::PANEL_AREA);
  EXPECT_TRUE(marked_whole(core::PANEL_AREA, paint::AREA_MOVE));
  EXPECT_TRUE(marked_whole(core::PANEL_AREA, paint::AREA_OPAQUE));
  EXPECT_FALSE(marked_whole(core::PANEL_AREA, paint::AREA_COPY));

  // Keys press the buttons by their first letters; the mode in force stays chosen.
  steps("type c\nwait 60\n" + button(paint::AREA_COPY) + "type o\nwait 60\n");
  EXPECT_EQ(paint::area.area_mode, paint::AREA_COPY);
  EXPECT_TRUE(marked_whole(core::PANEL_AREA, paint::AREA_COPY));
  EXPECT_FALSE(marked_whole(core::PANEL_AREA, paint::AREA_MOVE));
  EXPECT_FALSE(marked_whole(core::PANEL_AREA, paint::AREA_OPAQUE));
  EXPECT_EQ(paint::area.copy_key, 0);
  EXPECT_FALSE(marked_whole(core::PANEL_AREA, paint::AREA_UP_DOWN_FLIP));

  steps(button(paint::AREA_QUIT));
  EXPECT_EQ(paint::area.area_panel_up, 0);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
  EXPECT_EQ(core::tools.current_tool, MAIN_DRAW);

  steps(open_area());
  EXPECT_TRUE(marked_whole(core::PANEL_AREA, paint::AREA_COPY));
  EXPECT_FALSE(marked_whole(core::PANEL_AREA, paint::AREA_OPAQUE));
  steps(button(paint::AREA_OPAQUE));
  EXPECT_TRUE(marked_whole(core::PANEL_AREA, paint::AREA_OPAQUE));
  EXPECT_EQ(paint::area.copy_key, 99);
}

TEST_F(AreaTest, QuitTakesTheMarkerAwayAndHelpLeavesTheMarkedAreaAsItWas) {
  const Picture picture = patterned();
  start_with(picture);
  const Box a{60, 80, 160, 170};
  steps(open_area() + drag(a.x0, a.y0, a.x1, a.y1) + button(paint::AREA_HELP) +
        "click 150 150\nwait 120\n");
  EXPECT_EQ(paint::area.area_marked, 1);
  EXPECT_EQ(differences(picture.with_marker(a)), "");
  EXPECT_FALSE(marked_whole(core::PANEL_AREA, paint::AREA_HELP));

  steps(button(paint::AREA_QUIT));
  EXPECT_EQ(paint::area.area_marked, 0);
  EXPECT_EQ(differences(picture), "") << "a marker was left on the picture";
}

TEST_F(AreaTest, UndoAfterQuitGivesThePictureBeforeTheLastDrop) {
  Picture first = patterned();
  start_with(first);
  const Box a{100, 100, 139, 129};
  steps(open_area() + drag(a.x0, a.y0, a.x1, a.y1) + carry(a, 30, 20) +
        carry(a.moved(30, 20), -60, 40) + button(paint::AREA_QUIT));
  first.move(a, 30, 20, true);
  Picture second = first;
  second.move(a.moved(30, 20), -60, 40, true);
  ASSERT_EQ(differences(second), "");

  steps(press(core::PANEL_MAIN, MAIN_UNDO));
  EXPECT_EQ(differences(first), "");
  steps(press(core::PANEL_MAIN, MAIN_UNDO));
  EXPECT_EQ(differences(second), "") << "Undo undoes itself";
}

// With Area the tool but its panel not on show, a canvas press still marks and drops.
TEST_F(AreaTest, CanvasPressWithAreaTheToolAndNoPanelMarksAndDrops) {
  Picture want = patterned();
  start_with(want);
  call([] { core::tools.current_tool = core::TOOL_AREA; });
  const Box a{100, 100, 139, 129};
  steps(drag(a.x0, a.y0, a.x1, a.y1));
  EXPECT_EQ(paint::area.area_marked, 1);
  EXPECT_EQ(differences(want.with_marker(a)), "");
  steps(carry(a, 20, 0));
  want.move(a, 20, 0, true);
  EXPECT_EQ(differences(want.with_marker(a.moved(20, 0))), "");
}

// --- end to end ---------------------------------------------------------------------------

// Drawn with Draw, then marked, copied twice in Copy mode, moved, flipped both ways, quit:
// the pictures from each step, and no trace of the marker or the outlines at the end.
TEST_F(AreaTest, DrawMarkCopyTwiceMoveFlipAndQuit) {
  start_program();
  steps(colour_2() + drag(40, 60, 90, 110) + drag(40, 110, 90, 60) + colour_4() +
        drag(65, 55, 65, 115) + drag(35, 85, 95, 85));
  Picture want = on_screen();
  ASSERT_GT(count_pixels(40, 60, 90, 110, 2), 20) << "the drawing";
  ASSERT_GT(count_pixels(40, 60, 90, 110, 4), 20);

  const Box a{30, 50, 100, 120};
  steps(open_area() + button(paint::AREA_COPY) + drag(a.x0, a.y0, a.x1, a.y1) + carry(a, 80, 0) +
        carry(a.moved(80, 0), 60, 70) + button(paint::AREA_MOVE) +
        carry(a.moved(140, 70), -120, 50) + button(paint::AREA_UP_DOWN_FLIP) +
        button(paint::AREA_ACROSS_FLIP) + button(paint::AREA_QUIT));
  want.copy(a, 80, 0, true);
  want.copy(a.moved(80, 0), 60, 70, true);
  want.move(a.moved(140, 70), -120, 50, true);
  const Box last = on_canvas(a.moved(20, 120));
  want.flip_up_down(last);
  want.flip_across(last);
  EXPECT_EQ(differences(want), "");
  EXPECT_EQ(paint::area.area_marked, 0);
  EXPECT_EQ(core::panels.current_panel, core::PANEL_MAIN);
}

}  // namespace
