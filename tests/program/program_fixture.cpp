// The program tests' fixture: the program run on a script on the headless host, the pointer erased
// after, and the screen and state read back.
#include "program_fixture.h"

#include "core/panels.h"
#include "core/pointer.h"
#include "platform/pens.h"
#include "program/main_loop.h"

// Script steps are queued on the host, then program code runs under run() until it returns or a
// MachineHalt ends it. The runners that enter the main loop then erase the pointer, so pixel reads
// see the picture alone. Screen and program state stay in the shared machine between calls, which
// lets continue_with() pick up where an earlier run stopped.
machine::MachineHalt ProgramTest::run_program(std::string_view text) {
  host_.add_script(text);
  auto halt = run([] { program::run_program(); });
  erase_pointer();
  return halt.value_or(machine::MachineHalt{});
}

std::optional<machine::MachineHalt> ProgramTest::run_from_start(
    std::string_view steps, const std::function<void()>& before) {
  host_.add_script(steps);
  auto halt = run([&] {
    show_start_screen();
    if (before) before();
    // The loop has no exit of its own: only a MachineHalt thrown inside a pass leaves it, and
    // run() catches that.
    for (;;) program::main_loop_pass();
  });
  erase_pointer();
  return halt;
}

std::optional<machine::MachineHalt> ProgramTest::continue_with(std::string_view steps,
                                                               bool keep_pointer) {
  host_.add_script(steps);
  auto halt = run([] {
    for (;;) program::main_loop_pass();
  });
  if (!keep_pointer) erase_pointer();
  return halt;
}

void ProgramTest::show_start_screen() {
  program::show_start_screen();
}

void ProgramTest::erase_pointer() {
  // The script may already be over, and a halt thrown here would be outside run(), with nothing to
  // catch it.
  machine_->set_halt_when_host_stops(false);
  // Drawing a second time takes the pointer off, so without this test the call would put one on.
  if (core::pointer.pointer_drawn) core::draw_pointer();
  machine_->set_halt_when_host_stops(true);
}

int ProgramTest::count_pixels(int x0, int y0, int x1, int y1, uint8_t index) const {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (pixel(x, y) == index) ++n;
  return n;
}

bool ProgramTest::shows_text(int column, int row, const std::string& text, uint8_t colour) {
  const int x0 = column * 8, y0 = row * 10;
  // Ends are inclusive: 11 characters from column 10 span x 80 to 167.
  const int x1 = x0 + static_cast<int>(text.size()) * 8 - 1, y1 = y0 + 9;
  std::vector<uint8_t> before;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) before.push_back(pixel(x, y));
  std::vector<bool> drawn;
  call([&] {
    // The background must differ from the text colour, or every pixel would count as text; hence
    // index 1 when colour is 0.
    platform::fill_box(static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                       static_cast<int16_t>(y1), colour == 0 ? 1 : 0);
    platform::draw_cell_text(static_cast<uint8_t>(column), static_cast<uint8_t>(row), text.c_str(),
                             colour);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) drawn.push_back(pixel(x, y) == colour);
    // Restoring walks the cells in the same order as the saving loop, so the running index
    // matches.
    std::size_t i = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        platform::plot_point(static_cast<int16_t>(x), static_cast<int16_t>(y), before[i++]);
  });
  for (std::size_t i = 0; i < before.size(); ++i)
    if ((before[i] == colour) != drawn[i]) return false;
  return true;
}

void ProgramTest::start_program(std::string_view text) {
  host_.add_script(text);
  auto halt = run([] { show_start_screen(); });
  ASSERT_FALSE(halt.has_value()) << "the script ended during start-up";
}

std::vector<uint8_t> ProgramTest::panel_pixels() const {
  std::vector<uint8_t> out;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 320; ++x) out.push_back(pixel(x, y));
  return out;
}

std::vector<uint8_t> ProgramTest::canvas_pixels() const {
  std::vector<uint8_t> out;
  for (int y = common::CANVAS_BOTTOM; y <= common::CANVAS_TOP; ++y)
    for (int x = common::CANVAS_LEFT; x <= common::CANVAS_RIGHT; ++x) out.push_back(pixel(x, y));
  return out;
}

std::set<Pixel> ProgramTest::painted() const {
  std::set<Pixel> out;
  for (int y = common::CANVAS_BOTTOM; y <= common::CANVAS_TOP; ++y)
    for (int x = common::CANVAS_LEFT; x <= common::CANVAS_RIGHT; ++x)
      if (pixel(x, y) != 0) out.insert({x, y});
  return out;
}

bool ProgramTest::marked(core::PanelId panel, int n) const {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  return markers_shown(b.column, b.width, b.row);
}

// Not the opposite of marked(): with one marker showing, both return false.
bool ProgramTest::unmarked(core::PanelId panel, int n) const {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  return markers_clear(b.column, b.width, b.row);
}

bool ProgramTest::marked_whole(core::PanelId panel, int n) const {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  const bool left = cell_has(b.column, b.row, core::LABEL_COLOUR);
  // The label lies between the markers: column 5 with width 8 puts them at 5 and 14.
  const bool right = cell_has(b.column + b.width + 1, b.row, core::LABEL_COLOUR);
  EXPECT_EQ(left, right) << "button " << n;
  return left && right;
}
