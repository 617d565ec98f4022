// Frames: video memory and the palette as the display shows them.
#include "graphics_fixture.h"
#include "machine/machine.h"

namespace {

class FrameTest : public GraphicsTest {};

TEST_F(FrameTest, FrameIsTopRowFirstThroughThePalette) {
  gfx().draw_marker(1, Point{0, 249});  // top-left on the display
  gfx().draw_marker(2, Point{319, 0});  // bottom-right
  gfx().set_palette_entry(2, 14);
  std::vector<uint32_t> argb(320 * 250);
  machine::convert_frame(gfx(), argb);
  EXPECT_EQ(argb.front(), 0xFF0000AAu);  // blue
  EXPECT_EQ(argb.back(), 0xFFFFFF55u);   // palette entry 2 shows yellow
  EXPECT_EQ(argb[1], 0xFF000000u);
  EXPECT_EQ(machine::HARDWARE_COLOURS[6], 0xFFAA5500u);  // brown, not dark yellow
  EXPECT_EQ(machine::HARDWARE_COLOURS[15], 0xFFFFFFFFu);
}

}  // namespace
