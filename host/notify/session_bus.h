// The freedesktop notification service on the session bus, reached through libdbus-1 (the
// library the desktop's own session already has loaded, so it costs little resident memory).
#pragma once

#include <memory>
#include <string>

namespace notify {

class SessionBus {
 public:
  // Connects to the session bus the environment names (DBUS_SESSION_BUS_ADDRESS, else the
  // user's bus socket in XDG_RUNTIME_DIR); never starts a bus. Nothing when there is none.
  static std::unique_ptr<SessionBus> connect();
  virtual ~SessionBus() = default;
  // Sends one notification and waits only for it to be written to the bus.
  virtual void notify(const std::string& body) = 0;
};

}  // namespace notify
