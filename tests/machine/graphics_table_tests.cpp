// The graphics firmware's table of functions: for every function it lists, a block shorter
// than the words it names does nothing at all, and the function's code reads no word past
// them. Every word of the blocks, and of the one region they point to, is 4: each far address
// is a word of that region, so each function gets as far through its block as its data
// allows (solid colour 4 at (4, 4), four points, radii of 4, ...) on a screen of stripes.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

#include "fake_host.h"
#include "machine/firmware_functions.h"
#include "machine/graphics_service.h"
#include "machine/machine.h"

namespace {

using machine::Graphics;
using machine::Machine;
using namespace machine::graphics_functions;

// Everything a graphics call can change but its block: the screen, the palette, the clip
// rectangle and the patterns (seen through a patterned fill over the whole screen, clipped),
// the program's storage the block points to, and the machine's time.
struct Outcome {
  std::vector<uint8_t> video;
  std::array<uint16_t, 16> palette{};
  uint16_t screen_colour = 0;
  bool clipping = false;
  std::vector<uint8_t> probe;
  std::vector<std::byte> region;
  uint64_t pumps = 0, waits = 0, now = 0;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

constexpr uint16_t WORD = 4;
constexpr std::size_t REGION_BYTES = 4096;

// A fresh machine, one call with the block, what came of it.
Outcome call_once(uint16_t function, std::vector<uint16_t>& block) {
  machine_test::FakeHost host;
  auto m = std::make_unique<Machine>(host);
  for (std::size_t i = 0; i < m->graphics().video().size(); ++i)
    m->graphics().video()[i] = static_cast<uint8_t>(i % machine::SCREEN_WIDTH / 4 % 16);
  // Segment 1 is the machine's key table; two regions more make the next segment 4.
  std::array<std::byte, 2> spare[2]{};
  for (auto& s : spare) m->memory().map(s);
  std::vector<std::byte> region(REGION_BYTES);
  for (std::size_t i = 0; i < REGION_BYTES; i += 2) machine::write_word(region, i, WORD);
  EXPECT_EQ(m->memory().map(region).segment, WORD);
  m->firmware(machine::SUBSYSTEM_GRAPHICS, function, 0, block);

  Outcome out;
  const Graphics& g = m->graphics();
  out.video.assign(g.video().begin(), g.video().end());
  out.palette = g.palette();
  out.screen_colour = g.screen_colour();
  out.clipping = g.clipping();
  Graphics probe = g;
  probe.set_clipping(true);
  probe.fill_polygon(machine::Paint{machine::Paint::Kind::Pattern, 0, WORD},
                     std::vector<machine::Point>{{0, 0}, {319, 0}, {319, 249}, {0, 249}});
  out.probe.assign(probe.video().begin(), probe.video().end());
  out.region = region;
  out.pumps = host.pumps;
  out.waits = host.waits;
  out.now = host.now;
  return out;
}

TEST(GraphicsFunctionTable, EveryFunctionChecksItsBlockSizeAndReadsNoWordPastIt) {
  const auto table = machine::graphics_function_table();
  ASSERT_FALSE(table.empty());
  std::vector<uint16_t> nothing;
  const Outcome untouched = call_once(0, nothing);
  for (const machine::GraphicsFunctionEntry& f : table) {
    SCOPED_TRACE(testing::Message() << "function 0x" << std::hex << f.function);
    for (std::size_t short_by = 1; short_by <= f.words; ++short_by) {
      SCOPED_TRACE(testing::Message() << "block short by " << short_by);
      std::vector<uint16_t> block(f.words - short_by, WORD);
      EXPECT_EQ(call_once(f.function, block), untouched) << "a block too short changed something";
      EXPECT_EQ(block, std::vector<uint16_t>(f.words - short_by, WORD)) << "and was written";
    }
    // Exactly its words in an allocation of their own (a sanitizer build reports a read past
    // them), then the same words with others behind them: nothing may depend on those.
    std::vector<uint16_t> exact(f.words, WORD);
    const Outcome alone = call_once(f.function, exact);
    // So the checks above and below see the function at work. Words all alike leave a few as
    // they were: the text's font selector names no font, colour 4 is already palette entry 4,
    // the rectangle is copied onto itself, and closing shows nothing.
    if (f.function != CLOSE && f.function != DRAW_TEXT && f.function != SET_PALETTE_ENTRY &&
        f.function != COPY_RECTANGLE) {
      EXPECT_TRUE(alone != untouched || exact != std::vector<uint16_t>(f.words, WORD))
          << "the whole block changed nothing";
    }
    for (const uint16_t tail : {uint16_t{0}, uint16_t{0x7FFF}, uint16_t{0xFFFF}}) {
      SCOPED_TRACE(testing::Message() << "words after it " << tail);
      std::vector<uint16_t> longer(f.words, WORD);
      longer.resize(f.words + 8, tail);
      EXPECT_EQ(call_once(f.function, longer), alone) << "a word past the block's changed the call";
      std::vector<uint16_t> expected = exact;
      expected.resize(f.words + 8, tail);
      EXPECT_EQ(longer, expected) << "the block's words differ, or a word past them was written";
    }
  }
}

}  // namespace
