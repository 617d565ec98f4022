// The binding's and the pens' state as one record, reset with the program's.
#pragma once

#include "platform/firmware.h"
#include "platform/pens.h"

namespace platform {

struct PlatformState {
  FirmwareState firmware_state;
  PenState pen_state;
};
extern PlatformState platform_state;

}  // namespace platform
