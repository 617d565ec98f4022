// The binding's record (firmware storage, pens) and the references each part is reached through.
#include "platform/platform_state.h"

namespace platform {

PlatformState platform_state;

FirmwareState& firmware_state = platform_state.firmware_state;
PenState& pen_state = platform_state.pen_state;

}  // namespace platform
