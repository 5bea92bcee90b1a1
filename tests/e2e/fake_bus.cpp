// Buses and bus clients that misbehave, for the tests, made with the system's D-Bus library:
//
//   fake_bus own-silent            on the session bus (DBUS_SESSION_BUS_ADDRESS) takes the name
//                                  of the accessibility broker, org.a11y.Bus, and answers nothing
//   fake_bus own-status-silent     takes it, answers GetAddress at once and never a property
//   fake_bus own-enabled ADDRESS   takes it, says accessibility is on, and hands out ADDRESS
//   fake_bus stream ADDRESS        listens at ADDRESS as a bus would: lets each client in,
//                                  answers its Hello, then sends it signals back to back
//   fake_bus huge ADDRESS          listens at ADDRESS and answers each Hello with a 120 MiB reply
//   fake_bus probe-only-silent ADDRESS
//   fake_bus probe-only-slow ADDRESS
//   fake_bus probe-only-stalled ADDRESS
//                                  listens at ADDRESS as a bus with the accessibility broker on
//                                  it (accessibility off) would, and answers its first client
//                                  (the program's bus probe) so; every later client's Hello is
//                                  answered and then nothing (silent), each of its calls two
//                                  seconds late (slow), or it is never let in (stalled)
//
// Prints "ready" once it is so, then runs until it is killed; exits 2 when it cannot start.
#include <dbus/dbus.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

namespace {

std::string mode;
std::string handed_out;  // own-enabled's address

void Ready() {
  std::puts("ready");
  std::fflush(stdout);
}

bool Is(DBusMessage* message, const char* interface, const char* member) {
  return dbus_message_is_method_call(message, interface, member) != FALSE;
}

void Reply(DBusConnection* to, DBusMessage* call, int type, const void* value) {
  DBusMessage* reply = dbus_message_new_method_return(call);
  DBusMessageIter out;
  dbus_message_iter_init_append(reply, &out);
  if (type == DBUS_TYPE_BOOLEAN) {  // a property's value, in its variant
    DBusMessageIter variant;
    dbus_message_iter_open_container(&out, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING,
                                     &variant);
    dbus_message_iter_append_basic(&variant, type, value);
    dbus_message_iter_close_container(&out, &variant);
  } else {
    dbus_message_iter_append_basic(&out, type, value);
  }
  dbus_connection_send(to, reply, nullptr);
  dbus_message_unref(reply);
}

// The broker's answers, as the mode has them.
void AnswerAsBroker(DBusConnection* bus, DBusMessage* call) {
  if (mode == "own-silent") {
    return;
  }
  if (Is(call, "org.a11y.Bus", "GetAddress")) {
    const char* address = mode == "own-enabled" ? handed_out.c_str() : "unix:path=/dev/null";
    Reply(bus, call, DBUS_TYPE_STRING, &address);
  } else if (Is(call, "org.freedesktop.DBus.Properties", "Get") && mode == "own-enabled") {
    const dbus_bool_t on = TRUE;
    Reply(bus, call, DBUS_TYPE_BOOLEAN, &on);
  }
}

int Own() {
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr || dbus_bus_request_name(bus, "org.a11y.Bus", DBUS_NAME_FLAG_DO_NOT_QUEUE,
                                              &error) != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    std::printf("no name: %s\n", error.message != nullptr ? error.message : "");
    return 2;
  }
  Ready();
  while (dbus_connection_read_write(bus, -1) != FALSE) {
    while (DBusMessage* message = dbus_connection_pop_message(bus)) {
      AnswerAsBroker(bus, message);
      dbus_message_unref(message);
    }
  }
  return 0;
}

// What a bus with the broker on it answers to `call`, or null.
DBusMessage* AnswerAsBus(DBusMessage* call) {
  if (dbus_message_get_type(call) != DBUS_MESSAGE_TYPE_METHOD_CALL) {
    return nullptr;
  }
  DBusMessage* reply = dbus_message_new_method_return(call);
  const char* destination = dbus_message_get_destination(call);
  const bool to_broker = destination != nullptr && std::strcmp(destination, "org.a11y.Bus") == 0;
  if (Is(call, "org.freedesktop.DBus", "Hello")) {
    const char* name = ":1.1";
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID);
  } else if (Is(call, "org.freedesktop.DBus", "NameHasOwner")) {
    const dbus_bool_t owned = TRUE;
    dbus_message_append_args(reply, DBUS_TYPE_BOOLEAN, &owned, DBUS_TYPE_INVALID);
  } else if (Is(call, "org.freedesktop.DBus", "GetNameOwner")) {
    const char* owner = ":1.0";
    dbus_message_append_args(reply, DBUS_TYPE_STRING, &owner, DBUS_TYPE_INVALID);
  } else if (Is(call, "org.freedesktop.DBus.Properties", "Get") && to_broker) {
    DBusMessageIter out;
    DBusMessageIter variant;
    const dbus_bool_t off = FALSE;
    dbus_message_iter_init_append(reply, &out);
    dbus_message_iter_open_container(&out, DBUS_TYPE_VARIANT, DBUS_TYPE_BOOLEAN_AS_STRING,
                                     &variant);
    dbus_message_iter_append_basic(&variant, DBUS_TYPE_BOOLEAN, &off);
    dbus_message_iter_close_container(&out, &variant);
  } else if (!Is(call, "org.freedesktop.DBus", "AddMatch") &&
             !Is(call, "org.freedesktop.DBus", "RemoveMatch")) {
    dbus_message_unref(reply);
    reply = dbus_message_new_error(call, DBUS_ERROR_UNKNOWN_METHOD, "no such method here");
  }
  return reply;
}

// A bus of our own: the server's sockets are polled here, and each client's connection is
// driven without blocking in the same loop.
std::vector<DBusWatch*> watches;
std::vector<DBusConnection*> clients;

dbus_bool_t AddWatch(DBusWatch* watch, void* /*unused*/) {
  watches.push_back(watch);
  return TRUE;
}
void RemoveWatch(DBusWatch* watch, void* /*unused*/) { std::erase(watches, watch); }
void TakeClient(DBusServer* /*unused*/, DBusConnection* client, void* /*unused*/) {
  dbus_connection_ref(client);
  dbus_connection_set_allow_anonymous(client, TRUE);
  clients.push_back(client);
}

// Replies held back, oldest first, each with when it is due.
struct Held {
  std::chrono::steady_clock::time_point due;
  DBusConnection* to;
  DBusMessage* reply;
};
std::deque<Held> held;

void SendDueReplies() {
  while (!held.empty() && held.front().due <= std::chrono::steady_clock::now()) {
    dbus_connection_send(held.front().to, held.front().reply, nullptr);
    dbus_message_unref(held.front().reply);
    held.pop_front();
  }
}

// The probe-only modes: the first client (the probe) answered at once, later ones as the mode
// has it.
void ServeAsProbeOnly(DBusConnection* client, bool first) {
  dbus_connection_read_write(client, 0);
  while (DBusMessage* message = dbus_connection_pop_message(client)) {
    DBusMessage* reply = AnswerAsBus(message);
    const bool hello = Is(message, "org.freedesktop.DBus", "Hello");
    dbus_message_unref(message);
    if (reply == nullptr) {
      continue;
    }
    if (first || (mode == "probe-only-silent" && hello)) {
      dbus_connection_send(client, reply, nullptr);
      dbus_message_unref(reply);
    } else if (mode == "probe-only-slow") {
      held.push_back({std::chrono::steady_clock::now() + std::chrono::seconds(2), client, reply});
    } else {
      dbus_message_unref(reply);
    }
  }
}

void ServeClient(DBusConnection* client) {
  if (mode.starts_with("probe-only-")) {
    ServeAsProbeOnly(client, client == clients.front());
    return;
  }
  dbus_connection_read_write(client, 0);
  while (DBusMessage* message = dbus_connection_pop_message(client)) {
    if (Is(message, "org.freedesktop.DBus", "Hello")) {
      if (mode == "huge") {  // two arrays as long as the library lets one be
        std::vector<unsigned char> bytes(60U << 20U, 'x');
        const unsigned char* data = bytes.data();
        const int length = static_cast<int>(bytes.size());
        DBusMessage* reply = dbus_message_new_method_return(message);
        dbus_message_append_args(reply, DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE, &data, length,
                                 DBUS_TYPE_ARRAY, DBUS_TYPE_BYTE, &data, length, DBUS_TYPE_INVALID);
        dbus_connection_send(client, reply, nullptr);
        dbus_message_unref(reply);
      } else {
        const char* name = ":1.1";
        Reply(client, message, DBUS_TYPE_STRING, &name);
      }
    }
    dbus_message_unref(message);  // any other call stays unanswered
  }
  if (mode == "stream" && dbus_connection_has_messages_to_send(client) == FALSE &&
      dbus_connection_get_is_authenticated(client) != FALSE) {
    for (int i = 0; i < 1024; ++i) {
      DBusMessage* signal =
          dbus_message_new_signal("/org/example/Noise", "org.example.Noise", "Tick");
      dbus_connection_send(client, signal, nullptr);
      dbus_message_unref(signal);
    }
    dbus_connection_flush(client);  // as fast as the client reads
  }
}

int Serve(const char* address) {
  DBusError error;
  dbus_error_init(&error);
  DBusServer* server = dbus_server_listen(address, &error);
  if (server == nullptr) {
    std::printf("cannot listen: %s\n", error.message);
    return 2;
  }
  dbus_server_set_new_connection_function(server, TakeClient, nullptr, nullptr);
  dbus_server_set_watch_functions(server, AddWatch, RemoveWatch, nullptr, nullptr, nullptr);
  Ready();
  for (;;) {
    std::vector<pollfd> ready;
    // Stalled: after the first client, no one else is let in (they wait in the queue).
    const bool closed = mode == "probe-only-stalled" && !clients.empty();
    for (DBusWatch* watch : watches) {
      const bool on = dbus_watch_get_enabled(watch) != FALSE && !closed;
      ready.push_back({on ? dbus_watch_get_unix_fd(watch) : -1, POLLIN, 0});
    }
    const bool streams = mode == "stream" || mode == "huge";
    poll(ready.data(), ready.size(), clients.empty() ? -1 : streams ? 0 : 5);
    SendDueReplies();
    for (std::size_t i = 0; i < ready.size() && i < watches.size(); ++i) {
      if ((ready[i].revents & POLLIN) != 0) {
        dbus_watch_handle(watches[i], DBUS_WATCH_READABLE);
      }
    }
    for (DBusConnection* client : clients) {
      ServeClient(client);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  mode = argc > 1 ? argv[1] : "";
  if (mode == "own-silent" || mode == "own-status-silent") {
    return Own();
  }
  if (mode == "own-enabled" && argc == 3) {
    handed_out = argv[2];
    return Own();
  }
  if ((mode == "stream" || mode == "huge" || mode.starts_with("probe-only-")) && argc == 3) {
    return Serve(argv[2]);
  }
  std::puts(
      "usage: fake_bus own-silent | own-status-silent | own-enabled ADDRESS | "
      "stream ADDRESS | huge ADDRESS | probe-only-silent|slow|stalled ADDRESS");
  return 2;
}
