// The Typing tool's record (its state, the style, the renderer) and the references each part is
// reached through.
#include "typing/typing_record.h"

namespace typing {

TypingRecord typing_record;

TypingState& typing_state = typing_record.typing_state;
TypingStyle& typing_style = typing_record.typing_style;
RendererState& renderer = typing_record.renderer;

}  // namespace typing
