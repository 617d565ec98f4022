#include "program_fixture.h"

#include "colour/palette.h"
#include "core/main_loop.h"
#include "core/panels.h"
#include "paint/pointer.h"

machine::MachineHalt ProgramTest::run_program(std::string_view text) {
  host_.add_script(text);
  auto halt = run([] { core::run_program(); });
  // Take the pointer off the screen if the run stopped between its drawing and erasing, so
  // the pixels show the picture alone.
  machine_->set_halt_when_host_stops(false);
  if (paint::pointer.pointer_drawn) paint::draw_pointer();
  machine_->set_halt_when_host_stops(true);
  return halt.value_or(machine::MachineHalt{});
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
  auto halt = run([] {
    core::start_up();
    core::start_pointer();
    core::clear_panel_area();
    core::show_main_panel();
    colour::draw_palette_bar();
  });
  ASSERT_FALSE(halt.has_value()) << "the script ended during start-up";
}

std::vector<uint8_t> ProgramTest::panel_pixels() const {
  std::vector<uint8_t> out;
  for (int y = 0; y < 42; ++y)
    for (int x = 0; x < 320; ++x) out.push_back(pixel(x, y));
  return out;
}
