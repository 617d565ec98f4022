// Fill: pour the palette selection into the region under the pointer.
#pragma once

namespace paint {

void fill_press();

}  // namespace paint
