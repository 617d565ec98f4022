// A stand-in notification service for the tests: owns org.freedesktop.Notifications on the
// session bus it is started in (dbus-run-session), writes the bus's address to ADDRESS-FILE
// once it owns the name (and its process id to ADDRESS-FILE.pid, to be ended by), and appends each
// Notify call it gets to RECORD-FILE as one line "app name<TAB>icon<TAB>summary<TAB>body", flushed.
// Runs until it is signalled.
#include <dbus/dbus.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr char NAME[] = "org.freedesktop.Notifications";

void answer(DBusConnection* connection, DBusMessage* call, int type, const void* value) {
  if (dbus_message_get_no_reply(call)) return;
  DBusMessage* reply = dbus_message_new_method_return(call);
  if (type != DBUS_TYPE_INVALID) dbus_message_append_args(reply, type, value, DBUS_TYPE_INVALID);
  dbus_connection_send(connection, reply, nullptr);
  dbus_message_unref(reply);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: notification_watcher ADDRESS-FILE RECORD-FILE\n");
    return 2;
  }
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* connection = dbus_bus_get(DBUS_BUS_SESSION, &error);
  if (connection == nullptr) {
    std::fprintf(stderr, "notification_watcher: no session bus: %s\n", error.message);
    return 1;
  }
  if (dbus_bus_request_name(connection, NAME, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    std::fprintf(stderr, "notification_watcher: cannot own %s\n", NAME);
    return 1;
  }
  std::FILE* record = std::fopen(argv[2], "a");
  if (record == nullptr) return 1;
  // Written whole under another name, then renamed: the test reads it only when it is complete.
  const std::string partial = std::string(argv[1]) + ".part";
  std::FILE* pid = std::fopen((std::string(argv[1]) + ".pid").c_str(), "w");
  if (pid == nullptr) return 1;
  std::fprintf(pid, "%d", static_cast<int>(getpid()));
  std::fclose(pid);
  std::FILE* address = std::fopen(partial.c_str(), "w");
  if (address == nullptr) return 1;
  std::fputs(std::getenv("DBUS_SESSION_BUS_ADDRESS"), address);
  std::fclose(address);
  std::rename(partial.c_str(), argv[1]);

  dbus_uint32_t next_id = 1;
  while (dbus_connection_read_write_dispatch(connection, -1)) {
    while (DBusMessage* message = dbus_connection_pop_message(connection)) {
      if (dbus_message_is_method_call(message, NAME, "Notify")) {
        const char *app = "", *icon = "", *summary = "", *body = "";
        dbus_uint32_t replaces = 0;
        DBusMessageIter args;
        dbus_message_iter_init(message, &args);
        const char** strings[] = {&app, nullptr, &icon, &summary, &body};
        for (const char** field : strings) {
          if (field == nullptr)
            dbus_message_iter_get_basic(&args, &replaces);
          else if (dbus_message_iter_get_arg_type(&args) == DBUS_TYPE_STRING)
            dbus_message_iter_get_basic(&args, field);
          dbus_message_iter_next(&args);
        }
        std::fprintf(record, "%s\t%s\t%s\t%s\n", app, icon, summary, body);
        std::fflush(record);
        const dbus_uint32_t id = next_id++;
        answer(connection, message, DBUS_TYPE_UINT32, &id);
      } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
        answer(connection, message, DBUS_TYPE_INVALID, nullptr);
      }
      dbus_message_unref(message);
    }
  }
  return 0;
}
