// The web host: frames to the page, the page's events to the machine, waits through the
// browser's event loop.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "machine/firmware_functions.h"

namespace web {
namespace {

using machine::SCREEN_HEIGHT;
using machine::SCREEN_WIDTH;

// The page's side of each call lives in page.js (the Daubster object); these only hand over.
EM_JS(void, page_show_frame, (const uint32_t* rgba, uint32_t screen_rgb),
      { Daubster.showFrame(HEAPU8.subarray(rgba, rgba + 320 * 250 * 4), screen_rgb); });
EM_JS(void, page_set_pointer_captured, (int captured), { Daubster.setCaptured(captured != 0); });
EM_JS(void, page_bell, (), { Daubster.bell(); });
EM_JS(void, page_save_disk, (), { Daubster.saveDisk(); });
// Resolves after the time or as soon as an event arrives, whichever is first.
EM_ASYNC_JS(void, page_sleep, (double ms), { await Daubster.sleep(ms); });

}  // namespace

WebHost* WebHost::current_ = nullptr;

WebHost::WebHost() : start_ms_(emscripten_get_now()), rgba_(SCREEN_WIDTH * SCREEN_HEIGHT) {
  current_ = this;
}

WebHost::~WebHost() {
  if (current_ == this) current_ = nullptr;
}

uint64_t WebHost::page_us() const {
  const double elapsed_ms = std::max(0.0, emscripten_get_now() - start_ms_);
  return static_cast<uint64_t>(elapsed_ms * 1000.0);
}

uint64_t WebHost::now_us() {
  return page_us() + offset_us_ + ahead_us_;
}

bool WebHost::idle() const {
  return page_us() - last_activity_us_ >= IDLE_AFTER_US;
}

void WebHost::woken() {
  if (idle()) {
    offset_us_ += ahead_us_;
    ahead_us_ = 0;
  }
  last_activity_us_ = page_us();
}

bool WebHost::pump(machine::HostInput& input) {
  pointer_.hand_over(input);
  held_.apply(input.key_state);
  input.console_keys.insert(input.console_keys.end(), console_keys_.begin(), console_keys_.end());
  console_keys_.clear();
  if (counts_ != nullptr) {
    using namespace machine::dos_functions;
    const uint64_t changes =
        counts_->dos(CLOSE_FILE) + counts_->dos(DELETE_FILE) + counts_->dos(REPLACE_FILE);
    if (changes != disk_changes_seen_) {
      disk_changes_seen_ = changes;
      page_save_disk();
    }
  }
  // A page has no end of its own: the tab closing ends everything at once.
  return true;
}

void WebHost::wait_until(uint64_t deadline_us) {
  const uint64_t now = now_us();
  if (now >= deadline_us) return;
  const uint64_t owed_us = ahead_us_ + (deadline_us - now);
  if (owed_us <= (idle() ? IDLE_AHEAD_US : MAX_AHEAD_US)) {
    ahead_us_ = owed_us;
    return;
  }
  // One wait through the browser for all that is owed; an event ends it early and the
  // machine pumps then. The clock keeps whatever allowance the early end left unslept (or
  // forgave), so it never goes back.
  const uint64_t before_us = page_us();
  page_sleep(static_cast<double>(owed_us) / 1000.0);
  const uint64_t slept_us = page_us() - before_us;
  ahead_us_ = slept_us >= ahead_us_ ? 0 : ahead_us_ - slept_us;
}

void WebHost::present(const machine::Frame& frame) {
  // The canvas wants bytes R, G, B, A in order: 0xAABBGGRR as a little-endian word.
  std::array<uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const uint32_t argb = frame.palette_argb[i];
    colours[i] = 0xFF000000u | ((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu);
  }
  const machine::FrameRect screen{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
  const std::span<const machine::FrameRect> parts =
      frame.whole ? std::span<const machine::FrameRect>(&screen, 1) : frame.changed;
  for (const machine::FrameRect& part : parts) {
    for (int y = part.y; y < part.y + part.height; ++y) {
      const auto row = static_cast<std::size_t>(y) * SCREEN_WIDTH;
      for (int x = part.x; x < part.x + part.width; ++x)
        rgba_[row + x] = colours[frame.indices[row + x] & 0x0F];
    }
  }
  page_show_frame(rgba_.data(), frame.screen_colour_argb & 0xFFFFFFu);
  last_activity_us_ = page_us();
}

void WebHost::set_pointer_captured(bool captured) {
  page_set_pointer_captured(captured ? 1 : 0);
}

void WebHost::bell() {
  page_bell();
}

void WebHost::pointer_at(int x, int y) {
  pointer_.at(x, y);
}

void WebHost::pointer_motion(int dx, int dy) {
  pointer_.moved(dx, dy);
}

void WebHost::button(uint8_t which, bool down) {
  pointer_.button(which, down);
}

void WebHost::key_down(const char* key, const char* code, KeyModifiers modifiers) {
  held_.key(code, true);
  const ConsoleKey console = console_key(key, modifiers);
  console_keys_.insert(console_keys_.end(), console.bytes.begin(),
                       console.bytes.begin() + console.count);
}

void WebHost::key_up(const char* code) {
  held_.key(code, false);
}

void WebHost::focus_lost() {
  held_.release_all();
  pointer_.release_all();
}

}  // namespace web

// The page's calls (page.js), each after an event; the machine takes what they leave at its
// next pump.
extern "C" {

EMSCRIPTEN_KEEPALIVE void web_woken() {
  if (web::WebHost* host = web::WebHost::current()) host->woken();
}
EMSCRIPTEN_KEEPALIVE void web_pointer_at(int x, int y) {
  if (web::WebHost* host = web::WebHost::current()) host->pointer_at(x, y);
}
EMSCRIPTEN_KEEPALIVE void web_pointer_motion(int dx, int dy) {
  if (web::WebHost* host = web::WebHost::current()) host->pointer_motion(dx, dy);
}
EMSCRIPTEN_KEEPALIVE void web_button(int which, int down) {
  if (web::WebHost* host = web::WebHost::current())
    host->button(static_cast<uint8_t>(which), down != 0);
}
EMSCRIPTEN_KEEPALIVE void web_key_down(const char* key, const char* code, int ctrl, int alt,
                                       int meta) {
  if (web::WebHost* host = web::WebHost::current())
    host->key_down(key, code, web::KeyModifiers{ctrl != 0, alt != 0, meta != 0});
}
EMSCRIPTEN_KEEPALIVE void web_key_up(const char* code) {
  if (web::WebHost* host = web::WebHost::current()) host->key_up(code);
}
EMSCRIPTEN_KEEPALIVE void web_focus_lost() {
  if (web::WebHost* host = web::WebHost::current()) host->focus_lost();
}

}  // extern "C"
