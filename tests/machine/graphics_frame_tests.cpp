// Frames: video memory and the palette as the display shows them.
#include <functional>
#include <string>
#include <utility>

#include "graphics_fixture.h"
#include "machine/machine.h"

namespace {

// Checks how video memory reaches the display: the conversion of palette indices to ARGB pixels,
// and the range of changed lines that the graphics device keeps. The range tests share one cycle:
// forget the lines, draw, then read the range back. Taking the writable view of video memory
// counts as writing the whole screen, so the table-driven test looks at pixels through a const
// reference while a range is being measured.
class FrameTest : public GraphicsTest {};

TEST_F(FrameTest, FrameIsTopRowFirstThroughThePalette) {
  gfx().draw_marker(1, Point{0, 249});  // top-left on the display
  gfx().draw_marker(2, Point{319, 0});  // bottom-right
  // The marker is already drawn when the entry changes. Video memory keeps index 2, and the colour
  // is looked up when the frame is converted.
  gfx().set_palette_entry(2, 14);
  std::vector<uint32_t> argb(320 * 250);
  machine::convert_frame(gfx(), argb);
  EXPECT_EQ(argb.front(), 0xFF0000AAu);  // blue
  EXPECT_EQ(argb.back(), 0xFFFFFF55u);   // palette entry 2 shows yellow
  EXPECT_EQ(argb[1], 0xFF000000u);
  EXPECT_EQ(machine::HARDWARE_COLOURS[6], 0xFFAA5500u);  // brown, not dark yellow
  EXPECT_EQ(machine::HARDWARE_COLOURS[15], 0xFFFFFFFFu);
}

// The display compares only the lines the graphics report written, so a writer that changes
// a line it does not report leaves a stale picture on the window.
TEST_F(FrameTest, EveryWriterReportsTheLinesItChanged) {
  std::vector<std::byte> saved(machine::Graphics::image_bytes(40, 30));
  const std::array<Point, 4> quad{Point{10, 5}, Point{300, 40}, Point{200, 120}, Point{30, 90}};
  const std::array<uint8_t, 3> text{'A', 'b', '7'};
  const std::vector<std::pair<std::string, std::function<void(machine::Graphics&)>>> writers{
      {"marker",
       [](auto& g) {
         g.draw_marker(256 + 5, Point{100, 150});
       }},
      {"solid polyline", [&](auto& g) { g.draw_polyline(solid(3), quad); }},
      {"exclusive-or polyline", [&](auto& g) { g.draw_polyline(solid(256 + 7), quad); }},
      {"solid box",
       [&](auto& g) {
         const std::array<Point, 4> box{Point{70, 20}, Point{90, 20}, Point{90, 44}, Point{70, 44}};
         g.fill_polygon(solid(3), box);
       }},
      {"pattern polygon", [&](auto& g) { g.fill_polygon(pattern(2), quad); }},
      {"exclusive-or polygon", [&](auto& g) { g.fill_polygon(solid(256 + 9), quad); }},
      {"flood fill",
       [](auto& g) {
         g.flood_fill(solid(12), Point{160, 125});
       }},
      {"circle",
       [](auto& g) {
         g.draw_circle(solid(4), false, Point{100, 100}, 30);
       }},
      {"disc off the top",
       [](auto& g) {
         g.draw_circle(solid(256 + 6), true, Point{80, 245}, 20);
       }},
      {"ellipse",
       [](auto& g) {
         g.draw_ellipse(solid(256 + 1), Point{200, 60}, 50, 12);
       }},
      {"text",
       [&](auto& g) {
         g.draw_text(machine::TextStyle{2, 2, 3}, text, Point{40, 150});
       }},
      {"restore image",
       [&](auto& g) {
         // A failed ASSERT here leaves only the lambda; the comparison in the loop below still
         // runs.
         ASSERT_TRUE(g.save_image(saved, 0, 0, 39, 29));
         g.restore_image(saved, 250, 180);
       }},
      {"overlay image",
       [&](auto& g) {
         ASSERT_TRUE(g.save_image(saved, 0, 0, 39, 29));
         g.overlay_image(saved, 120, -10, 3);
       }},
      {"copy rectangle", [](auto& g) { g.copy_rectangle(0, 0, 99, 49, 150, 170, 99); }},
      {"open", [](auto& g) { g.open(); }},
  };
  for (const bool clipped : {false, true}) {
    for (const auto& [name, write] : writers) {
      SCOPED_TRACE(name + (clipped ? ", clipped" : ""));
      busy_picture();
      gfx().set_clip_rectangle(60, 10, 280, 240);
      gfx().set_clipping(clipped);
      // This must follow busy_picture(), which fills the screen through the writable view and so
      // marks all lines as written.
      gfx().forget_written_lines();
      ASSERT_TRUE(gfx().written_lines().empty());
      // The non-const video() would widen the range to the whole screen, and the check below could
      // then never fail.
      const std::vector<uint8_t> before(std::as_const(gfx()).video().begin(),
                                        std::as_const(gfx()).video().end());
      write(gfx());
      const auto after = std::as_const(gfx()).video();
      const machine::Graphics::LineRange written = gfx().written_lines();
      int changed = 0;
      for (int y = 0; y < machine::SCREEN_HEIGHT; ++y) {
        const auto at = static_cast<std::size_t>(y) * machine::SCREEN_WIDTH;
        if (std::equal(after.begin() + at, after.begin() + at + machine::SCREEN_WIDTH,
                       before.begin() + at))
          continue;
        ++changed;
        // The check runs one way: the range may include unchanged lines, but a changed line
        // outside it is an error.
        EXPECT_TRUE(y >= written.first && y <= written.last)
            << "line " << y << " changed, reported " << written.first << ".." << written.last;
      }
      // A writer that drew nothing would pass the loop above, so each must change at least one
      // line, clipped or not.
      EXPECT_GT(changed, 0);
    }
  }
}

TEST_F(FrameTest, WrittenLinesAreThoseOfTheShapeAndTheWritableSpan) {
  gfx().forget_written_lines();
  gfx().draw_marker(5, Point{17, 200});
  gfx().draw_circle(solid(4), true, Point{100, 100}, 10);
  EXPECT_EQ(gfx().written_lines().first, 90);
  EXPECT_EQ(gfx().written_lines().last, 200);
  // Nothing drawn, nothing reported: the display need not compare the screen at all.
  gfx().forget_written_lines();
  gfx().set_clip_rectangle(0, 0, 10, 10);
  gfx().set_clipping(true);
  gfx().draw_circle(solid(4), true, Point{100, 100}, 10);
  EXPECT_TRUE(gfx().written_lines().empty());
  // Whoever takes the writable span may write anywhere.
  (void)gfx().video();
  EXPECT_EQ(gfx().written_lines().first, 0);
  EXPECT_EQ(gfx().written_lines().last, machine::SCREEN_HEIGHT - 1);
}

}  // namespace
