// Notifications through libdbus-1: one private connection, and each line a Notify call sent
// without waiting for its answer (the service's id for it is not needed).
#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/notify/session_bus.h"

namespace notify {

namespace {

// Works out a bus address, opens and registers a private connection there, and wraps it in an
// object that turns each line into a Notify call. connect() gives null when the address, the
// opening or the registering fails, so a DbusSessionBus holds a registered connection from the
// start and owns it until its destructor.
constexpr char SERVICE[] = "org.freedesktop.Notifications";
constexpr char OBJECT[] = "/org/freedesktop/Notifications";
constexpr char APP_NAME[] = "Daubster";
constexpr char ICON[] = "daubster";
constexpr char DESKTOP_ENTRY[] = "org.daubster.Daubster";

// The address of the session bus, or empty: libdbus would otherwise try to start one (its
// autolaunch), which a program that only wants to tell something must not do.
std::string bus_address() {
  // A variable that is set but empty counts as unset.
  if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
    return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == 0) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat info {};
  // Only a socket that is really there counts: with XDG_RUNTIME_DIR at /run/user/1000 and a socket
  // named bus in it, the answer is unix:path=/run/user/1000/bus.
  if (::stat(socket.c_str(), &info) != 0 || !S_ISSOCK(info.st_mode)) return {};
  return "unix:path=" + socket;
}

class DbusSessionBus : public SessionBus {
 public:
  explicit DbusSessionBus(DBusConnection* connection) : connection_(connection) {}
  ~DbusSessionBus() override {
    // libdbus wants a private connection closed before its last reference goes.
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }

  void notify(const std::string& line) override {
    DBusMessage* message = dbus_message_new_method_call(SERVICE, OBJECT, SERVICE, "Notify");
    if (message == nullptr) return;
    dbus_message_set_no_reply(message, TRUE);
    // A sentence of its own in the notification.
    std::string body = line;
    // An empty line has no first byte to raise. The inner cast matters because toupper is
    // undefined for negative values, which a plain char may hold.
    if (!body.empty())
      body[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(body[0])));
    // append_basic takes the address of a value, for strings the address of the pointer, so each
    // argument needs a variable.
    const char* app_name = APP_NAME;
    const dbus_uint32_t replaces = 0;
    const char* icon = ICON;
    const char* summary = APP_NAME;
    const char* body_text = body.c_str();
    const dbus_int32_t timeout = -1;  // the service's own
    DBusMessageIter args, actions, hints, entry, value;
    dbus_message_iter_init_append(message, &args);
    // The order is Notify's signature, susssasa{sv}i, with an empty array for the actions. The
    // first append that fails stops the chain, and the message is then dropped unsent.
    bool ok = dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &app_name) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_UINT32, &replaces) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &icon) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &summary) &&
              dbus_message_iter_append_basic(&args, DBUS_TYPE_STRING, &body_text) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "s", &actions) &&
              dbus_message_iter_close_container(&args, &actions) &&
              dbus_message_iter_open_container(&args, DBUS_TYPE_ARRAY, "{sv}", &hints);
    if (ok) {
      const char* key = "desktop-entry";
      const char* entry_name = DESKTOP_ENTRY;
      // A dict entry takes no signature of its own, hence the nullptr. Containers close innermost
      // first, and the timeout can follow only once the hints are closed.
      ok = dbus_message_iter_open_container(&hints, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
           dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key) &&
           dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "s", &value) &&
           dbus_message_iter_append_basic(&value, DBUS_TYPE_STRING, &entry_name) &&
           dbus_message_iter_close_container(&entry, &value) &&
           dbus_message_iter_close_container(&hints, &entry) &&
           dbus_message_iter_close_container(&args, &hints) &&
           dbus_message_iter_append_basic(&args, DBUS_TYPE_INT32, &timeout);
    }
    // Sending only queues the message; the flush blocks until it is written, as no main loop here
    // would do it later. The queue holds its own reference, so the unref below is right either
    // way.
    if (ok && dbus_connection_send(connection_, message, nullptr))
      dbus_connection_flush(connection_);
    dbus_message_unref(message);
  }

 private:
  DBusConnection* connection_;
};

}  // namespace

std::unique_ptr<SessionBus> SessionBus::connect() {
  const std::string address = bus_address();
  if (address.empty()) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_connection_open_private(address.c_str(), &error);
  if (connection == nullptr) {
    dbus_error_free(&error);
    return nullptr;
  }
  // With this on, libdbus would end the whole process when the bus goes away.
  dbus_connection_set_exit_on_disconnect(connection, FALSE);
  // A connection opened by address must introduce itself to the bus before it may send anything
  // else.
  if (!dbus_bus_register(connection, &error)) {
    dbus_error_free(&error);
    dbus_connection_close(connection);
    dbus_connection_unref(connection);
    return nullptr;
  }
  return std::make_unique<DbusSessionBus>(connection);
}

}  // namespace notify
