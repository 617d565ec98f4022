// The desktop host: the machine's screen in an SDL window, its pointer and keyboard from the
// real mouse and keyboard, its clock the computer's monotonic clock.
//
// The 320 x 250 screen is scaled by a whole factor with sharp pixels and letterboxed in the
// screen colour, so a resized or full-screen window keeps every pixel square. By default the
// picture is drawn straight into the window's surface, only the parts each frame changed (see
// window_surface.h); --gpu (or a surface that is not 32-bit) draws through a renderer instead.
// The display shows a frame as soon as the program has drawn after input. Waiting is
// SDL_WaitEventTimeout until the machine's deadline, or for a short wait (an input pace) a sleep
// on the X connection, so input wakes the machine at once and an idle program sleeps. Closing
// the window asks first; SIGINT, SIGTERM and SIGHUP end the run quietly.
//
// A captured mouse (the program's halved movement) must never trap the person: leaving full
// screen, losing focus or closing the window lets it go and shows the system cursor; a click
// in the window takes it again, and that click goes no further.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/pointer_events.h"
#include "host/printer/printer.h"
#include "host/sdl/event_readiness.h"
#include "host/sdl/window_surface.h"
#include "machine/host.h"

namespace desktop {

inline constexpr char EXIT_QUESTION[] = "Exit Daubster? The picture on the canvas will be lost.";

struct WindowOptions {
  int scale = 0;  // a fixed whole factor; 0 = the largest that fits the display
  bool fullscreen = false;
  bool gpu = false;
  bool report_first_frame = false;  // print the time from process start to the first frame
  // For classrooms: full screen, on top, the keyboard held by the window; the close request,
  // Alt+F4 and F11 do nothing, so only the program's own Quit and Exit end the run (and the
  // signals an administrator sends).
  bool kiosk = false;
  // After every Keep a PNG copy of the picture, in the colours on show, beside its file.
  bool png_copies = true;
  // What closing the window asks (Yes ends the run); where the picture goes is the
  // executable's to say.
  std::string exit_question = EXIT_QUESTION;
};

// How long the bell flashes the picture's surround.
inline constexpr uint64_t BELL_FLASH_US = 100'000;

// How often pump asks the window system for new events at most.
inline constexpr uint64_t EVENT_CHECK_US = 2'000;

// Waits shorter than this sleep on the window system's connection without asking SDL for
// events; what comes ends them, and the next pump takes it in.
inline constexpr uint64_t SHORT_WAIT_US = 4'000;

class SdlHost : public machine::Host {
 public:
  // Opens the window; throws std::runtime_error naming SDL's complaint when it cannot.
  explicit SdlHost(const WindowOptions& options);
  ~SdlHost() override;
  SdlHost(const SdlHost&) = delete;
  SdlHost& operator=(const SdlHost&) = delete;

  uint64_t now_us() override;
  bool pump(machine::HostInput& input) override;
  void wait_until(uint64_t deadline_us) override;
  void present(const machine::Frame& frame) override;
  bool prompt_display() const override { return true; }
  // The window surface scales the palette indices itself; only the renderer's texture takes
  // the converted colours. Which of the two draws is settled when the window opens.
  bool wants_argb() const override { return !surface_; }
  void set_pointer_captured(bool captured) override;
  // The bell seen: the surround of the picture flashes light for BELL_FLASH_US, and the window
  // system's own bell sounds where it has one (bell.cpp).
  void bell() override;
  bool bell_flashing() const { return flash_until_us_ != 0; }
  machine::PrinterSink& printer() override { return printer_; }
  void attach_screen(const machine::Graphics& screen) override { screen_ = &screen; }
  void detach_screen(const machine::Graphics& screen) override {
    if (screen_ == &screen) screen_ = nullptr;
  }
  // A picture file put in place by Keep: its PNG copy beside it (png_copies.cpp).
  void file_replaced(const std::filesystem::path& host_path, std::string_view dos_name) override;
  // The printer behind the port, set up by the executable from its options.
  printer::Printer& host_printer() { return printer_; }
  // What the window shows, for tests: the pixel at window coordinates (x, y) from the top
  // left, as 0xRRGGBB, read back from the renderer after drawing the last frame again.
  uint32_t window_pixel(int x, int y);
  SDL_Window* window() { return window_; }
  // The files dropped onto the window since the last call, oldest first.
  std::vector<std::string> take_dropped_files() { return std::exchange(dropped_files_, {}); }

 private:
  void handle(const SDL_Event& event);
  void track_pointer(int logical_x, int logical_y);
  void press(uint8_t button, bool down);
  void draw_picture();  // the letterbox and the frame, not yet presented (renderer)
  void render();
  void draw_bell_flash();  // over the drawn picture, while the bell flashes
  void ring_system_bell();
  void open_renderer();
  SDL_Point screen_point(int window_x, int window_y) const;
  SDL_Point screen_motion(int window_dx, int window_dy);
  void end_flash_if_due();
  void toggle_fullscreen();
  bool ask_to_exit();
  void capture(bool on);
  void release_capture() { capture(false); }

  WindowOptions options_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  std::unique_ptr<WindowSurface> surface_;  // drawing without a renderer, when possible
  std::unique_ptr<EventReadiness> events_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();

  bool have_frame_ = false;
  uint32_t letterbox_argb_ = 0xFF000000;  // the screen colour of the frame shown
  bool first_frame_reported_ = false;
  uint64_t flash_until_us_ = 0;  // 0: no flash showing
  bool stop_requested_ = false;
  uint64_t last_event_check_us_ = 0;
  bool events_sent_ = false;        // a short wait ended because the window system sent something
  bool slept_quiet_ = false;        // the last short wait slept on the connection to its end
  bool capture_wanted_ = false;     // the program's choice
  bool captured_ = false;           // what the host holds now
  bool frame_fit_pending_ = false;  // the window manager's frame not yet known

  // Input gathered from events since the last pump.
  hosts::PointerEvents pointer_;
  std::deque<uint8_t> console_keys_;

  std::vector<std::string> dropped_files_;

  printer::Printer printer_;
  const machine::Graphics* screen_ = nullptr;  // the machine's, while it is there
};

}  // namespace desktop
