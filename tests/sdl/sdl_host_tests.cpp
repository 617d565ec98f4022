// The desktop host's window on SDL's dummy display: what it shows around the picture.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "host/sdl/sdl_host.h"
#include "machine/firmware_functions.h"
#include "machine/machine.h"

namespace {

using machine::graphics_functions::SET_PALETTE_ENTRY;
using machine::graphics_functions::SET_SCREEN_COLOUR;
using machine::pointer_functions::READ_BUTTONS;

class SdlHostWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    desktop::WindowOptions options;
    options.scale = 1;
    try {
      host_ = std::make_unique<desktop::SdlHost>(options);
    } catch (const std::exception& error) {
      GTEST_SKIP() << "no SDL display to test on: " << error.what();
    }
    // Wider and taller than the picture at the same whole scale: bands on every side.
    SDL_SetWindowSize(host_->window(), 400, 300);
    machine_ = std::make_unique<machine::Machine>(*host_);
  }
  // Lets the machine show a frame (one is due at start and after each refresh).
  void show_frame() {
    std::array<uint16_t, 1> block{0};
    for (int i = 0; i < 3; ++i) {
      machine_->firmware(machine::SUBSYSTEM_POINTER, READ_BUTTONS, 0, block);
      machine_->busy_delay(5);
    }
  }
  void graphics(uint16_t function, std::vector<uint16_t> words) {
    machine_->firmware(machine::SUBSYSTEM_GRAPHICS, function, 0, words);
  }

  std::unique_ptr<desktop::SdlHost> host_;
  std::unique_ptr<machine::Machine> machine_;
};

TEST_F(SdlHostWindow, TheLetterboxShowsTheScreenColourThroughThePalette) {
  graphics(SET_PALETTE_ENTRY, {3, 12});  // an index 3 pixel in the picture shows light red
  machine_->graphics().draw_marker(3, machine::Point{0, 249});
  show_frame();
  // The picture sits in the middle: 40 pixels of band left and right, 25 above and below.
  EXPECT_EQ(host_->window_pixel(40, 25), 0xFF5555u) << "the picture's top-left pixel";
  EXPECT_EQ(host_->window_pixel(5, 150), 0x000000u) << "screen colour 0 at first";

  graphics(SET_SCREEN_COLOUR, {6});
  show_frame();
  EXPECT_EQ(host_->window_pixel(5, 150), 0xAA5500u) << "left band";
  EXPECT_EQ(host_->window_pixel(395, 150), 0xAA5500u) << "right band";
  EXPECT_EQ(host_->window_pixel(200, 3), 0xAA5500u) << "top band";
  EXPECT_EQ(host_->window_pixel(200, 296), 0xAA5500u) << "bottom band";
  EXPECT_EQ(host_->window_pixel(41, 25), 0x000000u) << "the picture itself is untouched";

  graphics(SET_PALETTE_ENTRY, {6, 1});
  show_frame();
  EXPECT_EQ(host_->window_pixel(5, 150), 0x0000AAu) << "index 6 now shows blue";
}

// The bell flashes the surround and leaves the picture alone; with no surround to speak of a
// frame inside the window edge flashes instead. On the dummy display there is no system bell.
TEST_F(SdlHostWindow, TheBellFlashesTheSurroundNotThePicture) {
  graphics(SET_PALETTE_ENTRY, {3, 12});
  machine_->graphics().draw_marker(3, machine::Point{0, 249});
  show_frame();
  host_->bell();
  ASSERT_TRUE(host_->bell_flashing());
  EXPECT_EQ(host_->window_pixel(5, 150), 0xFFFFFFu) << "left band";
  EXPECT_EQ(host_->window_pixel(395, 150), 0xFFFFFFu) << "right band";
  EXPECT_EQ(host_->window_pixel(200, 3), 0xFFFFFFu) << "top band";
  EXPECT_EQ(host_->window_pixel(200, 296), 0xFFFFFFu) << "bottom band";
  EXPECT_EQ(host_->window_pixel(40, 25), 0xFF5555u) << "the picture's top-left pixel";
  EXPECT_EQ(host_->window_pixel(200, 150), 0x000000u) << "the picture's middle";

  // Over light surround the flash is dark, or it would not be seen.
  graphics(SET_SCREEN_COLOUR, {15});
  show_frame();
  host_->bell();
  EXPECT_EQ(host_->window_pixel(5, 150), 0x000000u);

  // It ends by itself.
  SDL_Delay(static_cast<Uint32>(desktop::BELL_FLASH_US / 1000 + 20));
  machine::HostInput input;
  ASSERT_TRUE(host_->pump(input));
  EXPECT_FALSE(host_->bell_flashing());
  EXPECT_EQ(host_->window_pixel(5, 150), 0xFFFFFFu) << "the screen colour again, white";
  graphics(SET_SCREEN_COLOUR, {0});

  // The window exactly the picture's size: a frame at the edge, the middle untouched.
  SDL_SetWindowSize(host_->window(), 320, 250);
  show_frame();
  host_->bell();
  EXPECT_EQ(host_->window_pixel(0, 0), 0xFFFFFFu);
  EXPECT_EQ(host_->window_pixel(319, 125), 0xFFFFFFu);
  EXPECT_EQ(host_->window_pixel(160, 249), 0xFFFFFFu);
  EXPECT_EQ(host_->window_pixel(160, 125), 0x000000u);
  EXPECT_EQ(host_->window_pixel(10, 10), 0x000000u) << "the frame is thin";
}

TEST_F(SdlHostWindow, ASmallChangeRedrawsOnlyItsPartAndANewPaletteRedrawsEverything) {
  machine_->graphics().draw_marker(3, machine::Point{0, 249});
  show_frame();
  SDL_Surface* surface = SDL_GetWindowSurface(host_->window());
  ASSERT_NE(surface, nullptr);
  // A mark in the window that no frame drew: only redrawing that part takes it away.
  auto mark = [&](int x, int y) {
    SDL_Rect r{x, y, 1, 1};
    SDL_FillRect(surface, &r, SDL_MapRGB(surface->format, 0x12, 0x34, 0x56));
  };
  mark(200, 150);  // over the picture, far from the change
  mark(5, 5);      // in the band
  machine_->graphics().draw_marker(9, machine::Point{100, 100});  // window (140, 174)
  show_frame();
  EXPECT_EQ(host_->window_pixel(140, 174), 0x5555FFu) << "the change is shown";
  EXPECT_EQ(host_->window_pixel(200, 150), 0x123456u) << "the rest was left as it was";
  EXPECT_EQ(host_->window_pixel(5, 5), 0x123456u) << "the band was left as it was";

  graphics(SET_PALETTE_ENTRY, {3, 12});
  show_frame();
  EXPECT_EQ(host_->window_pixel(40, 25), 0xFF5555u) << "index 3 in its new colour";
  EXPECT_EQ(host_->window_pixel(200, 150), 0x000000u) << "a new palette redraws the picture";
  EXPECT_EQ(host_->window_pixel(5, 5), 0x000000u) << "and the band";
  EXPECT_EQ(host_->window_pixel(140, 174), 0x5555FFu);
}

// The window keeps the picture from the parts each frame changed: drawn whole again (the
// bell's flash), it shows every change of every frame, and nothing a later frame undid.
TEST_F(SdlHostWindow, APictureDrawnWholeAgainHoldsEveryPartOfEveryFrame) {
  graphics(SET_PALETTE_ENTRY, {3, 12});
  auto& video = machine_->graphics();
  video.draw_marker(3, machine::Point{0, 249});  // window (40, 25)
  show_frame();
  video.draw_marker(9, machine::Point{100, 100});  // window (140, 174), a frame of its own
  show_frame();
  // One frame with two bands far apart, one of them undoing the first frame's mark.
  video.draw_marker(0, machine::Point{0, 249});
  video.draw_marker(3, machine::Point{319, 0});     // window (359, 274)
  video.draw_marker(10, machine::Point{300, 248});  // window (340, 26), beside the undone mark
  show_frame();

  host_->bell();
  ASSERT_TRUE(host_->bell_flashing());
  EXPECT_EQ(host_->window_pixel(40, 25), 0x000000u) << "undone by the last frame";
  EXPECT_EQ(host_->window_pixel(140, 174), 0x5555FFu) << "from the second frame";
  EXPECT_EQ(host_->window_pixel(359, 274), 0xFF5555u) << "from the last frame";
  EXPECT_EQ(host_->window_pixel(340, 26), 0x55FF55u) << "the last frame's other band";
  EXPECT_EQ(host_->window_pixel(200, 150), 0x000000u) << "never drawn";
}

// Window events as the window system would deliver them; what the host makes of them.
class SdlHostEvents : public SdlHostWindow {
 protected:
  bool pump_event(SDL_Event event) {
    SDL_PushEvent(&event);
    machine::HostInput input;
    return host_->pump(input);
  }
  static SDL_Event key_down(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.windowID = 0;
    event.key.state = SDL_PRESSED;
    event.key.keysym.sym = key;
    return event;
  }
  bool full_screen() const {
    return (SDL_GetWindowFlags(host_->window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
};

TEST_F(SdlHostEvents, F11TogglesFullScreenAndAHeldKeyDoesNotRepeatIt) {
  ASSERT_FALSE(full_screen());
  EXPECT_TRUE(pump_event(key_down(SDLK_F11)));
  EXPECT_TRUE(full_screen());
  SDL_Event repeat = key_down(SDLK_F11);
  repeat.key.repeat = 1;
  EXPECT_TRUE(pump_event(repeat));
  EXPECT_TRUE(full_screen()) << "a key repeat toggled again";
  EXPECT_TRUE(pump_event(key_down(SDLK_F11)));
  EXPECT_FALSE(full_screen());
}

// Files dropped onto the window are kept for the executable to open, in order, each once; the
// run goes on and the screen takes no input from them.
TEST_F(SdlHostEvents, DroppedFilesAreHandedOverInOrderEachOnce) {
  for (const char* file : {"/home/child/cat.png", "/home/child/dog.jpg"}) {
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = SDL_strdup(file);
    drop.drop.windowID = SDL_GetWindowID(host_->window());
    EXPECT_TRUE(pump_event(drop));
  }
  EXPECT_EQ(host_->take_dropped_files(),
            (std::vector<std::string>{"/home/child/cat.png", "/home/child/dog.jpg"}));
  EXPECT_EQ(host_->take_dropped_files(), std::vector<std::string>{});
}

// Unsets an environment variable until the end of the scope, then puts it back, so the tests
// that run after in the same process see the environment they started with.
class UnsetForTheTest {
 public:
  explicit UnsetForTheTest(const char* name) : name_(name) {
    if (const char* value = std::getenv(name)) saved_ = value;
    unsetenv(name);
  }
  ~UnsetForTheTest() {
    if (saved_) setenv(name_, saved_->c_str(), 1);
  }
  UnsetForTheTest(const UnsetForTheTest&) = delete;
  UnsetForTheTest& operator=(const UnsetForTheTest&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

// With no way to show the question (the dummy display has none), closing still closes: a
// window that cannot be closed would be worse.
TEST_F(SdlHostEvents, CloseWithNoWayToAskEndsTheRun) {
  // The library may fall back on a desktop dialog program; with no display it cannot show one
  // either, rather than waiting for an answer nobody can give.
  const UnsetForTheTest display("DISPLAY");
  const UnsetForTheTest wayland("WAYLAND_DISPLAY");
  SDL_Event close{};
  close.type = SDL_WINDOWEVENT;
  close.window.windowID = SDL_GetWindowID(host_->window());
  close.window.event = SDL_WINDOWEVENT_CLOSE;
  EXPECT_FALSE(pump_event(close));
}

// A captured mouse is let go when the window loses focus or leaves full screen; the click
// that takes it back presses nothing, and once the program lets it go clicks press again.
TEST_F(SdlHostEvents, CaptureIsLetGoAndTheClickThatTakesItBackPressesNothing) {
  const Uint32 id = SDL_GetWindowID(host_->window());
  auto click = [&] {
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.windowID = id;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.state = SDL_PRESSED;
    SDL_PushEvent(&down);
    machine::HostInput input;
    EXPECT_TRUE(host_->pump(input));
    return input.pressed;
  };
  host_->set_pointer_captured(true);
  if (!SDL_GetRelativeMouseMode()) GTEST_SKIP() << "this display cannot capture the mouse";

  SDL_Event focus_lost{};
  focus_lost.type = SDL_WINDOWEVENT;
  focus_lost.window.windowID = id;
  focus_lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_TRUE(pump_event(focus_lost));
  EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "losing focus keeps the mouse";
  EXPECT_EQ(click(), 0) << "the click that takes the mouse back pressed";
  EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "a click takes the mouse back";

  EXPECT_TRUE(pump_event(key_down(SDLK_F11)));
  EXPECT_TRUE(SDL_GetRelativeMouseMode()) << "going full screen lets the mouse go";
  EXPECT_TRUE(pump_event(key_down(SDLK_F11)));
  EXPECT_FALSE(SDL_GetRelativeMouseMode()) << "leaving full screen keeps the mouse";

  host_->set_pointer_captured(false);
  EXPECT_EQ(click(), machine::BUTTON_LEFT) << "with no capture wanted a click presses";
  EXPECT_FALSE(SDL_GetRelativeMouseMode());
}

}  // namespace
