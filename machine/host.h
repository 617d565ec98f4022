// The Host interface: what the stand-in machine needs from the computer it runs on.
//
// A host owns the window (or the script), the clock and the printer sink. The machine asks
// it for the time, lets it deliver input into a HostInput record, hands it finished frames,
// and sleeps through it. Nothing else crosses this line, so the whole machine runs and is
// tested with no window at all.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <span>
#include <string_view>

namespace machine {

class Graphics;

inline constexpr int SCREEN_WIDTH = 320;
inline constexpr int SCREEN_HEIGHT = 250;

// Button bits as the pointer service reports them.
inline constexpr uint8_t BUTTON_LEFT = 2;
inline constexpr uint8_t BUTTON_RIGHT = 1;

inline constexpr std::size_t KEY_STATE_BYTES = 16;

// Where a held key sits in the keyboard-state table. The hosts set these bits; the program
// reads them.
struct HeldKey {
  std::size_t byte;
  uint8_t mask;
};
inline constexpr HeldKey OP_KEY{3, 0x20};    // either Ctrl
inline constexpr HeldKey JAR0_KEY{5, 0x04};  // left Shift
inline constexpr HeldKey JAR1_KEY{6, 0x10};  // right Shift

inline void set_held_key(std::array<uint8_t, KEY_STATE_BYTES>& table, HeldKey key, bool held) {
  table[key.byte] =
      static_cast<uint8_t>(held ? table[key.byte] | key.mask : table[key.byte] & ~key.mask);
}

// The kinds of input the program reads, each counted in HostInput::reads.
enum class InputRead : std::size_t { Buttons, Position, ConsoleKey, KeyState };
inline constexpr std::size_t INPUT_READ_KINDS = 4;

// Input as the host last saw it. The host writes it inside pump(); the machine reads it.
struct HostInput {
  // Where the host's pointer is, in screen pixels (x from the left, y from the bottom), for
  // direct 1:1 tracking.
  int16_t pointer_x = 0;
  int16_t pointer_y = 0;
  // Hand movement since the machine last took it, in screen pixels; used at the 2, 2 ratio.
  int32_t motion_x = 0;
  int32_t motion_y = 0;
  uint8_t buttons = 0;  // BUTTON_LEFT | BUTTON_RIGHT, as held now
  // Buttons that went down since the machine last read them, and where the pointer was when
  // the latest went down: a click that comes and goes between two polls is still seen once,
  // in its place. The machine lets it go when the program reads keys only.
  uint8_t pressed = 0;
  int16_t pressed_x = 0;
  int16_t pressed_y = 0;
  std::array<uint8_t, KEY_STATE_BYTES> key_state{};
  std::deque<uint8_t> console_keys;  // DOS console characters, oldest first
  // How often the program has read each kind of input, counted by the machine: a host that
  // plays a script sees from them when the program has taken in a step.
  std::array<uint64_t, INPUT_READ_KINDS> reads{};
};

// A part of a frame, in frame pixels from the top left: columns x .. x + width - 1, rows
// y .. y + height - 1.
struct FrameRect {
  int16_t x = 0;
  int16_t y = 0;
  int16_t width = 0;
  int16_t height = 0;
  friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

// One frame as the display shows it: 0xAARRGGBB pixels, top row first, converted by the
// machine from video memory and the palette; the indices travel too, for hosts that keep
// palette images.
struct Frame {
  std::span<const uint32_t> argb;    // SCREEN_WIDTH * SCREEN_HEIGHT; empty unless wants_argb()
  std::span<const uint8_t> indices;  // palette indices, the same order
  std::span<const uint32_t, 16> palette_argb;
  uint64_t time_us = 0;
  // The screen colour as it shows (a palette index, through the palette): the colour of the
  // display's surround, which a window host letterboxes the picture in.
  uint32_t screen_colour_argb = 0xFF000000;
  // Where the picture differs from the frame shown before, in bands of whole rows; the whole
  // screen for the first frame and whenever the palette or the screen colour changed, so a
  // host that keeps the last frame only has to redraw these parts.
  std::span<const FrameRect> changed;
  bool whole = true;  // changed is the whole screen
};

class PrinterSink {
 public:
  virtual ~PrinterSink() = default;
  virtual bool ready() = 0;
  virtual void write(uint8_t byte) = 0;
  // The machine's time, told as it pumps the host: a sink paces itself by it and ends a job
  // the port has left idle. Bytes written come at the time last told.
  virtual void time_passes(uint64_t now_us) { (void)now_us; }
  virtual void finish() {}  // end of the run: close any job still open
};

class Host {
 public:
  virtual ~Host() = default;

  // Monotonic machine time in microseconds.
  virtual uint64_t now_us() = 0;

  // Lets the host take in its events (window events or script steps due by now) and write
  // them into input. Returns false when the host wants the run to end (the script is over,
  // the window was closed, a signal came).
  virtual bool pump(HostInput& input) = 0;

  // Sleeps until the given machine time or until input arrives, whichever comes first. A
  // virtual clock simply moves on to the deadline.
  virtual void wait_until(uint64_t deadline_us) = 0;

  // The earliest machine time at which input can next arrive (or the run end), if the host
  // knows it (a script does): an idle program's waits for the display skip whole passes up
  // to there. 0 means the host cannot tell.
  virtual uint64_t next_input_us() { return 0; }

  // A frame to show; called at most once per display refresh and only when it changed.
  virtual void present(const Frame& frame) = 0;

  // Whether present() needs the ARGB picture; a host that keeps palette images (or none)
  // saves the machine the conversion, and Frame::argb is then empty.
  virtual bool wants_argb() const { return true; }

  // A display of the host's own, with no scan: frames show as soon as the program has drawn
  // after input (still at most one a refresh), and input ends the program's wait for the scan
  // at once. A host with a virtual display keeps to the refresh deadlines, so a script's
  // frames fall where they always did.
  virtual bool prompt_display() const { return false; }

  // The program chose the 2, 2 movement ratio (captured, relative pointer) or 1, 1 (direct).
  virtual void set_pointer_captured(bool captured) { (void)captured; }

  // The console bell (character 7).
  virtual void bell() {}

  // The machine's screen, given when the machine is built and let go when it goes; a host
  // that writes pictures of it on request (a script's snapshot) reads it there.
  virtual void attach_screen(const Graphics& screen) { (void)screen; }
  virtual void detach_screen(const Graphics& screen) { (void)screen; }

  // The disk's one-step replace has just put a file in place under a DOS name: host_path is
  // the host file that now holds it. A host that keeps something beside such files (a copy
  // in a format of its own) does it here; what it does never changes the disk's answer.
  virtual void file_replaced(const std::filesystem::path& host_path, std::string_view dos_name) {
    (void)host_path;
    (void)dos_name;
  }

  // The printer: the same sink for the host's life (the machine asks once, when it is built).
  virtual PrinterSink& printer() = 0;
};

}  // namespace machine
