#include "program_fixture.h"

#include "core/main_loop.h"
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
