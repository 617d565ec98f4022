// Built without libdbus-1: no desktop notifications, the lines stay on stderr.
#include "host/notify/session_bus.h"

namespace notify {

std::unique_ptr<SessionBus> SessionBus::connect() {
  return nullptr;
}

}  // namespace notify
