#include "program_fixture.h"

#include "colour/palette.h"
#include "core/main_loop.h"
#include "core/panels.h"
#include "core/services.h"
#include "paint/pointer.h"

machine::MachineHalt ProgramTest::run_program(std::string_view text) {
  host_.add_script(text);
  auto halt = run([] { core::run_program(); });
  erase_pointer();
  return halt.value_or(machine::MachineHalt{});
}

void ProgramTest::show_start_screen() {
  core::start_up();
  core::start_pointer();
  core::clear_panel_area();
  core::show_main_panel();
  colour::draw_palette_bar();
}

void ProgramTest::erase_pointer() {
  machine_->set_halt_when_host_stops(false);
  if (paint::pointer.pointer_drawn) paint::draw_pointer();
  machine_->set_halt_when_host_stops(true);
}

int ProgramTest::count_pixels(int x0, int y0, int x1, int y1, uint8_t index) const {
  int n = 0;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (pixel(x, y) == index) ++n;
  return n;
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

std::set<Pixel> ProgramTest::painted() const {
  std::set<Pixel> out;
  for (int y = 42; y <= 249; ++y)
    for (int x = 0; x <= 287; ++x)
      if (pixel(x, y) != 0) out.insert({x, y});
  return out;
}

bool ProgramTest::marked(core::PanelId panel, int n) const {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  return markers_shown(b.column, b.width, b.row);
}

bool ProgramTest::unmarked(core::PanelId panel, int n) const {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  return markers_clear(b.column, b.width, b.row);
}

bool ProgramTest::marked_whole(core::PanelId panel, int n) const {
  const core::ButtonDef& b = core::PANEL_DIRECTORY[panel].buttons[n - 1];
  const bool left = cell_has(b.column, b.row, core::LABEL_COLOUR);
  const bool right = cell_has(b.column + b.width + 1, b.row, core::LABEL_COLOUR);
  EXPECT_EQ(left, right) << "button " << n;
  return left && right;
}
