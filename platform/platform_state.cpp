/*
 * Defines the single platform record and binds both references into it.
 */
#include "platform/platform_state.h"

namespace platform {

PlatformState platform_state;

FirmwareState& firmware_state = platform_state.firmware_state;
PenState& pen_state = platform_state.pen_state;

}  // namespace platform
