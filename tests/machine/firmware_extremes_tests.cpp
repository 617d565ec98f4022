// Extreme words through the graphics firmware's blocks: the int16 ends, -1, the screen edges
// and lengths and scales of 0xFFFF, in coordinates, counts, radii, scales, attribute words and
// image headers. Whatever arrives, drawing stays inside the clip rectangle while clipping is
// on, nothing is written outside a mapped region (guard bytes around each one), only result
// words of a block change, and every call ends. The sanitizer build checks the arithmetic.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "common/canvas_geometry.h"
#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using machine::FarAddress;
using machine::Machine;

using namespace machine::graphics_functions;

// These are raw 16-bit words because a firmware block carries nothing else. The same word serves
// as a signed coordinate or an unsigned count, so 0x8000 is -32768 in one place and 32768 in
// another.
constexpr uint16_t MIN = 0x8000;  // -32768
constexpr uint16_t MAX = 0x7FFF;  // 32767
constexpr uint16_t M1 = 0xFFFF;   // -1, or 65535 unsigned

constexpr std::size_t GUARD_BYTES = 64;
// A stray write shows up if it stores something other than 0xA5; the 0x37 filler of image()
// differs from it.
constexpr std::byte GUARD{0xA5};

// The canvas, as the program clips to it.
constexpr int CLIP_X0 = 0, CLIP_Y0 = 42, CLIP_X1 = 287, CLIP_Y1 = 249;

// One machine serves a whole test, not one row of the table, so the screen, palette, patterns and
// clip state a row leaves behind are what the next row starts from. Mapped regions pile up in the
// same way and are checked again after later rows.
class ExtremesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::mt19937 random(77);
    // Noise over indices 0 to 15 rather than a blank screen: a stray pixel of one colour then
    // matches what was there by chance about once in 16, so even a short run of them is noticed.
    for (uint8_t& p : m.graphics().video()) p = static_cast<uint8_t>(random() & 0x0F);
    const std::array<std::byte, 8> pattern{std::byte{0x12}, std::byte{0x34}, std::byte{0x56},
                                           std::byte{0x78}, std::byte{0x9A}, std::byte{0xBC},
                                           std::byte{0xDE}, std::byte{0xF0}};
    // Slot 8 is the one the rows name in the second attribute word, as in {2, 8, 0, 0, 0}, so it
    // has to exist before any row runs.
    m.graphics().define_pattern(8, pattern);
  }

  // A region of program storage with guard bytes either side that the firmware is never given.
  FarAddress region(std::vector<uint8_t> bytes) {
    // Eight bytes of content give a vector of 136, with the content at 64 to 71. The mapped span
    // points into this vector, so neither it nor its buffer may move or be resized afterwards.
    std::vector<std::byte>& r = storage.emplace_back(bytes.size() + 2 * GUARD_BYTES, GUARD);
    // An empty vector may give a null data pointer, which memcpy must not be handed even for zero
    // bytes.
    if (!bytes.empty()) std::memcpy(r.data() + GUARD_BYTES, bytes.data(), bytes.size());
    return m.memory().map(std::span(r).subspan(GUARD_BYTES, bytes.size()));
  }
  FarAddress words(std::vector<uint16_t> values) {
    std::vector<uint8_t> bytes;
    // Low byte first, as the firmware reads its words: 0x8000 is stored as 00 80.
    for (const uint16_t v : values) {
      bytes.push_back(static_cast<uint8_t>(v & 0xFF));
      bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    return region(bytes);
  }
  // An image buffer of the given size whose header claims width and height.
  FarAddress image(std::size_t bytes, uint16_t width, uint16_t height) {
    // Nothing ties the claimed size to the buffer, which is what lets a header lie. The six header
    // bytes are two fixed marks, then width and height low byte first, so a width of 288 (0x0120)
    // is stored as 20 01.
    std::vector<uint8_t> b(bytes, 0x37);
    if (bytes >= 6) {
      b[0] = 0x49, b[1] = 0x4D;
      b[2] = static_cast<uint8_t>(width), b[3] = static_cast<uint8_t>(width >> 8);
      b[4] = static_cast<uint8_t>(height), b[5] = static_cast<uint8_t>(height >> 8);
    }
    return region(b);
  }

  // A failed ASSERT leaves this method but not its caller, so a test goes on to the next row after
  // a failure here. The same holds for the other void helpers.
  void expect_guards_intact() const {
    for (const std::vector<std::byte>& r : storage) {
      for (std::size_t i = 0; i < GUARD_BYTES; ++i) {
        ASSERT_EQ(r[i], GUARD) << "written before a region of " << r.size() - 2 * GUARD_BYTES;
        // Counts inwards from the last byte of the vector, so i = 63 is the guard byte next to the
        // region.
        ASSERT_EQ(r[r.size() - 1 - i], GUARD)
            << "written after a region of " << r.size() - 2 * GUARD_BYTES;
      }
    }
  }

  // Calls the function; only its result word (if it has one) may change in the block.
  void call(uint16_t function, std::vector<uint16_t> block) {
    // The firmware is given the block to write in, so the words are copied first to have something
    // to compare with.
    const std::vector<uint16_t> before = block;
    m.firmware(machine::SUBSYSTEM_GRAPHICS, function, 0, block);
    for (std::size_t i = 0; i < block.size(); ++i) {
      // The exempt index is the place of the result word: {x, y, result} for READ_PIXEL, the first
      // word for the other two. The loop is bounded by the block's own size, so a block cut short
      // of its result word is still checked correctly.
      const bool result = (function == READ_PIXEL && i == 2) ||
                          (function == GET_SCREEN_COLOUR && i == 0) ||
                          (function == READ_SCAN_POSITION && i == 0);
      if (!result) {
        ASSERT_EQ(block[i], before[i]) << "block word " << i << " changed";
      }
    }
  }

  std::vector<uint8_t> screen() const {
    return {m.graphics().video().begin(), m.graphics().video().end()};
  }

  void expect_outside_clip_unchanged(const std::vector<uint8_t>& before) const {
    const auto after = screen();
    for (int y = 0; y < machine::SCREEN_HEIGHT; ++y) {
      for (int x = 0; x < machine::SCREEN_WIDTH; ++x) {
        // The bounds are inclusive. Of 320 x 250 = 80,000 pixels the clip holds 288 x 208 =
        // 59,904, which leaves 20,096 to compare.
        if (x >= CLIP_X0 && x <= CLIP_X1 && y >= CLIP_Y0 && y <= CLIP_Y1) continue;
        const std::size_t i = static_cast<std::size_t>(y) * machine::SCREEN_WIDTH + x;
        ASSERT_EQ(after[i], before[i]) << "pixel " << x << ", " << y << " outside the clip";
      }
    }
  }

  // Must stay above the machine: members are built in the order declared, and the machine takes a
  // reference to the host.
  machine_test::FakeHost host;
  Machine m{host};
  std::deque<std::vector<std::byte>> storage;  // a deque: regions never move
};

// The run member is a plain function pointer, so the lambdas in the table cannot capture; a row
// reaches everything through the fixture it is passed.
struct Row {
  const char* name;
  void (*run)(ExtremesTest&);
};

// Friend-free access to the fixture's helpers from the table.
class Access : public ExtremesTest {
 public:
  using ExtremesTest::call;
  using ExtremesTest::image;
  using ExtremesTest::region;
  using ExtremesTest::words;
  void TestBody() override {}
};
Access& as(ExtremesTest& t) {
  return static_cast<Access&>(t);
}

// A point-list call: attributes, a list of points, and the count word to pass.
void point_call(ExtremesTest& t, uint16_t function, std::vector<uint16_t> attributes,
                std::vector<uint16_t> points, uint16_t count) {
  // Each call maps new regions just as long as their lists. The count is passed separately and
  // need not match the points, which is how a row asks for more than the region holds.
  const FarAddress a = as(t).words(std::move(attributes));
  const FarAddress p = as(t).words(std::move(points));
  as(t).call(function, {a.offset, a.segment, p.offset, p.segment, count});
}

// As with point_call, the length is independent of the text. The attribute words number seven
// here, since the last two carry a font address.
void text_call(ExtremesTest& t, std::vector<uint16_t> attributes, std::vector<uint8_t> text,
               uint16_t x, uint16_t y, uint16_t length) {
  const FarAddress a = as(t).words(std::move(attributes));
  const FarAddress s = as(t).region(std::move(text));
  as(t).call(DRAW_TEXT, {a.offset, a.segment, s.offset, s.segment, x, y, length});
}

// Each row runs twice, first clipped and then over the whole screen, and must leave the clip
// rectangle at the canvas, because the checks on it and on later rows are made against that.
const Row ROWS[] = {
    {"polyline corner to corner of the int16 plane",
     [](ExtremesTest& t) {
       // The line spans 32767 - (-32768) = 65535 in both directions, so even the difference of two
       // coordinates does not fit in an int16.
       point_call(t, DRAW_POLYLINE, {1, 0, 270, 0, 0}, {MIN, MIN, MAX, MAX}, 2);
     }},
    {"closed polyline through the four int16 corners, patterned",
     [](ExtremesTest& t) {
       // The fifth point repeats the first, which closes the figure. Its edges run along the
       // border of the plane and miss the screen altogether.
       point_call(t, DRAW_POLYLINE, {0, 8, 0, 0, 0},
                  {MIN, MIN, MIN, MAX, MAX, MAX, MAX, MIN, MIN, MIN}, 5);
     }},
    {"polyline count past the list and of 0x7FFF, 0x8000, 0xFFFF",
     [](ExtremesTest& t) {
       // The list has two points in 8 bytes. A count of 3 wants 12, and 0xFFFF wants 262,140, more
       // than a 16-bit offset can reach.
       for (const uint16_t count : {uint16_t{3}, MAX, MIN, M1}) {
         point_call(t, DRAW_POLYLINE, {1, 0, 5, 0, 0}, {10, 50, 200, 200}, count);
       }
     }},
    {"markers at the ends and just off the screen",
     [](ExtremesTest& t) {
       // As signed words the last three are -1, 0, just left of the screen; 320, 250, just past
       // its top right corner; and 288, 41, which is on the screen but diagonally off the canvas
       // corner at 287, 42.
       point_call(t, DRAW_MARKERS, {1, 1, 1, 270, 0, 0},
                  {MIN, MIN, MAX, MAX, M1, 0, 320, 250, 288, 41}, 5);
     }},
    {"attribute words of 0xFFFF and slot 0xFFFF",
     [](ExtremesTest& t) {
       // The line crosses the canvas, where the clip lets it through, so the extreme attribute
       // words are put to use instead of being passed over with a shape that has nothing to draw.
       point_call(
           t, DRAW_POLYLINE, {0, M1, M1, M1, M1},
           {common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP},
           2);
       point_call(
           t, DRAW_POLYLINE, {M1, M1, M1, M1, M1},
           {common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT, common::CANVAS_TOP},
           2);
       point_call(t, FILL_POLYGON, {2, M1, 0, 0, 0}, {0, 0, 319, 0, 319, 249, 0, 249}, 4);
       point_call(t, FILL_POLYGON, {M1, 0, M1, 0, 0}, {0, 0, 319, 0, 319, 249, 0, 249}, 4);
     }},
    {"rectangle over the whole int16 plane",
     [](ExtremesTest& t) {
       // The rectangle has 65536 x 65536 points, which is 2^32 and one more than 32 bits can
       // count. The fill has to be cut to the screen before it walks lines, or the call would
       // hardly end.
       point_call(t, FILL_POLYGON, {1, 0, 265, 0, 0}, {MIN, MIN, MAX, MIN, MAX, MAX, MIN, MAX}, 4);
     }},
    {"triangle and bow tie with int16 corners",
     [](ExtremesTest& t) {
       // A sliver: the long edge follows x + y = -1, and the third corner, 0, 0, lies just beside
       // it.
       point_call(t, FILL_POLYGON, {2, 8, 0, 0, 0}, {MIN, MAX, MAX, MIN, 0, 0}, 3);
       // The diagonals cross at -0.5, -0.5, right beside the screen's corner, so the right-hand
       // half of the bow covers the part of the screen below y = x.
       point_call(t, FILL_POLYGON, {1, 0, 270, 0, 0}, {MIN, MIN, MAX, MAX, MAX, MIN, MIN, MAX}, 4);
       // One line high at its right end and 65535 columns long, so the sloping edge rises a single
       // line across the whole plane.
       point_call(t, FILL_POLYGON, {1, 0, 270, 0, 0}, {MAX, 100, MAX, 101, MIN, 100}, 3);
     }},
    {"flood fill seeds off the screen and on its corners",
     [](ExtremesTest& t) {
       const FarAddress a = as(t).words({2, 8, 0, 0, 0, 0, 0});
       // Of these seeds 0, 42 alone lies inside the clip. 0, 41 and 288, 42 are one step outside
       // it, and with 319, 0 they become usable seeds in the second, unclipped pass.
       for (const auto& [x, y] : {std::pair<uint16_t, uint16_t>{MIN, MIN},
                                  {MAX, MAX},
                                  {M1, 0},
                                  {320, 249},
                                  {0, 250},
                                  {0, 41},
                                  {288, 42},
                                  {0, 42},
                                  {319, 0}}) {
         as(t).call(FLOOD_FILL, {a.offset, a.segment, x, y});
       }
     }},
    {"circles and discs of radius 0x7FFF, 0x8000 and -1",
     [](ExtremesTest& t) {
       for (const uint16_t style : {uint16_t{0}, uint16_t{1}, uint16_t{2}}) {
         const FarAddress a = as(t).words({style, 8, 270, 0, 0});
         // Radius 32767 about x = -32768 ends at column -1, one short of the screen, while about
         // 160, 125 it encloses the whole screen. As signed words the radii 0x8000 and 0xFFFF are
         // negative.
         for (const auto& [x, y, r] : {std::array<uint16_t, 3>{160, 125, MAX},
                                       {MIN, MIN, MAX},
                                       {MAX, MAX, MAX},
                                       {MIN, 125, MAX},
                                       {160, 125, MIN},
                                       {160, 125, M1},
                                       {MAX, MIN, 1}}) {
           as(t).call(DRAW_CIRCLE, {a.offset, a.segment, x, y, r, 0, 0});
         }
       }
     }},
    {"ellipses of radii 0x7FFF and beyond",
     [](ExtremesTest& t) {
       const FarAddress a = as(t).words({1, 0, 270, 0, 0});
       // A test on squared radii multiplies up to 32767^4, about 1.15 x 10^18, far past 32 bits.
       // The pairs with a radius of 1 make the ellipse almost a line.
       for (const auto& [x, y, rx, ry] : {std::array<uint16_t, 4>{160, 125, MAX, MAX},
                                          {MIN, MAX, MAX, MAX},
                                          {160, 125, MAX, 1},
                                          {160, 125, 1, MAX},
                                          {160, 125, MIN, 5},
                                          {160, 125, 5, M1},
                                          {MAX, MAX, MAX, MAX}}) {
         // The radii are the sixth and seventh words, after a zero; the circle block has its
         // radius in the fifth.
         as(t).call(DRAW_ELLIPSE, {a.offset, a.segment, x, y, 0, rx, ry});
       }
     }},
    {"built-in text scaled by 0xFFFF at the int16 ends",
     [](ExtremesTest& t) {
       const std::vector<uint8_t> text{'W', 9, 13, 27, 0xFF, 0};
       // The vertical scale comes before the horizontal one. At 65535 a cell of just 8 columns
       // would be 524,280 wide, so the far edge of a character leaves the int16 range at once. The
       // last entry tries a scale of zero at an ordinary position.
       for (const auto& [sy, sx, x, y] : {std::array<uint16_t, 4>{M1, M1, 0, 42},
                                          {M1, 1, MIN, MIN},
                                          {1, M1, MAX, MAX},
                                          {MAX, MAX, MIN, 100},
                                          {M1, M1, M1, M1},
                                          {0, 3, 10, 100}}) {
         text_call(t, {0, sy, sx, 270, 1, 0, 0}, text, x, y, M1);
       }
     }},
    {"text lengths of 0x7FFF and 0x8000 over a short string without a zero",
     [](ExtremesTest& t) {
       // The letters fill their region to the last byte and no zero follows, so the region's end
       // is what has to stop the reading.
       for (const uint16_t length : {MAX, MIN, uint16_t{0}, M1}) {
         text_call(t, {0, 1, 1, 14, 1, 0, 0}, {'A', 'B', 'C'}, 10, 100, length);
       }
     }},
    {"program fonts claiming 255 x 255 cells, wide cells and no glyphs",
     [](ExtremesTest& t) {
       // The first two bytes are the cell's width and height. At one bit a pixel, a 255 x 255 cell
       // needs 32 x 255 = 8160 bytes where the region holds three. The last three fonts have no
       // rows, no columns and no second size byte.
       for (const std::vector<uint8_t>& font : {std::vector<uint8_t>{255, 255, 0xFF, 0xFF, 0xFF},
                                                {16, 2, 0xFF, 0xFF, 0x01, 0x80},
                                                {255, 1, 0xFF, 0xFF},
                                                {8, 0},
                                                {0, 8, 0xFF},
                                                {8}}) {
         const FarAddress f = as(t).region(font);
         for (const uint16_t scale : {uint16_t{1}, M1}) {
           // The fifth attribute word is 2 here, against 1 for the built-in text, and goes with a
           // real font address in the last two. Codes 1 and 255 ask for glyphs beyond what these
           // fonts hold.
           text_call(t, {0, scale, scale, 270, 2, f.offset, f.segment}, {0, 1, 255}, 0, 42, 3);
           text_call(t, {0, scale, scale, 9, 2, f.offset, f.segment}, {0}, MIN, MAX, 1);
         }
       }
     }},
    {"far addresses at and past the end of their regions",
     [](ExtremesTest& t) {
       const FarAddress p = as(t).words({10, 50, 100, 100});
       const FarAddress a = as(t).words({1, 0, 5, 0, 0});
       const FarAddress s = as(t).region({'A', 'B'});
       // Counted from a region start of 0, offset 6 leaves half a point of the 8-byte list, 7 an
       // odd byte, and 8 is its end. The attribute region is two bytes longer, so the same offsets
       // cut it at other places.
       for (const uint16_t offset : {uint16_t{6}, uint16_t{7}, uint16_t{8}, uint16_t{9}, M1}) {
         as(t).call(DRAW_POLYLINE, {a.offset, a.segment, offset, p.segment, 1});
         as(t).call(DRAW_POLYLINE, {offset, a.segment, p.offset, p.segment, 2});
         as(t).call(FLOOD_FILL, {offset, a.segment, 10, 50});
         as(t).call(DRAW_TEXT, {offset, a.segment, s.offset, s.segment, 10, 60, M1});
         // Taking off 5 moves the offsets onto the two-byte string: 6 becomes 1, its last byte,
         // and 7 becomes 2, its end.
         as(t).call(DRAW_TEXT, {a.offset, a.segment, static_cast<uint16_t>(offset - 5), s.segment,
                                10, 60, M1});
       }
       as(t).call(DRAW_POLYLINE, {a.offset, M1, p.offset, p.segment, 2});
       as(t).call(DRAW_POLYLINE, {a.offset, a.segment, p.offset, M1, 2});
     }},
    {"clip rectangle of int16 ends, then reversed, then back to the canvas",
     [](ExtremesTest& t) {
       const FarAddress a = as(t).words({1, 0, 262, 0, 0});
       const FarAddress p = as(t).words({0, 0, 319, 0, 319, 249, 0, 249});
       // The third rectangle is the single point -1, -1 and the fourth starts one past the corner
       // pixel 319, 249, so neither holds a screen pixel.
       for (const auto& [x0, y0, x1, y1] : {std::array<uint16_t, 4>{MIN, MIN, MAX, MAX},
                                            {MAX, MAX, MIN, MIN},
                                            {M1, M1, M1, M1},
                                            {320, 250, 400, 300}}) {
         as(t).call(SET_CLIP_RECTANGLE, {1, x0, y0, x1, y1});
         as(t).call(FILL_POLYGON, {a.offset, a.segment, p.offset, p.segment, 4});
       }
       // The rectangle outlives the row, and every later row is checked against the canvas.
       as(t).call(SET_CLIP_RECTANGLE, {1, CLIP_X0, CLIP_Y0, CLIP_X1, CLIP_Y1});
     }},
    {"palette entry, pattern slot and screen colour of 0xFFFF",
     [](ExtremesTest& t) {
       as(t).call(SET_PALETTE_ENTRY, {M1, M1});
       as(t).call(SET_PALETTE_ENTRY, {16, 3});
       as(t).call(DEFINE_PATTERN, {M1, M1, M1, M1, M1});
       as(t).call(DEFINE_PATTERN, {16, 1, 2, 3, 4});
       as(t).call(SET_SCREEN_COLOUR, {M1});
       as(t).call(GET_SCREEN_COLOUR, {0});
     }},
    {"pixels read at the int16 ends",
     [](ExtremesTest& t) {
       // Each value is tried as x and then as y, so both bounds are tested apart. 250 is one too
       // many as y, yet as x it is an ordinary column.
       for (const uint16_t v : {MIN, MAX, M1, uint16_t{320}, uint16_t{250}}) {
         as(t).call(READ_PIXEL, {v, 10, 0});
         as(t).call(READ_PIXEL, {10, v, 0});
       }
     }},
    {"copies of int16-sized rectangles to the int16 ends",
     [](ExtremesTest& t) {
       for (const uint16_t key : {uint16_t{0}, uint16_t{99}, M1}) {
         for (const auto& [x, y] :
              {std::pair<uint16_t, uint16_t>{MIN, MIN}, {MAX, MAX}, {0, 0}, {M1, 42}, {100, MIN}}) {
           // The four sources are the whole plane, the same with its corners swapped, the exact
           // screen, and the screen with one extra pixel on each side. A plane-wide copy to x =
           // 32767 would end at 98302, well outside an int16.
           as(t).call(COPY_RECTANGLE, {MIN, MIN, MAX, MAX, x, y, 0, key});
           as(t).call(COPY_RECTANGLE, {MAX, MAX, MIN, MIN, x, y, 0, key});
           as(t).call(COPY_RECTANGLE, {0, 0, 319, 249, x, y, 0, key});
           as(t).call(COPY_RECTANGLE, {M1, M1, 320, 250, x, y, 0, key});
         }
       }
     }},
    {"saves of int16-sized rectangles and at the int16 ends",
     [](ExtremesTest& t) {
       const FarAddress small = as(t).image(64, 0, 0);
       // Two bytes short of an 8 x 8 image.
       const FarAddress short_of_8x8 = as(t).image(machine::Graphics::image_bytes(8, 8) - 2, 0, 0);
       const FarAddress canvas = as(t).image(machine::Graphics::image_bytes(288, 208), 0, 0);
       for (const FarAddress at : {small, short_of_8x8, canvas}) {
         // Corners are inclusive, so 100 to 107 is eight columns. The middle buffer is two bytes
         // too small for that, and a save that went ahead regardless would write into its guard.
         as(t).call(SAVE_IMAGE, {at.offset, at.segment, 100, 100, 107, 107});
         // The third rectangle has exactly the canvas size, 288 x 208, so it fits the largest
         // buffer although no pixel of it is on the screen. 316 to 323 lies half on the screen and
         // half past its right edge.
         for (const auto& [x0, y0, x1, y1] :
              {std::array<uint16_t, 4>{MIN, MIN, MAX, MAX},
               {MAX, MAX, MIN, MIN},
               {MIN, MIN, static_cast<uint16_t>(MIN + 287), static_cast<uint16_t>(MIN + 207)},
               {static_cast<uint16_t>(MAX - 3), MAX, MAX, MAX},
               {M1, M1, 2, 2},
               {316, 0, 323, 3},
               {common::CANVAS_LEFT, common::CANVAS_BOTTOM, common::CANVAS_RIGHT,
                common::CANVAS_TOP}}) {
           as(t).call(SAVE_IMAGE, {at.offset, at.segment, x0, y0, x1, y1});
         }
         // Starting 30 bytes in leaves 34 of the small buffer's 64, so the room has to be measured
         // from the address and not from the region's start.
         as(t).call(SAVE_IMAGE, {static_cast<uint16_t>(at.offset + 30), at.segment, 0, 0, 7, 7});
       }
     }},
    {"restores and overlays at the int16 ends, with headers that lie",
     [](ExtremesTest& t) {
       const std::size_t canvas_bytes = machine::Graphics::image_bytes(288, 208);
       // Claims too big for the buffer, claims of no height and claims that match are mixed on
       // purpose. A width of 0xFFFD rounds up to 65536, which 16 bits would hold as 0.
       const FarAddress images[] = {
           as(t).image(canvas_bytes, 288, 208),
           as(t).image(canvas_bytes, M1, M1),
           as(t).image(canvas_bytes, 0xFFFD, 1),  // rounds up to 65536 columns
           as(t).image(canvas_bytes, 1, M1),
           as(t).image(canvas_bytes, 288, 0),
           as(t).image(10, 4, 1),
           as(t).image(24, 4, 4),
           as(t).image(24, 5, 1),  // rounds up to 8 columns
           // A header of 8 x 8 in a region two bytes short of it.
           as(t).image(machine::Graphics::image_bytes(8, 8) - 2, 8, 8),
       };
       for (const FarAddress at : images) {
         // At 284, 246 a canvas-sized image has four columns and four lines left inside the clip.
         for (const auto& [x, y] : {std::pair<uint16_t, uint16_t>{MIN, MIN},
                                    {MAX, MAX},
                                    {0, 42},
                                    {M1, M1},
                                    {MIN, 100},
                                    {100, MIN},
                                    {284, 246}}) {
           as(t).call(RESTORE_IMAGE, {at.offset, at.segment, x, y});
           as(t).call(OVERLAY_IMAGE, {at.offset, at.segment, x, y, 0, 0});
           as(t).call(OVERLAY_IMAGE, {at.offset, at.segment, x, y, 0, 99});
         }
         // Two bytes in, the header is read out of step: for the 288 x 208 image the width becomes
         // 208 and the height comes from the filler, 0x3737 or 14135.
         as(t).call(RESTORE_IMAGE, {static_cast<uint16_t>(at.offset + 2), at.segment, 0, 42});
       }
     }},
};

TEST_F(ExtremesTest, EachRowStaysInsideTheClipAndItsRegions) {
  call(SET_CLIP_RECTANGLE, {1, CLIP_X0, CLIP_Y0, CLIP_X1, CLIP_Y1});
  for (const Row& row : ROWS) {
    SCOPED_TRACE(row.name);
    call(SET_CLIPPING, {1});
    // Taken anew for each row, because the unclipped pass of the row before may have drawn outside
    // the canvas.
    const auto before = screen();
    row.run(*this);
    expect_outside_clip_unchanged(before);
    expect_guards_intact();
    // The same again over the whole screen: only the screen's own bounds hold it now.
    call(SET_CLIPPING, {0});
    row.run(*this);
    expect_guards_intact();
  }
}

// Random blocks built from the extreme words: every function, any word in any place.
TEST_F(ExtremesTest, RandomBlocksOfExtremeWordsStayInsideTheClip) {
  // Both sides of each edge are here (249 and 250, 287 and 288, 319 and 320), the int16 ends and
  // their neighbours, and small words such as 8 that make attributes usable.
  const uint16_t values[] = {0,   1,   2,   3,   8,   42,  99, 249,    250,    256,   270,
                             287, 288, 319, 320, MIN, MAX, M1, 0x8001, 0x7FFE, 0xFFFE};
  std::mt19937 random(4242);
  const auto any = [&] { return values[random() % std::size(values)]; };
  // Seven words, as many as the text attributes take, so one region serves every shape.
  const FarAddress attributes = words({1, 8, 270, 0, 0, 0, 0});
  const FarAddress pattern_attributes = words({2, 8, 0, 0, 0, 0, 0});
  const FarAddress points = words({MIN, MAX, 100, 100, MAX, MIN, M1, 250, 320, 42, 0, 0});
  const FarAddress text = region({'a', 9, 0});
  const FarAddress canvas_image = image(machine::Graphics::image_bytes(288, 208), 288, 208);
  // Any region can land in either address place, so a SAVE_IMAGE may overwrite the attributes or
  // points that later blocks read.
  const FarAddress regions[] = {attributes, pattern_attributes, points, text, canvas_image};
  // The two clip functions must stay out of this list: a random block could otherwise move or lift
  // the clip, and the comparison at the end would mean nothing.
  const uint16_t functions[] = {DRAW_MARKERS,   DRAW_POLYLINE,    FILL_POLYGON,  FLOOD_FILL,
                                DRAW_TEXT,      READ_PIXEL,       OVERLAY_IMAGE, COPY_RECTANGLE,
                                SAVE_IMAGE,     RESTORE_IMAGE,    DRAW_CIRCLE,   DRAW_ELLIPSE,
                                DEFINE_PATTERN, SET_PALETTE_ENTRY};

  call(SET_CLIP_RECTANGLE, {1, CLIP_X0, CLIP_Y0, CLIP_X1, CLIP_Y1});
  call(SET_CLIPPING, {1});
  const auto before = screen();
  for (int i = 0; i < 3000; ++i) {
    std::vector<uint16_t> block(8);
    for (uint16_t& word : block) word = any();
    // Mostly real far addresses where the blocks hold them, so the shapes get drawn.
    for (const std::size_t far : {std::size_t{0}, std::size_t{2}}) {
      // Three in four pairs get a real segment, and seven in eight of those keep the right offset,
      // so about 66% are exact addresses. For shapes with x and y in words 2 and 3 the address
      // simply acts as coordinates.
      if (random() % 4 != 0) {
        const FarAddress r = regions[random() % std::size(regions)];
        block[far] = random() % 8 == 0 ? any() : r.offset;
        block[far + 1] = r.segment;
      }
    }
    // Cut to 0 to 8 words after filling, since the address words above are written by index and
    // need all eight. Short blocks end in the middle of an address or lack their last arguments.
    block.resize(random() % 9);
    call(functions[random() % std::size(functions)], block);
  }
  expect_outside_clip_unchanged(before);
  expect_guards_intact();
  EXPECT_NE(screen(), before) << "no block drew anything: the fuzz did not reach the shapes";
}

}  // namespace
