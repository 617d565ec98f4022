// Call counts: how often the program called each firmware function and each DOS function.
//
// Tests read them to check the firmware traffic of a behaviour (one poll makes one key read,
// one position read and one button read). Numbers outside the table are not counted.
#include "machine/machine.h"

namespace machine {

uint64_t CallCounts::firmware(uint16_t subsystem, uint16_t function) const {
  if (subsystem >= firmware_.size() || function >= firmware_[0].size()) return 0;
  return firmware_[subsystem][function];
}

uint64_t CallCounts::firmware_runs(uint16_t subsystem, uint16_t function) const {
  if (subsystem >= firmware_runs_.size() || function >= firmware_runs_[0].size()) return 0;
  return firmware_runs_[subsystem][function];
}

}  // namespace machine
