// The frame presenter on its own, over a graphics device and the fake host: what a frame says
// changed (bands of consecutive rows, each as wide as its rows' changes together; the whole
// screen first and after a palette or screen colour change), a picture drawn and put back is
// no frame, and the lines compared are forgotten once found as shown.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "fake_host.h"
#include "machine/frame_presenter.h"
#include "machine/graphics.h"

namespace {

using machine::FramePresenter;
using machine::FrameRect;
using machine::HARDWARE_COLOURS;
using machine::SCREEN_HEIGHT;
using machine::SCREEN_WIDTH;
using machine_test::FakeHost;

class FramePresenterTest : public ::testing::Test {
 protected:
  // A pixel by frame row (top row first), as the frame shows it.
  void set(int x, int row, uint8_t index) {
    graphics.video()[static_cast<std::size_t>(SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH + x] = index;
  }
  bool show() {
    if (!frames.take_changes()) return false;
    frames.present(host.now);
    return true;
  }
  static std::size_t at(int x, int row) { return static_cast<std::size_t>(row) * SCREEN_WIDTH + x; }

  FakeHost host;
  machine::Graphics graphics;
  FramePresenter frames{graphics, host};
};

const FrameRect WHOLE{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};

TEST_F(FramePresenterTest, ChangedRowsComeInBandsAsWideAsTheirChanges) {
  EXPECT_TRUE(frames.changed()) << "nothing shown yet";
  ASSERT_TRUE(show());
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_TRUE(host.frames[0].whole);
  EXPECT_EQ(host.frames[0].changed, std::vector<FrameRect>{WHOLE});

  set(5, 10, 3);  // rows 10 to 12: one band, from column 2 to column 20
  set(20, 11, 4);
  set(2, 12, 5);
  set(9, 12, 5);
  set(300, 100, 6);  // a band of its own
  set(0, 249, 7);    // the bottom line, the left edge
  set(319, 249, 7);  // and the right
  host.now = 1'000;
  ASSERT_TRUE(show());
  ASSERT_EQ(host.frames.size(), 2u);
  const machine_test::PresentedFrame& f = host.frames[1];
  EXPECT_FALSE(f.whole);
  EXPECT_EQ(f.changed,
            (std::vector<FrameRect>{{2, 10, 19, 3}, {300, 100, 1, 1}, {0, 249, 320, 1}}));
  EXPECT_EQ(f.time_us, 1'000u);
  for (const auto& [x, row, index] :
       {std::array{5, 10, 3}, std::array{20, 11, 4}, std::array{2, 12, 5}, std::array{9, 12, 5},
        std::array{300, 100, 6}, std::array{319, 249, 7}}) {
    SCOPED_TRACE(testing::Message() << x << "," << row);
    EXPECT_EQ(f.indices[at(x, row)], index);
    EXPECT_EQ(f.argb[at(x, row)], HARDWARE_COLOURS[static_cast<std::size_t>(index)]);
  }
  EXPECT_EQ(f.argb[at(6, 10)], HARDWARE_COLOURS[0]);
}

TEST_F(FramePresenterTest, APictureDrawnAndPutBackIsNoFrameAndItsLinesAreForgotten) {
  ASSERT_TRUE(show());
  set(40, 60, 9);
  set(40, 60, 0);
  EXPECT_FALSE(graphics.written_lines().empty());
  EXPECT_FALSE(frames.changed());
  EXPECT_TRUE(graphics.written_lines().empty()) << "lines found as shown are compared again";
  set(40, 60, 9);
  set(40, 60, 0);
  EXPECT_FALSE(show());
  EXPECT_EQ(host.frames.size(), 1u);
  EXPECT_TRUE(graphics.written_lines().empty());

  // A change among lines that went unreported is not looked for: the lines written are the
  // whole of what may differ.
  set(41, 61, 9);
  graphics.forget_written_lines();
  EXPECT_FALSE(frames.changed());
}

TEST_F(FramePresenterTest, APaletteOrScreenColourChangeShowsTheWholeScreen) {
  ASSERT_TRUE(show());
  set(1, 1, 2);
  graphics.set_palette_entry(2, 12);  // index 2 shows light red
  ASSERT_TRUE(show());
  EXPECT_TRUE(host.frames[1].whole);
  EXPECT_EQ(host.frames[1].changed, std::vector<FrameRect>{WHOLE});
  EXPECT_EQ(host.frames[1].palette_argb[2], HARDWARE_COLOURS[12]);
  EXPECT_EQ(host.frames[1].argb[at(1, 1)], HARDWARE_COLOURS[12]);

  graphics.set_screen_colour(2);  // nothing drawn: the surround alone
  EXPECT_TRUE(frames.changed());
  ASSERT_TRUE(show());
  EXPECT_TRUE(host.frames[2].whole);
  EXPECT_EQ(host.frames[2].screen_colour_argb, HARDWARE_COLOURS[12]);
  EXPECT_FALSE(show()) << "shown once";
}

// A host that keeps palette images is handed the indices and no ARGB picture.
TEST(FramePresenterIndicesOnly, AHostThatWantsNoArgbIsGivenNone) {
  struct IndicesHost : FakeHost {
    bool wants_argb() const override { return false; }
  } host;
  machine::Graphics graphics;
  FramePresenter frames(graphics, host);
  graphics.video()[0] = 5;  // the bottom left pixel: the last row's first
  ASSERT_TRUE(frames.take_changes());
  frames.present(0);
  ASSERT_EQ(host.frames.size(), 1u);
  EXPECT_TRUE(host.frames[0].argb.empty());
  EXPECT_EQ(host.frames[0].indices[static_cast<std::size_t>(SCREEN_HEIGHT - 1) * SCREEN_WIDTH], 5);
}

}  // namespace
