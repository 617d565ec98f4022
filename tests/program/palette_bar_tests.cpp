// The palette bar: selecting, page turns, stepping base colours and the base-colours-only mode.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "colour/palette_press.h"
#include "core/input.h"
#include "core/palette.h"
#include "core/panels.h"
#include "machine/firmware_functions.h"
#include "platform/pens.h"
#include "program/main_loop.h"
#include "program_fixture.h"

namespace {

using machine::graphics_functions::DEFINE_PATTERN;

// Runs the palette bar either by direct calls inside start() or through the whole program with
// run_program. Tests that need several runs repeat one sequence between them: machine_ is dropped
// first because it refers to host_, then the host is replaced, then SetUp() prepares the fixture
// again.
class PaletteTest : public ProgramTest {
 protected:
  // The program's start-up without the main loop, then body with the machine running.
  void start(const std::function<void()>& body) {
    // The script only has to outlast body: if it ran out while the machine was still working, the
    // run would end in a halt and the assertion below would fail.
    script("wait 60000\n");
    auto halt = run([&] {
      show_start_screen();
      body();
    });
    // ASSERT leaves only this helper, so the calling test carries on with its own expectations
    // after a failure here.
    ASSERT_FALSE(halt.has_value());
  }

  // Writes the program's own record of the pointer and leaves the host's mouse where it is, so a
  // later poll replaces these values. Set the point again before each call that depends on it.
  static void point_at(int16_t x, int16_t y) {
    core::input.pointer_x = x;
    core::input.pointer_y = y;
  }

  // A running total that includes the loads made at start-up, so callers compare two readings.
  uint64_t pattern_loads() {
    return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS, DEFINE_PATTERN);
  }
  // Reads the colour the graphics hardware holds for an index, which the tests compare with the
  // program's own base_colour_map.
  uint16_t shown_colour(int index) const { return machine_->graphics().palette()[index]; }
};

TEST_F(PaletteTest, CyclingStepsTheHardwareColourAndWrapsAfterFifteen) {
  // (310, 120) is cell (1, 3) of page 0: base colour 1.
  std::array<uint16_t, 16> seen{};
  start([&] {
    for (auto& value : seen) {
      point_at(310, 120);  // the wait for the release polls the real pointer
      core::cycle_base_colour();
      value = shown_colour(1);
      EXPECT_EQ(core::palette.base_colour_map[1], value);
    }
  });
  // Sixteen steps starting from 1 go all the way round: the fifteenth gives 0 and the sixteenth is
  // back at 1.
  const std::array<uint16_t, 16> expected{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0, 1};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(core::palette.palette_selection, 1) << "cycling must not select";
  for (int c = 0; c < 16; ++c)
    if (c != 1) {
      EXPECT_EQ(shown_colour(c), c) << "base colour " << c;
    }
}

TEST_F(PaletteTest, CyclingActsOnlyOnTheBaseColourCells) {
  struct Case {
    const char* where;
    int16_t x, y;
    uint8_t page;
    bool restricted;
    // Empty where the press must change nothing.
    std::optional<int> stepped;  // the base colour that steps, if any
  };
  // Several points sit on an edge. Cells are 15 pixels square from (290, 70), so (319, 189) is the
  // last pixel of cell (1, 7), the highest base colour row, while y 200 gives (200 - 70) / 15 = 8,
  // the first pattern row. x 289 is one pixel left of the cells.
  for (const Case c :
       {Case{"base colour 8", 319, 189, 0, false, 8}, Case{"base colour 0", 290, 70, 0, false, 0},
        Case{"base colour 6, the panel background", 310, 165, 0, false, 6},
        Case{"base colour 14, the panel words", 297, 165, 0, false, 14},
        Case{"restricted base colour 13", 295, 150, 0, true, 13},
        Case{"page 1", 310, 120, 1, false, std::nullopt},
        Case{"pattern cell", 310, 200, 0, false, std::nullopt},
        Case{"below the cells", 310, 60, 0, false, std::nullopt},
        Case{"beside the cells", 289, 120, 0, false, std::nullopt}}) {
    SCOPED_TRACE(c.where);
    machine_.reset();
    host_ = headless::HeadlessHost{};
    SetUp();
    start([&] {
      if (c.page == 1) {
        core::palette.palette_page = 1;
        core::draw_palette_bar();
      }
      if (c.restricted) core::restrict_to_base_colours();
      point_at(c.x, c.y);
      core::cycle_base_colour();
    });
    for (int i = 0; i < 16; ++i) {
      // An empty optional equals no int, so the cases without a step expect every colour to keep
      // its own number. With stepped at 14, only index 14 is expected to change, to 15.
      const int want = c.stepped == i ? (i + 1) % 16 : i;
      EXPECT_EQ(core::palette.base_colour_map[i], want) << "base colour " << i;
      EXPECT_EQ(shown_colour(i), want) << "base colour " << i;
    }
  }
}

TEST_F(PaletteTest, OpKeyPressesStepOncePerPressHoweverLongHeld) {
  std::string text = "move 310 120\nwait 40\n";
  text += "keydown op\nwait 600\nkeyup op\nwait 40\n";  // one long press
  for (int i = 0; i < 16; ++i) text += "keydown op\nwait 20\nkeyup op\nwait 40\n";
  run_program(text);
  // One long press and sixteen short ones make 17 steps: (1 + 17) % 16 = 2. A repeat during the
  // long hold or a missed short press would end on another colour.
  EXPECT_EQ(core::palette.base_colour_map[1], 2);
  EXPECT_EQ(shown_colour(1), 2);
  EXPECT_EQ(core::palette.palette_selection, 1);
}

TEST_F(PaletteTest, PageTurnsOncePerPressHoweverLongHeld) {
  // Cell (0, 0) shows base colour 0 on page 0 and pattern 24 (colours 12 and 1) on page 1.
  for (const int hold : {20, 300, 700}) {
    SCOPED_TRACE(hold);
    machine_.reset();
    host_ = headless::HeadlessHost{};
    SetUp();
    run_program("move 300 50\ndown left\nwait " + std::to_string(hold) + "\nup left\nwait 60\n");
    EXPECT_EQ(core::palette.palette_page, 1);
    EXPECT_EQ(count_pixels(290, 70, 304, 84, 0), 0);
    EXPECT_EQ(count_pixels(290, 70, 304, 84, 12) + count_pixels(290, 70, 304, 84, 1), 225);
  }
  // The second click, at (289, 69), is just left of and below cell (0, 0) and outside the drawn
  // pad, yet it must turn the page back from 1 to 0.
  machine_.reset();
  host_ = headless::HeadlessHost{};
  SetUp();
  run_program("click 300 50\nwait 60\nclick 289 69\nwait 60\n");
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_EQ(count_pixels(290, 70, 304, 84, 0), 225);
}

TEST_F(PaletteTest, SlidingOverTheBarSelectsEachCellAndThePadFollows) {
  // From colour 0 in cell (0, 0) up the first column to cell (0, 6), base colour 14.
  run_program("drag 297 75 297 170 8\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 14);
  // The pad is 29 pixels wide and 25 high, and a base colour fills it completely.
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 14), 29 * 25);
}

TEST_F(PaletteTest, PressesBesideTheCellsSelectOnlyWhileRestricted) {
  // x 288..289 falls in column 0 by truncation; row 2 of column 0 is base colour 12.
  for (const int16_t x : {int16_t{288}, int16_t{289}}) {
    SCOPED_TRACE(x);
    start([&] {
      point_at(x, 100);
      colour::palette_press();
      // The same point is pressed before and after restricting, so the mode alone accounts for the
      // selection moving from 1 to 12.
      EXPECT_EQ(core::palette.palette_selection, 1);
      core::restrict_to_base_colours();
      colour::palette_press();
      EXPECT_EQ(core::palette.palette_selection, 12);
    });
    EXPECT_EQ(count_pixels(290, 43, 318, 67, 12), 29 * 25);
    machine_.reset();
    host_ = headless::HeadlessHost{};
    SetUp();
  }
}

TEST_F(PaletteTest, WhileRestrictedOnlyTheBaseColourRowsSelect) {
  start([&] {
    core::restrict_to_base_colours();
    // y 190 is the lowest line of row 8, directly above the last selectable line, 189. The presses
    // on the pad also check that the page cannot be turned in this mode.
    for (const int y : {190, 200, 249, 60, 43}) {  // blanked rows, then the pad
      point_at(300, static_cast<int16_t>(y));
      colour::palette_press();
      EXPECT_EQ(core::palette.palette_selection, 1) << "y " << y;
      EXPECT_EQ(core::palette.palette_page, 0) << "y " << y;
    }
    point_at(300, 189);  // row 7, column 0: base colour 7
    colour::palette_press();
    EXPECT_EQ(core::palette.palette_selection, 7);
  });
}

TEST_F(PaletteTest, RestrictionFromAPatternOnPageOne) {
  start([&] {
    core::palette.palette_page = 1;
    core::palette.palette_selection = 30;
    // Puts page 1 on the screen first, so the restriction has to replace its cells with those of
    // page 0 as well as change the state.
    core::draw_palette_bar();
    core::restrict_to_base_colours();
  });
  EXPECT_EQ(core::palette.base_colours_only, 1);
  EXPECT_EQ(core::palette.palette_page, 0);
  EXPECT_EQ(core::palette.palette_selection, 14);
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 14), 29 * 25);
  EXPECT_EQ(count_pixels(290, 70, 304, 84, 0), 225) << "page 0's cell (0, 0)";
  EXPECT_EQ(count_pixels(305, 70, 319, 84, 15), 225) << "page 0's cell (1, 0)";
  // Rows 8..11 blank but for the warning glyph in colour 10, its cell standing on (297, 198).
  int glyph_pixels = 0;
  // Counting starts at the third element, leaving the first two out of the pixel total; each set
  // bit after them is one pixel in colour 10.
  for (std::size_t i = 2; i < core::WARNING_GLYPH.size(); ++i)
    glyph_pixels += std::popcount(std::to_integer<unsigned>(core::WARNING_GLYPH[i]));
  EXPECT_EQ(count_pixels(290, 190, 319, 249, 10), glyph_pixels);
  // Four rows of 15 lines across both columns make 30 x 60 pixels, and whatever the glyph does not
  // cover must be 0.
  EXPECT_EQ(count_pixels(290, 190, 319, 249, 0), 30 * 60 - glyph_pixels);
  EXPECT_EQ(pixel(301, 236), 10) << "top row 0FE0 starts at column 4";
  EXPECT_EQ(pixel(300, 236), 0);
  EXPECT_EQ(pixel(304, 198), 10) << "bottom row 0380: columns 6..8";
  EXPECT_EQ(count_pixels(290, 198, 319, 198, 10), 3);
}

TEST_F(PaletteTest, RestrictionKeepsABaseColourSelectionAndLeavingRedrawsTheBar) {
  start([&] {
    core::palette.palette_selection = 9;
    core::restrict_to_base_colours();
    EXPECT_EQ(core::palette.palette_selection, 9);
    // A redraw during the mode restricts again.
    core::draw_palette_bar();
    // All 1800 pixels being 0 or 10 shows that the redraw did not bring the pattern cells back.
    EXPECT_EQ(count_pixels(290, 190, 319, 249, 0) + count_pixels(290, 190, 319, 249, 10), 1800);
    core::allow_all_colours();
  });
  EXPECT_EQ(core::palette.base_colours_only, 0);
  // Cell (0, 8) shows pattern 16 again, colours 14 and 10, over the glyph's place.
  EXPECT_EQ(count_pixels(290, 190, 304, 204, 14) + count_pixels(290, 190, 304, 204, 10), 225);
  // Colour 10 belongs to the glyph as well as to the pattern, so a good share of 14 is needed to
  // show that the pattern itself is there.
  EXPECT_GT(count_pixels(290, 190, 304, 204, 14), 100);
}

// Follows which pattern stays loaded after the bar is drawn, and checks that a fill loads a
// pattern only when it differs from that one.
TEST_F(PaletteTest, BarLeavesTheSelectionOrTheLastPatternCellInTheSlot) {
  struct Case {
    uint8_t page;
    uint16_t selection;
    uint16_t in_slot;
    uint64_t loads;  // pattern cells of the page, plus the pad when it holds a pattern
  };
  // Page 0 has 8 pattern cells and page 1 has 24. A base colour on the pad adds no load and leaves
  // the last cell's pattern, 23 or 47. Selection 30 adds one, giving 25, but selection 47 is
  // already loaded by the last cell, so the count stays at 24.
  for (const Case c : {Case{0, 1, 23, 8}, Case{0, 20, 20, 9}, Case{1, 5, 47, 24},
                       Case{1, 47, 47, 24}, Case{1, 30, 30, 25}}) {
    SCOPED_TRACE(testing::Message() << "page " << int{c.page} << " selection " << c.selection);
    uint64_t bar_loads = 0, reuse_loads = 0, other_loads = 0;
    start([&] {
      core::palette.palette_page = c.page;
      core::palette.palette_selection = c.selection;
      // Read after start-up, which may have loaded patterns of its own.
      const uint64_t before = pattern_loads();
      core::draw_palette_bar();
      bar_loads = pattern_loads() - before;
      EXPECT_EQ(platform::pen_state.loaded_pattern, c.in_slot);
      platform::fill_box(10, 50, 20, 60, c.in_slot);  // the pattern already in the slot
      reuse_loads = pattern_loads() - before - bar_loads;
      // Needs a pattern other than the loaded one, hence 17 should the slot hold 16.
      platform::fill_box(10, 50, 20, 60, c.in_slot == 16 ? 17 : 16);
      other_loads = pattern_loads() - before - bar_loads - reuse_loads;
    });
    EXPECT_EQ(bar_loads, c.loads);
    EXPECT_EQ(reuse_loads, 0u);
    EXPECT_EQ(other_loads, 1u);
    machine_.reset();
    host_ = headless::HeadlessHost{};
    SetUp();
  }
}

TEST_F(PaletteTest, EveryCellOfBothPagesShowsItsCode) {
  // A 4 x 4 pattern tiled over a 15 x 15 cell shows each of its pixels somewhere in the cell,
  // however the firmware aligns it, so a cell's colours are exactly its pattern's colours.
  const auto colours_of = [](core::ColourCode code) {
    std::set<uint8_t> colours;
    if (code < 16) {
      colours.insert(static_cast<uint8_t>(code));
    } else {
      // Pattern codes start at 16, so code 21 is table entry 5. Each 16-bit row packs four pixels
      // of 4 bits.
      for (const uint16_t row : core::INITIAL_PATTERN_TABLE[code - 16u])
        for (int shift = 0; shift < 16; shift += 4)
          colours.insert(static_cast<uint8_t>((row >> shift) & 0xF));
    }
    return colours;
  };
  const auto check_page = [&](int page) {
    for (int column = 0; column < 2; ++column)
      for (int row = 0; row < 12; ++row) {
        // The layout runs up one column of 12 before the next, 24 codes to a page: page 1, cell
        // (1, 3) is entry 24 + 12 + 3 = 39.
        const core::ColourCode code = core::palette_layout[24 * page + 12 * column + row];
        SCOPED_TRACE(testing::Message()
                     << "page " << page << " cell " << column << "," << row << " code " << code);
        const int x0 = 290 + 15 * column, y0 = 70 + 15 * row;
        std::set<uint8_t> shown;
        for (int y = y0; y < y0 + 15; ++y)
          for (int x = x0; x < x0 + 15; ++x) shown.insert(pixel(x, y));
        // Comparing whole sets catches a missing colour as well as a stray one.
        EXPECT_EQ(shown, colours_of(code));
      }
  };
  run_program("wait 60\n");
  check_page(0);
  machine_.reset();
  host_ = headless::HeadlessHost{};
  SetUp();
  run_program("click 300 50\nwait 60\n");
  // Stops here if the page did not turn, as every cell would otherwise be compared with the wrong
  // codes.
  ASSERT_EQ(core::palette.palette_page, 1);
  check_page(1);
}

TEST_F(PaletteTest, PressOnACellSelectsItAndRedrawsThePad) {
  // Page 0, cell (1, 9): pattern 21 (colours 10 and 2).
  run_program("click 310 210\nwait 60\n");
  EXPECT_EQ(core::palette.palette_selection, 21);
  EXPECT_EQ(count_pixels(290, 43, 318, 67, 10) + count_pixels(290, 43, 318, 67, 2), 29 * 25);
  // The sum above would also hold for a pad in one solid colour, so each colour is checked for
  // separately.
  EXPECT_GT(count_pixels(290, 43, 318, 67, 2), 0);
  EXPECT_GT(count_pixels(290, 43, 318, 67, 10), 0);
}

}  // namespace
