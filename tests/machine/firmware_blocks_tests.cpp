// The graphics firmware decodes its parameter blocks into the graphics device's typed calls:
// each block built here by hand must draw exactly what the typed call draws, and a block
// that is short or points at unmapped memory must do nothing at all.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using machine::FarAddress;
using machine::Graphics;
using machine::Machine;
using machine::Paint;
using machine::Point;
using machine::TextStyle;

using namespace machine::graphics_functions;

// Lets negative values stand in word lists, where braces would reject the narrowing: w(-1) is
// 0xFFFF and w(-3) is 0xFFFD.
constexpr uint16_t w(int v) {
  return static_cast<uint16_t>(v);
}
Paint solid(uint16_t colour) {
  return Paint{Paint::Kind::Solid, colour, 0};
}
Paint pattern(uint8_t slot) {
  return Paint{Paint::Kind::Pattern, 0, slot};
}

// Pattern slot 8 on both screens: a checker of 1 and 4, so patterned shapes show their slot.
constexpr std::array<std::byte, 8> CHECKER{std::byte{0x41}, std::byte{0x14}, std::byte{0x14},
                                           std::byte{0x41}, std::byte{0x41}, std::byte{0x14},
                                           std::byte{0x14}, std::byte{0x41}};

// The same starting picture on any screen: a box outline in colour 3, so fills have a region
// and exclusive-or shapes cross pixels that are not 0.
void prepare(Graphics& g) {
  for (int i = 30; i <= 130; ++i) {
    // Each side runs from 30 to 130 inclusive, 101 pixels, and the four sides share their corners.
    // A pixel's index is its row times the screen width plus its column.
    for (const auto& [x, y] : {std::pair{i, 30}, {i, 130}, {30, i}, {130, i}}) {
      g.video()[static_cast<std::size_t>(y) * machine::SCREEN_WIDTH + x] = 3;
    }
  }
  // The slot must hold the same bytes on each screen that will be compared, or pattern fills would
  // differ for reasons unrelated to the decoding.
  g.define_pattern(8, CHECKER);
}

// Compares pixels, palette and screen colour. Pattern slots and clip settings are not compared, so
// a test that changes those has to draw something afterwards to make the change visible.
bool same_screen(const Graphics& a, const Graphics& b) {
  return std::equal(a.video().begin(), a.video().end(), b.video().begin()) &&
         a.palette() == b.palette() && a.screen_colour() == b.screen_colour();
}

// Holds three graphics states that start out alike: the machine's own, driven through firmware
// calls; expected, driven through typed calls; and untouched, the baseline that shows whether
// anything was drawn at all.
class BlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prepare(m.graphics());
    prepare(expected);
    prepare(untouched);
  }

  // Puts bytes into a region of the program's storage and returns its far address.
  FarAddress put_bytes(std::vector<uint8_t> bytes) {
    // The region is exactly as long as the data. Tests of short attributes, long counts and
    // missing zero bytes depend on that, since anything past the last byte lies outside the
    // region.
    storage.emplace_back(bytes.size());
    std::memcpy(storage.back().data(), bytes.data(), bytes.size());
    return m.memory().map(storage.back());
  }
  FarAddress put_words(std::vector<uint16_t> words) {
    std::vector<uint8_t> bytes;
    for (const uint16_t word : words) {
      // Words are stored low byte first: 0x1234 becomes 0x34, 0x12.
      bytes.push_back(static_cast<uint8_t>(word & 0xFF));
      bytes.push_back(static_cast<uint8_t>(word >> 8));
    }
    return put_bytes(bytes);
  }
  FarAddress put_points(std::vector<Point> points) {
    std::vector<uint16_t> words;
    for (const Point& p : points) {
      // A point takes two words, x before y, so a list of three points is 12 bytes.
      words.push_back(w(p.x));
      words.push_back(w(p.y));
    }
    return put_words(words);
  }
  void call(uint16_t function, std::vector<uint16_t> block) {
    // The block is a copy, so a result the firmware writes into it is lost here. Tests that need
    // the result pass their own vector to m.firmware().
    m.firmware(machine::SUBSYSTEM_GRAPHICS, function, 0, block);
  }
  // A call whose block is far attributes, a far point list and its count.
  void point_call(uint16_t function, std::vector<uint16_t> attributes, std::vector<Point> points) {
    const FarAddress a = put_words(attributes);
    const FarAddress p = put_points(points);
    // The block is five words: offset and segment of the attributes, offset and segment of the
    // points, then the count. TRIANGLE gives a count of 3.
    call(function, {a.offset, a.segment, p.offset, p.segment, w(static_cast<int>(points.size()))});
  }

  machine_test::FakeHost host;
  // The host is declared before the machine because the machine is built from it. Members are
  // destroyed in reverse order, so the host also outlives the machine.
  Machine m{host};
  Graphics expected;
  Graphics untouched;
  std::deque<std::vector<std::byte>> storage;  // a deque: regions never move
};

// One row of the table: the same drawing asked for in two ways, which must leave equal screens.
struct Case {
  const char* name;
  std::function<void(BlocksTest&)> through_firmware;
  std::function<void(Graphics&)> typed;
};

// Friend-free access to the fixture helpers from the table.
class BlocksTable : public BlocksTest {
 public:
  using BlocksTest::call;
  using BlocksTest::point_call;
  using BlocksTest::put_bytes;
  using BlocksTest::put_points;
  using BlocksTest::put_words;
  void TestBody() override {}
};

const std::vector<Point> TRIANGLE{{10, 10}, {60, 25}, {60, 70}};
// Its edges cross the box outline from prepare(), so the line passes over pixels of colour 3 as
// well as 0.
const std::vector<Point> THROUGH_BOX{{20, 80}, {140, 90}, {80, 140}};
// Lies wholly to the right of the box, which ends at column 130, so a fill here covers blank
// pixels.
const std::vector<Point> SQUARE{{200, 10}, {260, 10}, {260, 60}, {200, 60}};
// Covers 320 by 250 pixels, far more than the clip rectangle used below, so a fill shows at once
// whether clipping was in force.
const std::vector<Point> WIDE{{0, 0}, {319, 0}, {319, 249}, {0, 249}};

std::vector<Case> cases() {
  using T = BlocksTable;
  auto as = [](BlocksTest& t) -> T& { return static_cast<T&>(t); };
  return {
      {"polyline, solid colour",
       [as](BlocksTest& t) {
         // Counting words from 0, word 1 is the pattern slot and word 2 the colour. Slot 0 here
         // leaves the solid colour 5 in use.
         as(t).point_call(DRAW_POLYLINE, {1, 0, 5, 0, 0}, TRIANGLE);
       },
       [](Graphics& g) { g.draw_polyline(solid(5), TRIANGLE); }},
      {"polyline, pattern slot",
       [as](BlocksTest& t) {
         // Slot 8 in word 1 selects the pattern although word 0 is 0. For lines the slot alone
         // makes the difference.
         as(t).point_call(DRAW_POLYLINE, {0, 8, 0, 0, 0}, THROUGH_BOX);
       },
       [](Graphics& g) { g.draw_polyline(pattern(8), THROUGH_BOX); }},
      {"polyline, exclusive-or over the box",
       [as](BlocksTest& t) {
         // 270 does not fit in a byte, so this also shows that the colour word is passed on whole.
         as(t).point_call(DRAW_POLYLINE, {1, 0, 270, 0, 0}, THROUGH_BOX);
       },
       [](Graphics& g) { g.draw_polyline(solid(270), THROUGH_BOX); }},
      {"markers, colour in word 3",
       [as](BlocksTest& t) {
         // Marker attributes have six words with the colour in word 3, one place later than for
         // lines and fills. One call with two points must equal two typed calls, and the first
         // marker sits on the box's top edge.
         as(t).point_call(DRAW_MARKERS, {1, 1, 1, 270, 0, 0}, {{35, 30}, {200, 200}});
       },
       [](Graphics& g) {
         g.draw_marker(270, Point{35, 30});
         g.draw_marker(270, Point{200, 200});
       }},
      {"fill polygon, solid colour",
       [as](BlocksTest& t) {
         as(t).point_call(FILL_POLYGON, {1, 0, 4, 0, 0}, SQUARE);
       },
       [](Graphics& g) { g.fill_polygon(solid(4), SQUARE); }},
      {"fill polygon, pattern",
       [as](BlocksTest& t) {
         // A filled shape with a pattern has 2 in word 0 and the slot in word 1; the colour word
         // is 0 and plays no part in the expected result.
         as(t).point_call(FILL_POLYGON, {2, 8, 0, 0, 0}, SQUARE);
       },
       [](Graphics& g) { g.fill_polygon(pattern(8), SQUARE); }},
      {"flood fill, solid colour",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({1, 0, 9, 0, 0, 0, 0});
         // The seed follows the attribute address directly, with no point list. (80, 70) is inside
         // the box, whose outline bounds the fill.
         as(t).call(FLOOD_FILL, {a.offset, a.segment, 80, 70});
       },
       [](Graphics& g) {
         g.flood_fill(solid(9), Point{80, 70});
       }},
      {"flood fill, pattern",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({2, 8, 0, 0, 0, 0, 0});
         as(t).call(FLOOD_FILL, {a.offset, a.segment, 80, 70});
       },
       [](Graphics& g) {
         g.flood_fill(pattern(8), Point{80, 70});
       }},
      {"circle outline",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({0, 0, 12, 0, 0});
         // Centre and radius are followed by two more words. The typed call has no counterpart for
         // them, yet the block must contain them: the bad-block table has a circle that lacks them
         // and must draw nothing.
         as(t).call(DRAW_CIRCLE, {a.offset, a.segment, 160, 120, 30, 0, 0});
       },
       [](Graphics& g) {
         // Word 0 of the attributes was 0, which gives an outline, hence false. The two disc cases
         // below have 1 and 2 there and expect true.
         g.draw_circle(solid(12), false, Point{160, 120}, 30);
       }},
      {"solid disc",
       [as](BlocksTest& t) {
         // The disc is centred on the box's bottom right corner, so it is drawn over existing
         // outline pixels too.
         const FarAddress a = as(t).put_words({1, 0, 12, 0, 0});
         as(t).call(DRAW_CIRCLE, {a.offset, a.segment, 130, 130, 20, 0, 0});
       },
       [](Graphics& g) {
         g.draw_circle(solid(12), true, Point{130, 130}, 20);
       }},
      {"patterned disc",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({2, 8, 0, 0, 0});
         as(t).call(DRAW_CIRCLE, {a.offset, a.segment, 250, 180, 25, 0, 0});
       },
       [](Graphics& g) {
         g.draw_circle(pattern(8), true, Point{250, 180}, 25);
       }},
      {"ellipse, radii in words 5 and 6",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({1, 0, 13, 0, 0});
         // Word 4 is 0 and has no counterpart in the typed call; the radii come after it. The
         // unequal radii 25 and 15 would expose a swap of x and y.
         as(t).call(DRAW_ELLIPSE, {a.offset, a.segment, 200, 180, 0, 25, 15});
       },
       [](Graphics& g) {
         g.draw_ellipse(solid(13), Point{200, 180}, 25, 15);
       }},
      {"ellipse, patterned line",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({0, 8, 0, 0, 0});
         // Centre (80, 80) with both radii 40 keeps the curve between 40 and 120, inside the box.
         as(t).call(DRAW_ELLIPSE, {a.offset, a.segment, 80, 80, 0, 40, 40});
       },
       [](Graphics& g) {
         g.draw_ellipse(pattern(8), Point{80, 80}, 40, 40);
       }},
      {"built-in text up to the zero byte, scales in words 1 and 2",
       [as](BlocksTest& t) {
         // The two scales are deliberately unequal, because the typed style takes them the other
         // way round: words 1 and 2 hold 2 and 3, while TextStyle lists 3 before 2. Word 3 is the
         // colour, 14.
         const FarAddress a = as(t).put_words({0, 2, 3, 14, 1, 0, 0});
         // The X after the zero byte must not appear. A length of w(-1) means the text runs up to
         // the zero.
         const FarAddress s = as(t).put_bytes({'H', 'i', '!', 0, 'X'});
         as(t).call(DRAW_TEXT, {a.offset, a.segment, s.offset, s.segment, 10, 200, w(-1)});
       },
       [](Graphics& g) {
         const uint8_t text[] = {'H', 'i', '!'};
         g.draw_text(TextStyle{14, 3, 2, 1, {}}, text, Point{10, 200});
       }},
      {"built-in text of a given length",
       [as](BlocksTest& t) {
         const FarAddress a = as(t).put_words({0, 1, 1, 270, 1, 0, 0});
         const FarAddress s = as(t).put_bytes({'O', 'K', '?'});
         // With a length of 2 the question mark is left out, and no zero byte is needed to end the
         // text.
         as(t).call(DRAW_TEXT, {a.offset, a.segment, s.offset, s.segment, 40, 100, 2});
       },
       [](Graphics& g) {
         const uint8_t text[] = {'O', 'K'};
         g.draw_text(TextStyle{270, 1, 1, 1, {}}, text, Point{40, 100});
       }},
      {"program font at the far address in words 5 and 6, glyph 0 included",
       [as](BlocksTest& t) {
         const FarAddress f = as(t).put_bytes({4, 3, 0x90, 0x60, 0x90, 0xF0, 0x00, 0xF0});
         // Word 4 is 2 here, where the built-in text cases have 1, and words 5 and 6 carry the
         // font's offset and segment. The font must therefore be mapped before this block is
         // built.
         const FarAddress a = as(t).put_words({0, 2, 1, 10, 2, f.offset, f.segment});
         const FarAddress s = as(t).put_bytes({1, 0, 1});
         // The explicit length 3 makes the zero in the middle a character to draw rather than the
         // end of the text.
         as(t).call(DRAW_TEXT, {a.offset, a.segment, s.offset, s.segment, 150, 20, 3});
       },
       [](Graphics& g) {
         static const std::byte font[] = {std::byte{4},    std::byte{3},    std::byte{0x90},
                                          std::byte{0x60}, std::byte{0x90}, std::byte{0xF0},
                                          std::byte{0x00}, std::byte{0xF0}};
         const uint8_t text[] = {1, 0, 1};
         g.draw_text(TextStyle{10, 1, 2, 2, font}, text, Point{150, 20});
       }},
      {"clip rectangle, then clipping on, then a fill",
       [as](BlocksTest& t) {
         // The rectangle's corners start at word 1. The leading 1 is not handed to the typed call.
         as(t).call(SET_CLIP_RECTANGLE, {1, 50, 60, 100, 110});
         as(t).call(SET_CLIPPING, {1});
         // Neither clip call draws anything, so the case needs a fill to make the clip visible to
         // same_screen().
         as(t).point_call(FILL_POLYGON, {1, 0, 7, 0, 0}, WIDE);
       },
       [](Graphics& g) {
         g.set_clip_rectangle(50, 60, 100, 110);
         g.set_clipping(true);
         g.fill_polygon(solid(7), WIDE);
       }},
      {"clip rectangle alone does not switch clipping on",
       [as](BlocksTest& t) {
         as(t).call(SET_CLIP_RECTANGLE, {1, common::CANVAS_LEFT, common::CANVAS_BOTTOM,
                                         common::CANVAS_RIGHT, common::CANVAS_TOP});
         as(t).point_call(FILL_POLYGON, {1, 0, 7, 0, 0}, WIDE);
       },
       [](Graphics& g) { g.fill_polygon(solid(7), WIDE); }},
      {"clipping switched on and off again",
       [as](BlocksTest& t) {
         as(t).call(SET_CLIP_RECTANGLE, {1, 50, 60, 100, 110});
         as(t).call(SET_CLIPPING, {1});
         // The rectangle is still set at this point, but with clipping off the fill must again
         // cover the whole shape.
         as(t).call(SET_CLIPPING, {0});
         as(t).point_call(FILL_POLYGON, {1, 0, 7, 0, 0}, WIDE);
       },
       [](Graphics& g) { g.fill_polygon(solid(7), WIDE); }},
      {"palette entry: index, colour",
       [as](BlocksTest& t) {
         // No drawing is needed here, since same_screen() compares the palettes as well.
         as(t).call(SET_PALETTE_ENTRY, {3, 12});
       },
       [](Graphics& g) { g.set_palette_entry(3, 12); }},
      {"pattern words become the pattern table's bytes in order",
       [as](BlocksTest& t) {
         // Word 0 is the slot and the next four words are the eight pattern bytes, low byte first:
         // 0x1234 gives 0x34 and then 0x12.
         as(t).call(DEFINE_PATTERN, {9, 0x1234, 0x5678, 0x9ABC, 0xDEF0});
         // Pattern slots are not part of the screen comparison, so the new pattern has to be used
         // in a fill.
         as(t).point_call(FILL_POLYGON, {2, 9, 0, 0, 0}, SQUARE);
       },
       [](Graphics& g) {
         const std::array<std::byte, 8> bytes{std::byte{0x34}, std::byte{0x12}, std::byte{0x78},
                                              std::byte{0x56}, std::byte{0xBC}, std::byte{0x9A},
                                              std::byte{0xF0}, std::byte{0xDE}};
         g.define_pattern(9, bytes);
         g.fill_polygon(pattern(9), SQUARE);
       }},
      {"copy rectangle leaving out index 0",
       [as](BlocksTest& t) {
         // Words 0 to 3 are the source corners, words 4 and 5 the destination. The index to leave
         // out is the last word, word 7; word 6 has no counterpart in the typed call.
         as(t).call(COPY_RECTANGLE, {30, 30, 130, 130, 150, 40, 0, 0});
       },
       [](Graphics& g) { g.copy_rectangle(30, 30, 130, 130, 150, 40, 0); }},
      {"copy rectangle, opaque",
       [as](BlocksTest& t) {
         // Source and destination overlap from 60 to 99 in both directions, so the order in which
         // pixels are read and written matters too. The 99 in word 7 reaches the typed call as the
         // index to leave out.
         as(t).call(COPY_RECTANGLE, {0, 0, 99, 99, 60, 60, 0, 99});
       },
       [](Graphics& g) { g.copy_rectangle(0, 0, 99, 99, 60, 60, 99); }},
      {"screen colour", [as](BlocksTest& t) { as(t).call(SET_SCREEN_COLOUR, {6}); },
       [](Graphics& g) { g.set_screen_colour(6); }},
      {"open clears the screen", [as](BlocksTest& t) { as(t).call(OPEN, {}); },
       [](Graphics& g) { g.open(); }},
  };
}

TEST_F(BlocksTest, EachBlockDrawsWhatTheTypedCallDraws) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    // Each case maps its own regions, so none may use a far address from an earlier case.
    storage.clear();
    // Assigning the whole object resets pixels, palette, clip settings and pattern slots together.
    // Without this, clipping or a palette change from one case would carry over into the next.
    m.graphics() = untouched;
    expected = untouched;
    c.through_firmware(*this);
    c.typed(expected);
    // A case only shows the decoding when the typed call changes something.
    EXPECT_FALSE(same_screen(expected, untouched)) << "the typed call changed nothing";
    EXPECT_TRUE(same_screen(m.graphics(), expected));
  }
}

TEST_F(BlocksTest, ResultsComeBackInTheBlock) {
  m.graphics().video()[static_cast<std::size_t>(130) * machine::SCREEN_WIDTH + 31] = 3;
  // The result word starts as 0xFFFF, which is none of the expected answers, so even a result of 0
  // proves that the firmware wrote it.
  std::vector<uint16_t> pixel{31, 130, 0xFFFF};
  m.firmware(machine::SUBSYSTEM_GRAPHICS, READ_PIXEL, 0, pixel);
  EXPECT_EQ(pixel[2], 3);
  // Row 131 is just below the box's bottom edge at row 130, so the pixel there is still 0.
  pixel = {31, 131, 0xFFFF};
  m.firmware(machine::SUBSYSTEM_GRAPHICS, READ_PIXEL, 0, pixel);
  EXPECT_EQ(pixel[2], 0);
  pixel = {w(-1), 131, 0xFFFF};
  m.firmware(machine::SUBSYSTEM_GRAPHICS, READ_PIXEL, 0, pixel);
  EXPECT_EQ(pixel[2], 0);  // off the screen

  // The colour is set through one block and read back through another, which ties the two
  // functions together.
  call(SET_SCREEN_COLOUR, {11});
  std::vector<uint16_t> colour{0};
  m.firmware(machine::SUBSYSTEM_GRAPHICS, GET_SCREEN_COLOUR, 0, colour);
  EXPECT_EQ(colour[0], 11);
}

TEST_F(BlocksTest, ImageBuffersGoThroughFarAddresses) {
  // Columns 28 to 131 make 104 and rows 30 to 130 make 101, both ends included. The size must
  // match the corners saved below, which enclose the whole box.
  const std::size_t bytes = Graphics::image_bytes(104, 101);
  std::vector<std::byte> typed_buffer(bytes);
  storage.emplace_back(bytes);
  std::vector<std::byte>& buffer = storage.back();
  // The vector must not be resized after this, because the mapping refers to its present storage.
  const FarAddress at = m.memory().map(buffer);

  call(SAVE_IMAGE, {at.offset, at.segment, 28, 30, 131, 130});
  expected.save_image(typed_buffer, 28, 30, 131, 130);
  EXPECT_EQ(buffer, typed_buffer);
  // A buffer of nothing but zeros would make the comparison above meaningless, so at least one
  // byte must differ.
  EXPECT_NE(std::count(buffer.begin(), buffer.end(), std::byte{0}),
            static_cast<std::ptrdiff_t>(bytes));

  // Restoring swaps image and screen, so both sides must do it once, each with its own buffer.
  call(RESTORE_IMAGE, {at.offset, at.segment, 180, 120});
  expected.restore_image(typed_buffer, 180, 120);
  EXPECT_TRUE(same_screen(m.graphics(), expected));
  EXPECT_EQ(buffer, typed_buffer);  // the exchange wrote the screen's old pixels back

  // The buffers now hold what the exchange put there, not the box saved first, so this step
  // depends on the one before it. Of the four closing words, three have a counterpart in the typed
  // call.
  call(OVERLAY_IMAGE, {at.offset, at.segment, 0, 0, 0, 0});
  expected.overlay_image(typed_buffer, 0, 0, 0);
  EXPECT_TRUE(same_screen(m.graphics(), expected));
  EXPECT_FALSE(same_screen(expected, untouched));
}

TEST_F(BlocksTest, SavingIntoARegionTooSmallLeavesItAlone) {
  // Filled with 0x5A rather than 0, so that even a partial write of blank pixels would show.
  storage.emplace_back(40, std::byte{0x5A});
  const FarAddress at = m.memory().map(storage.back());
  // Corners 0 to 99 both ways ask for 10,000 pixels, while the region has 40 bytes.
  call(SAVE_IMAGE, {at.offset, at.segment, 0, 0, 99, 99});
  EXPECT_EQ(storage.back(), std::vector<std::byte>(40, std::byte{0x5A}));
}

TEST_F(BlocksTest, BadBlocksDoNothing) {
  // Well-formed pieces for the table below. An entry pairs them with a defect, so that the defect,
  // not some other part of the block, is what stops the call.
  const FarAddress line = put_words({1, 0, 5, 0, 0});
  const FarAddress fill = put_words({1, 0, 4, 0, 0, 0, 0});
  const FarAddress text = put_words({0, 1, 1, 15, 1, 0, 0});
  // Word 4 is 2, which asks for a program font, and words 5 and 6 point at offset 0 of the
  // unmapped segment.
  const FarAddress font_text = put_words({0, 1, 1, 15, 2, 0, 999});
  // Two words, where line attributes have five, so the block ends before the colour.
  const FarAddress short_attributes = put_words({1, 0});
  // Three points fill 12 bytes. A count of 4 would need 16, and w(-3) read as an unsigned count
  // would be 65533.
  const FarAddress points = put_points({{10, 10}, {100, 100}, {10, 100}});
  const FarAddress chars = put_bytes({'A', 'B', 0});
  const uint16_t nowhere = 999;  // a segment nothing was mapped to

  struct Bad {
    const char* name;
    uint16_t function;
    std::vector<uint16_t> block;
  };
  const Bad bad[] = {
      {"polyline, unmapped attributes",
       DRAW_POLYLINE,
       {0, nowhere, points.offset, points.segment, 3}},
      {"polyline, null attributes", DRAW_POLYLINE, {0, 0, points.offset, points.segment, 3}},
      {"polyline, unmapped points", DRAW_POLYLINE, {line.offset, line.segment, 0, nowhere, 3}},
      {"polyline, more points than the list",
       DRAW_POLYLINE,
       {line.offset, line.segment, points.offset, points.segment, 4}},
      {"polyline, negative count",
       DRAW_POLYLINE,
       {line.offset, line.segment, points.offset, points.segment, w(-3)}},
      {"polyline, offset past the region",
       DRAW_POLYLINE,
       {line.offset, line.segment, 200, points.segment, 1}},
      {"polyline, block one word short",
       DRAW_POLYLINE,
       {line.offset, line.segment, points.offset, points.segment}},
      {"polyline, attributes too short",
       DRAW_POLYLINE,
       {short_attributes.offset, short_attributes.segment, points.offset, points.segment, 3}},
      {"markers, unmapped attributes",
       DRAW_MARKERS,
       {0, nowhere, points.offset, points.segment, 1}},
      {"markers, attributes without a colour word",
       DRAW_MARKERS,
       {line.offset, short_attributes.segment, points.offset, points.segment, 1}},
      {"fill, unmapped points", FILL_POLYGON, {fill.offset, fill.segment, 0, nowhere, 3}},
      {"fill, no block", FILL_POLYGON, {}},
      {"flood fill, unmapped attributes", FLOOD_FILL, {0, nowhere, 80, 80}},
      {"flood fill, no seed", FLOOD_FILL, {fill.offset, fill.segment, 80}},
      {"circle, unmapped attributes", DRAW_CIRCLE, {0, nowhere, 80, 80, 20, 0, 0}},
      {"circle, no radius", DRAW_CIRCLE, {fill.offset, fill.segment, 80, 80}},
      {"circle, block short of its two closing words",
       DRAW_CIRCLE,
       {fill.offset, fill.segment, 80, 80, 20}},
      {"ellipse, block short of the y radius",
       DRAW_ELLIPSE,
       {line.offset, line.segment, 80, 80, 0, 20}},
      {"text, unmapped characters",
       DRAW_TEXT,
       {text.offset, text.segment, 0, nowhere, 10, 10, w(-1)}},
      {"text, unmapped attributes",
       DRAW_TEXT,
       {0, nowhere, chars.offset, chars.segment, 10, 10, w(-1)}},
      {"text, unmapped program font",
       DRAW_TEXT,
       {font_text.offset, font_text.segment, chars.offset, chars.segment, 10, 10, w(-1)}},
      {"text, no length",
       DRAW_TEXT,
       {text.offset, text.segment, chars.offset, chars.segment, 10, 10}},
      {"clip rectangle, short", SET_CLIP_RECTANGLE, {1, 0, 0, 10}},
      {"palette, no colour", SET_PALETTE_ENTRY, {3}},
      {"pattern, short", DEFINE_PATTERN, {8, 0, 0, 0}},
      {"copy, no key", COPY_RECTANGLE, {30, 30, 130, 130, 150, 40, 0}},
      {"save, unmapped buffer", SAVE_IMAGE, {0, nowhere, 0, 0, 10, 10}},
      {"restore, unmapped buffer", RESTORE_IMAGE, {0, nowhere, 0, 0}},
      {"overlay, unmapped buffer", OVERLAY_IMAGE, {0, nowhere, 0, 0, 0, 0}},
      {"read pixel, no result word", READ_PIXEL, {30, 30}},
      {"no such function", 0x3F, {1, 2, 3, 4, 5, 6, 7, 8}},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.name);
    std::vector<uint16_t> block = b.block;
    // Kept because a failed call must leave the caller's block alone as well: a pixel read without
    // a result word has nowhere to put its answer.
    const std::vector<uint16_t> before = block;
    m.firmware(machine::SUBSYSTEM_GRAPHICS, b.function, 0, block);
    // The machine is not reset between entries, so a stray drawing would also fail the entries
    // after it. The first failing name is the one to look at.
    EXPECT_TRUE(same_screen(m.graphics(), untouched));
    EXPECT_EQ(block, before);
  }
  // The pattern slot was not redefined by the short block: a pattern fill still shows it.
  point_call(FILL_POLYGON, {2, 8, 0, 0, 0}, SQUARE);
  // This is the first drawing on either screen, so they match only if slot 8 still holds the
  // checker.
  expected.fill_polygon(pattern(8), SQUARE);
  EXPECT_TRUE(same_screen(m.graphics(), expected));
}

TEST_F(BlocksTest, TextNeverReadsPastItsRegion) {
  const FarAddress a = put_words({0, 1, 1, 15, 1, 0, 0});
  // The region ends right after the C, so the end of the region is the one thing that can stop the
  // text.
  const FarAddress s = put_bytes({'A', 'B', 'C'});  // no zero byte
  call(DRAW_TEXT, {a.offset, a.segment, s.offset, s.segment, 10, 10, w(-1)});
  // An explicit length that is too long is cut to the region as well: 200 asked for, 3 drawn. It
  // is drawn at row 50, away from the first text, so each call can be judged by itself.
  call(DRAW_TEXT, {a.offset, a.segment, s.offset, s.segment, 10, 50, 200});
  const uint8_t abc[] = {'A', 'B', 'C'};
  expected.draw_text(TextStyle{15, 1, 1, 1, {}}, abc, Point{10, 10});
  expected.draw_text(TextStyle{15, 1, 1, 1, {}}, abc, Point{10, 50});
  EXPECT_FALSE(same_screen(expected, untouched));
  EXPECT_TRUE(same_screen(m.graphics(), expected));
}

TEST_F(BlocksTest, AttributeBlocksAreReadAtEachCall) {
  // The program rewrites a block's colour word between two fills; the second fill must see it.
  storage.emplace_back(10);
  // This reference stays valid when put_points() adds another region, because adding at the end of
  // a deque does not move its elements.
  std::vector<std::byte>& attributes = storage.back();
  const FarAddress a = m.memory().map(attributes);
  const FarAddress p = put_points(SQUARE);
  machine::write_word(attributes, 0, 1);
  // The offset is in bytes, so 4 is word 2, the colour. The ten bytes start as zeros, which leaves
  // the pattern slot at 0 and the fill solid.
  machine::write_word(attributes, 4, 263);
  call(FILL_POLYGON, {a.offset, a.segment, p.offset, p.segment, 4});
  // Changes the mapped storage directly, with no call to tell the machine. Had the firmware kept
  // the attributes from the first call, it would fill with 263 twice.
  machine::write_word(attributes, 4, 0);
  call(FILL_POLYGON, {a.offset, a.segment, p.offset, p.segment, 4});
  expected.fill_polygon(solid(263), SQUARE);
  // Both fills are repeated in the same order, so the final picture reflects the two colours one
  // after the other.
  expected.fill_polygon(solid(0), SQUARE);
  EXPECT_TRUE(same_screen(m.graphics(), expected));
}

TEST_F(BlocksTest, CallsAreCountedPerFunction) {
  for (int i = 0; i < 3; ++i) point_call(DRAW_POLYLINE, {1, 0, 5, 0, 0}, TRIANGLE);
  call(SET_CLIPPING, {0});
  call(DRAW_POLYLINE, {});  // a call that does nothing is still a call
  const machine::CallCounts& counts = m.counts();
  // Three complete polylines plus the one with an empty block make 4.
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_GRAPHICS, DRAW_POLYLINE), 4u);
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_GRAPHICS, SET_CLIPPING), 1u);
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_GRAPHICS, FILL_POLYGON), 0u);
  // The same function number under another subsystem has its own count, which the polylines must
  // not raise.
  EXPECT_EQ(counts.firmware(machine::SUBSYSTEM_POINTER, DRAW_POLYLINE), 0u);
}

}  // namespace
