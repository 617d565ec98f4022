// Rubber bands, the Rubber's flash and box outlines wait for the display before each drawing,
// so what is drawn and drawn again in exclusive-or is on screen for whole frames. Started
// right after a wait, with the display still at its mark, a wait costs exactly one read of
// the scan position, and the one wait that follows the poll costs two (the poll lets time
// pass, so the scan is past its mark and must come round again). The button is up, so each
// tool makes one pass.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "machine/firmware_functions.h"
#include "machine/machine.h"
#include "paint/line_rubber.h"
#include "paint/pointer.h"
#include "paint/polys.h"
#include "platform/pens.h"
#include "program/program_fixture.h"
#include "program/script_steps.h"

namespace {

struct BandCase {
  const char* name;
  void (*press)();
  uint64_t waits;
};
void PrintTo(const BandCase& c, std::ostream* os) {
  *os << c.name;
}

class BandWaits : public ProgramTest, public ::testing::WithParamInterface<BandCase> {
 protected:
  uint64_t scan_reads() {
    return machine().counts().firmware(machine::SUBSYSTEM_GRAPHICS,
                                       machine::graphics_functions::READ_SCAN_POSITION);
  }
};

TEST_P(BandWaits, OneWaitBeforeEachTransientDrawing) {
  start_program();
  uint64_t reads = 0;
  call([&] {
    platform::clip_on();
    paint::wait_for_scan();
    const uint64_t start = scan_reads();
    GetParam().press();
    reads = scan_reads() - start;
    platform::clip_off();
  });
  EXPECT_EQ(reads, GetParam().waits + 1);
}

void oblong(uint8_t filled) {
  paint::polys.poly_shape = paint::POLY_OBLONG;
  paint::polys.poly_filled = filled;
  paint::polys_press();
}
void circle(uint8_t filled) {
  paint::polys.poly_shape = paint::POLY_CIRCLE;
  paint::polys.poly_filled = filled;
  paint::polys_press();
}

INSTANTIATE_TEST_SUITE_P(
    Tools, BandWaits,
    ::testing::Values(
        // Shown and removed: two waits; the fixed segment or the rub itself waits for nothing.
        BandCase{"line", paint::line_press, 2}, BandCase{"rubber", paint::rubber_press, 2},
        BandCase{"circle", [] { circle(0); }, 2}, BandCase{"filled_circle", [] { circle(1); }, 2},
        // Every box outline waits, the finished one too; a filled box does not.
        BandCase{"oblong", [] { oblong(0); }, 3}, BandCase{"filled_oblong", [] { oblong(1); }, 2}),
    CaseName());

}  // namespace
