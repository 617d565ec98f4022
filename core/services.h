// The small services every panel and tool uses.
#pragma once

#include <cstdint>

namespace core {

void clear_panel_area();
// Polls until neither the press button nor the op button is held.
void wait_release();
// The busy delay of about 4 ms a unit; it keeps the display showing frames.
void delay(uint16_t n);

}  // namespace core
