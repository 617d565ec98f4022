// The help pages, line by line, as constant data.
#pragma once

#include "core/messages.h"

namespace core {

extern const HelpText MAIN_HELP;
extern const HelpText TYPING_HELP;
extern const HelpText AREA_HELP;
extern const HelpText QUIT_HELP;
extern const HelpText PALETTE_HELP;
extern const HelpText STORE_HELP;
extern const HelpText ZOOM_HELP;
extern const HelpText PATTERN_EDITOR_HELP;

}  // namespace core
