// The frame presenter: the copy of the frame shown last, the rows of the picture that differ
// from it, and the frames handed to the host.
//
// The pointer is drawn and erased on every pass, so whether the picture changed is found by
// comparing video memory with the copy rather than trusting a dirty flag; only the lines the
// graphics report written since are compared. The palette and the screen colour (the
// display's surround) are part of the picture: a change to either shows the whole screen. The
// presenter knows no time; the clock says when a frame may be shown.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/graphics.h"
#include "machine/host.h"

namespace machine {

class FramePresenter {
 public:
  FramePresenter(Graphics& graphics, Host& host);
  FramePresenter(const FramePresenter&) = delete;
  FramePresenter& operator=(const FramePresenter&) = delete;

  // Whether the picture differs from the frame shown last (always, before the first).
  bool changed();
  // Brings the copy up to date with the picture and returns whether it differed: a frame to
  // show (present), whose changed rows are gathered into bands.
  bool take_changes() {
    // Nothing written and the colours as shown, as at most refreshes of a resting program.
    if (shown_ && graphics_.written_lines().empty() && graphics_.palette() == palette_ &&
        (graphics_.screen_colour() & 0x0F) == screen_colour_)
      return false;
    return take_written_changes();
  }
  // Hands the host the frame taken by take_changes, at the time given.
  void present(uint64_t now_us);
  bool shown_any() const { return shown_; }

 private:
  bool take_written_changes();
  void take_changed_rows(bool whole);

  Graphics& graphics_;
  Host& host_;
  bool shown_ = false;
  bool whole_ = true;                   // the frame taken is the whole screen
  std::vector<uint8_t> indices_;        // top row first, as the host is given them
  std::array<uint16_t, 16> palette_{};  // the palette shown
  uint16_t screen_colour_ = 0;          // its index, shown
  std::array<uint32_t, 16> palette_argb_{};
  std::vector<uint32_t> argb_;
  std::vector<FrameRect> changed_rects_;
};

// The standard 16 RGBI colours as 0xAARRGGBB, hardware colour order.
extern const std::array<uint32_t, 16> HARDWARE_COLOURS;

// Converts video memory and palette to a top-row-first ARGB frame.
void convert_frame(const Graphics& graphics, std::span<uint32_t> argb);
// The same for one part of the frame; the rest of argb is left as it is.
void convert_frame_part(const Graphics& graphics, std::span<uint32_t> argb, FrameRect part);

}  // namespace machine
