// The frame shown last and the comparison with it: changed rows found, copied and handed on.
#include "machine/frame_presenter.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <utility>

namespace machine {

FramePresenter::FramePresenter(Graphics& graphics, Host& host)
    : graphics_(graphics),
      host_(host),
      indices_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT),
      argb_(static_cast<std::size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT) {}

bool FramePresenter::changed() {
  if (!shown_) return true;
  if (graphics_.palette() != palette_) return true;
  if ((graphics_.screen_colour() & 0x0F) != screen_colour_) return true;
  // Lines nobody wrote since the frame was shown (or since they were last found as shown) are
  // as shown; the pointer drawn and erased on every pass touches only its own lines.
  const Graphics::LineRange written = graphics_.written_lines();
  const std::span<const uint8_t> video = std::as_const(graphics_).video();
  for (int y = written.first; y <= written.last; ++y) {
    // Video memory is stored bottom line first; the copy top line first.
    const uint8_t* line = video.data() + static_cast<std::size_t>(y) * SCREEN_WIDTH;
    const uint8_t* shown =
        indices_.data() + static_cast<std::size_t>(SCREEN_HEIGHT - 1 - y) * SCREEN_WIDTH;
    if (std::memcmp(line, shown, SCREEN_WIDTH) != 0) return true;
  }
  graphics_.forget_written_lines();
  return false;
}

// Copies the rows that differ from the frame shown last, among the lines written since,
// gathered into bands of consecutive rows as wide as their changes together, so a host
// redraws only those.
void FramePresenter::take_changed_rows(bool whole) {
  changed_rects_.clear();
  const std::span<const uint8_t> video = std::as_const(graphics_).video();
  const Graphics::LineRange written = graphics_.written_lines();
  const int first_row = whole ? 0 : SCREEN_HEIGHT - 1 - written.last;
  const int end_row = whole ? SCREEN_HEIGHT : SCREEN_HEIGHT - written.first;
  graphics_.forget_written_lines();  // the copy is brought up to date below
  for (int row = first_row; row < end_row; ++row) {
    // Video memory is stored bottom line first; the copy top line first.
    const uint8_t* line =
        video.data() + static_cast<std::size_t>(SCREEN_HEIGHT - 1 - row) * SCREEN_WIDTH;
    uint8_t* shown = indices_.data() + static_cast<std::size_t>(row) * SCREEN_WIDTH;
    int first = 0;
    int last = SCREEN_WIDTH - 1;
    if (!whole) {
      if (std::memcmp(line, shown, SCREEN_WIDTH) == 0) continue;
      while (line[first] == shown[first]) ++first;
      while (line[last] == shown[last]) --last;
    }
    std::memcpy(shown + first, line + first, static_cast<std::size_t>(last - first + 1));
    if (!changed_rects_.empty() && changed_rects_.back().y + changed_rects_.back().height == row) {
      FrameRect& band = changed_rects_.back();
      const int x0 = std::min<int>(band.x, first);
      const int x1 = std::max<int>(band.x + band.width, last + 1);
      band.x = static_cast<int16_t>(x0);
      band.width = static_cast<int16_t>(x1 - x0);
      ++band.height;
      continue;
    }
    changed_rects_.push_back(FrameRect{static_cast<int16_t>(first), static_cast<int16_t>(row),
                                       static_cast<int16_t>(last - first + 1), 1});
  }
}

// Finding the changed rows is the comparison.
bool FramePresenter::take_written_changes() {
  const bool whole = !shown_ || graphics_.palette() != palette_ ||
                     (graphics_.screen_colour() & 0x0F) != screen_colour_;
  take_changed_rows(whole);
  if (!whole && changed_rects_.empty()) return false;
  whole_ = whole;
  palette_ = graphics_.palette();
  screen_colour_ = static_cast<uint16_t>(graphics_.screen_colour() & 0x0F);
  for (std::size_t i = 0; i < palette_argb_.size(); ++i) {
    palette_argb_[i] = HARDWARE_COLOURS[palette_[i] & 0x0F];
  }
  shown_ = true;
  return true;
}

void FramePresenter::present(uint64_t now_us) {
  std::span<const uint32_t> argb;
  if (host_.wants_argb()) {
    if (whole_) {
      convert_frame(graphics_, argb_);
    } else {
      for (const FrameRect& band : changed_rects_) convert_frame_part(graphics_, argb_, band);
    }
    argb = argb_;
  }
  host_.present(Frame{argb, indices_, palette_argb_, now_us, palette_argb_[screen_colour_],
                      changed_rects_, whole_});
}

}  // namespace machine
