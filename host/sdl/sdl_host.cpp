// The desktop host: window, renderer and texture, event translation and pacing.
#include "host/sdl/sdl_host.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/sdl/process_start.h"
#include "host/sdl/sdl_keys.h"
#include "host/sdl/stop_signals.h"
#include "host/sdl/window_fit.h"
#include "host/sdl/window_icon.h"

namespace desktop {
namespace {

using machine::SCREEN_HEIGHT;
using machine::SCREEN_WIDTH;

[[noreturn]] void fail(const char* what) {
  throw std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

bool set(const char* variable) {
  const char* value = SDL_getenv(variable);
  return value != nullptr && *value != '\0';
}

// With no display SDL falls back on drivers that show nothing, and the run would go on
// unseen; they, and the probing of others, are used only when a driver is asked for by name.
void refuse_without_display() {
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return;
  throw std::runtime_error(
      "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
}

void refuse_invisible_driver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || set("SDL_VIDEODRIVER")) return;
  const std::string name = driver;
  if (name != "offscreen" && name != "dummy") return;
  SDL_Quit();
  throw std::runtime_error("cannot open a window: no display could be reached");
}

}  // namespace

SdlHost::SdlHost(const WindowOptions& options) : options_(options) {
  // The host stops on signals itself (see stop_signals.h); SDL's own handlers would turn
  // them into a quit request, which asks the child first.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Closing the window asks first, so it must not also quit by itself.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, options.gpu ? "1" : "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // The click that brings the window forward paints too: a child would not know why not.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // Touch and pen contacts arrive as the left button.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  if (options.kiosk) {
    // Window-system shortcuts (Alt+F4, Alt+Tab) come to the window while it holds the keyboard.
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_NO_CLOSE_ON_ALT_F4, "1");
  }
  refuse_without_display();
  if (SDL_Init(SDL_INIT_VIDEO) != 0) fail("cannot open a window");
  refuse_invisible_driver();
  install_stop_signals();

  const int scale = options.scale > 0 ? options.scale : fitting_scale();
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options.fullscreen || options.kiosk) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (options.kiosk) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  window_ = SDL_CreateWindow("Daubster", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             SCREEN_WIDTH * scale, SCREEN_HEIGHT * scale, flags);
  if (window_ == nullptr) fail("cannot open the window");
  SDL_SetWindowMinimumSize(window_, SCREEN_WIDTH, SCREEN_HEIGHT);
  show_window_icon(window_);
  // Fitted again, frame and all, once the window manager has framed it (window events).
  frame_fit_pending_ = options.scale == 0;
  events_ = std::make_unique<EventReadiness>(window_);
  // Where the window system allows it; elsewhere the window is simply full screen.
  if (options.kiosk) SDL_SetWindowGrab(window_, SDL_TRUE);

  if (!options.gpu) {
    surface_ = std::make_unique<WindowSurface>(window_);
    if (!surface_->usable()) surface_.reset();
  }
  if (!surface_) open_renderer();

  // The program draws its own pointer.
  SDL_ShowCursor(SDL_DISABLE);
  SDL_StartTextInput();
  // The window surface is drawn whole by the first frame, which follows as soon as the program
  // has drawn its start: drawing it empty before would cost a whole upload ahead of it.
  if (!surface_) render();
}

void SdlHost::open_renderer() {
  renderer_ = SDL_CreateRenderer(window_, -1,
                                 options_.gpu ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
  if (renderer_ == nullptr) fail("cannot create the renderer");
  SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
  SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);

  // The frame's alpha byte is ignored: the texture has none.
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                               SCREEN_WIDTH, SCREEN_HEIGHT);
  if (texture_ == nullptr) fail("cannot create the screen texture");
}

SdlHost::~SdlHost() {
  surface_.reset();
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  SDL_Quit();
}

uint64_t SdlHost::now_us() {
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                   std::chrono::steady_clock::now() - start_)
                                   .count());
}

bool SdlHost::pump(machine::HostInput& input) {
  // The machine pumps on every input service call, thousands of times a second; asking
  // the window system each time would be most of the idle cost, so it is asked at most once
  // every EVENT_CHECK_US (waits take events in at once regardless).
  const uint64_t now = now_us();
  // The machine pumps right after each wait: one that slept on the connection to its end has
  // just found it quiet, and a pace woken every 2 ms while dragging need not look twice.
  const bool slept_quiet = std::exchange(slept_quiet_, false);
  if (events_sent_ || now - last_event_check_us_ >= EVENT_CHECK_US) {
    last_event_check_us_ = now;
    if (events_sent_ || events_->worth_pumping(now, slept_quiet)) SDL_PumpEvents();
    events_sent_ = false;
  }
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) handle(event);
  end_flash_if_due();
  if (stop_requested_ || stop_signal_received()) return false;

  pointer_.hand_over(input);
  apply_modifiers(SDL_GetModState(), input.key_state);
  input.console_keys.insert(input.console_keys.end(), console_keys_.begin(), console_keys_.end());
  console_keys_.clear();
  return true;
}

void SdlHost::wait_until(uint64_t deadline_us) {
  for (;;) {
    if (stop_requested_ || stop_signal_received()) return;
    end_flash_if_due();
    const uint64_t now = now_us();
    if (now >= deadline_us) return;
    uint64_t wake_us = deadline_us;
    if (flash_until_us_ != 0) wake_us = std::min(wake_us, flash_until_us_);
    if (wake_us - now < SHORT_WAIT_US) {
      // Each wait for events costs several checks of the window system's connection, and
      // the machine's short waits (a pointer read, a key poll) come hundreds of times a
      // second; they sleep on the connection alone, and what it brings is taken in by the
      // pump that follows, so a press ends them at once.
      if (events_->sleep_unless_sent(wake_us - now)) {
        events_sent_ = true;
        return;
      }
      slept_quiet_ = events_->cheap();
      continue;
    }
    // Rounded up, so the wait does not come back early and spin through the last millisecond.
    const int timeout_ms = static_cast<int>((std::max(wake_us, now + 1) - now + 999) / 1000);
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, timeout_ms) != 0) {
      // SDL has just taken in everything the window system had sent, and the pump that
      // follows takes what SDL holds: asking again then (most of the time from a press to
      // its paint) would find only what came since, which the next check takes in.
      last_event_check_us_ = now_us();
      handle(event);
      return;  // input wakes the machine at once
    }
  }
}

void SdlHost::present(const machine::Frame& frame) {
  have_frame_ = true;
  letterbox_argb_ = frame.screen_colour_argb;
  events_->after_round_trip();
  if (surface_) {
    surface_->show(frame);
  } else {
    SDL_UpdateTexture(texture_, nullptr, frame.argb.data(),
                      SCREEN_WIDTH * static_cast<int>(sizeof(uint32_t)));
    render();
  }
  if (options_.report_first_frame && !first_frame_reported_) {
    first_frame_reported_ = true;
    std::fprintf(stderr, "daubster: first frame shown %.0f ms after start\n",
                 ms_since_process_start());
  }
}

void SdlHost::set_pointer_captured(bool captured) {
  capture_wanted_ = captured;
  capture(captured);
}

void SdlHost::capture(bool on) {
  events_->after_round_trip();
  captured_ = on && SDL_SetRelativeMouseMode(SDL_TRUE) == 0;
  if (!captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
  // Let go while the program still wants it: the person must see where the mouse is.
  SDL_ShowCursor(capture_wanted_ && !captured_ ? SDL_ENABLE : SDL_DISABLE);
}

void SdlHost::handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: {
      const SDL_Point at = screen_point(event.motion.x, event.motion.y);
      track_pointer(at.x, at.y);
      const SDL_Point moved = screen_motion(event.motion.xrel, event.motion.yrel);
      pointer_.moved(moved.x, moved.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.type == SDL_MOUSEBUTTONDOWN && capture_wanted_ && !captured_) {
        // The click only takes the mouse back: the program's pointer is not where it was. Where
        // the mouse cannot be captured at all, clicks go on as clicks.
        capture(true);
        if (captured_) break;
      }
      if (!SDL_GetRelativeMouseMode()) {
        const SDL_Point at = screen_point(event.button.x, event.button.y);
        track_pointer(at.x, at.y);
      }
      const bool down = event.type == SDL_MOUSEBUTTONDOWN;
      if (event.button.button == SDL_BUTTON_LEFT) press(machine::BUTTON_LEFT, down);
      if (event.button.button == SDL_BUTTON_RIGHT) press(machine::BUTTON_RIGHT, down);
      break;
    }
    case SDL_TEXTINPUT:
      append_text_input(event.text.text, console_keys_);
      break;
    case SDL_KEYDOWN: {
      if (event.key.keysym.sym == SDLK_F11) {
        if (event.key.repeat == 0 && !options_.kiosk) toggle_fullscreen();
        break;
      }
      if (options_.kiosk && event.key.keysym.sym == SDLK_F4 && (event.key.keysym.mod & KMOD_ALT))
        break;
      const ConsoleKey key = console_key(event.key.keysym.sym);
      console_keys_.insert(console_keys_.end(), key.bytes.begin(), key.bytes.begin() + key.count);
      break;
    }
    case SDL_WINDOWEVENT:
      if (frame_fit_pending_) frame_fit_pending_ = !fit_window_in_frame(window_);
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
          render();
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          release_capture();
          break;
        case SDL_WINDOWEVENT_CLOSE:
          if (!options_.kiosk && ask_to_exit()) stop_requested_ = true;
          break;
        default:
          break;
      }
      break;
    case SDL_DROPFILE:  // a picture for the store: the executable opens it between events
      if (event.drop.file != nullptr) {
        dropped_files_.emplace_back(event.drop.file);
        SDL_free(event.drop.file);
      }
      break;
    case SDL_QUIT:  // the desktop asks (log-out, a quit shortcut): the same question
      if (!options_.kiosk && ask_to_exit()) stop_requested_ = true;
      break;
    default:
      break;
  }
}

// Window pixels to the screen's, top row first. A renderer has already turned them into its
// logical ones (and scaled the relative motion).
SDL_Point SdlHost::screen_point(int window_x, int window_y) const {
  return surface_ ? surface_->screen_point(window_x, window_y) : SDL_Point{window_x, window_y};
}

SDL_Point SdlHost::screen_motion(int window_dx, int window_dy) {
  return surface_ ? surface_->screen_motion(window_dx, window_dy) : SDL_Point{window_dx, window_dy};
}

void SdlHost::track_pointer(int logical_x, int logical_y) {
  if (SDL_GetRelativeMouseMode()) return;  // the machine moves the pointer by motion then
  pointer_.at(logical_x, logical_y);
}

void SdlHost::press(uint8_t button, bool down) {
  pointer_.button(button, down);
}

void SdlHost::draw_picture() {
  // Outside the picture the display shows the screen colour.
  SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(letterbox_argb_ >> 16),
                         static_cast<Uint8>(letterbox_argb_ >> 8),
                         static_cast<Uint8>(letterbox_argb_), 255);
  SDL_RenderClear(renderer_);
  if (have_frame_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

void SdlHost::render() {
  if (events_) events_->after_round_trip();
  if (surface_) {
    surface_->set_flashing(flash_until_us_ != 0);
    surface_->redraw();
    return;
  }
  draw_picture();
  if (flash_until_us_ != 0) draw_bell_flash();
  SDL_RenderPresent(renderer_);
}

uint32_t SdlHost::window_pixel(int x, int y) {
  if (surface_) return surface_->pixel(x, y);
  // Drawn again first: what was presented may be gone from the back buffer.
  draw_picture();
  if (flash_until_us_ != 0) draw_bell_flash();
  // Read in window pixels: without a logical size the rectangle is the whole window's.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const SDL_Rect at{x, y, 1, 1};
  uint32_t pixel = 0;
  const int failed = SDL_RenderReadPixels(renderer_, &at, SDL_PIXELFORMAT_RGB888, &pixel, 4);
  SDL_RenderSetLogicalSize(renderer_, SCREEN_WIDTH, SCREEN_HEIGHT);
  render();
  return failed != 0 ? 0xFFFFFFFFu : pixel & 0xFFFFFF;
}

void SdlHost::end_flash_if_due() {
  if (flash_until_us_ != 0 && now_us() >= flash_until_us_) {
    flash_until_us_ = 0;
    render();
  }
}

void SdlHost::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (full) release_capture();
  render();
}

bool SdlHost::ask_to_exit() {
  const SDL_MessageBoxButtonData buttons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
  };
  const SDL_MessageBoxData box{
      SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
      window_,
      "Daubster",
      options_.exit_question.c_str(),
      2,
      buttons,
      nullptr,
  };
  // The pointer must be free to reach the box's buttons, and stays free after No until a
  // click in the window takes it again.
  release_capture();
  SDL_ShowCursor(SDL_ENABLE);
  int chosen = -1;
  const bool shown = SDL_ShowMessageBox(&box, &chosen) == 0;
  SDL_ShowCursor(capture_wanted_ ? SDL_ENABLE : SDL_DISABLE);
  if (!shown) {
    // A window that cannot be closed would be worse than losing the picture.
    std::fprintf(stderr, "daubster: cannot ask before closing: %s\n", SDL_GetError());
    return true;
  }
  render();
  return chosen == 1;
}

}  // namespace desktop
