// The canvas rescued when the page closes (web_rescue.cpp): the screen it is taken from.
#pragma once

#include "machine/graphics.h"

namespace web {

// The machine's screen, for the page to take the canvas from as it closes.
void rescue_from(machine::Graphics& screen);

}  // namespace web
