// The Typing tool's part of the program state: one record of its parts.
#pragma once

#include "typing/fonts.h"
#include "typing/typing.h"

namespace typing {

// Each part starts from its default member initialisers and is reached through a reference
// of its own (typing::typing_state, typing::renderer, ...).
struct TypingRecord {
  TypingState typing_state;
  TypingStyle typing_style;
  RendererState renderer;
};
extern TypingRecord typing_record;

}  // namespace typing
