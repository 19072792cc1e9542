// A stand-in for the desktop's notification server, for tests: it owns
// org.freedesktop.Notifications on the session bus (DBUS_SESSION_BUS_ADDRESS), answers
// Notify and CloseNotification as a server does, and writes each call that arrives as
// one JSON line ("method" names it) to the file it is given. "ready" on standard output once the name is its own.
//
//     notification_listener RECEIVED.jsonl [SECONDS]
//
// It ends on SIGTERM or SIGINT, or after SECONDS (default 600) so a test that dies
// leaves nothing behind.

#include <dbus/dbus.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

// The handler does nothing but set this flag, since little else is allowed inside a signal
// handler. The loop in main reads it between waits and then leaves by the normal way out.
volatile std::sig_atomic_t stopAsked = 0;
extern "C" void OnStop(int) { stopAsked = 1; }

const char* const Interface = "org.freedesktop.Notifications";

// The variant's value as JSON, for the simple types hints carry; its signature otherwise.
nlohmann::json VariantValue(DBusMessageIter& variant)
{
    // Recursing opens the variant without moving the caller's iterator, so the caller still has to
    // step past it.
    DBusMessageIter inner;
    dbus_message_iter_recurse(&variant, &inner);
    const int type = dbus_message_iter_get_arg_type(&inner);
    if (type == DBUS_TYPE_STRING) {
        const char* text = nullptr;
        dbus_message_iter_get_basic(&inner, &text);
        // The characters belong to the message; the JSON value takes its own copy, so it outlives
        // the message.
        return text;
    }
    if (type == DBUS_TYPE_BYTE) {
        unsigned char byte = 0;
        dbus_message_iter_get_basic(&inner, &byte);
        return byte;
    }
    if (type == DBUS_TYPE_BOOLEAN) {
        dbus_bool_t flag = false;
        dbus_message_iter_get_basic(&inner, &flag);
        return static_cast<bool>(flag);
    }
    // libdbus allocates this string, so it is copied into the result before dbus_free. A hint
    // holding an int32, for instance, is recorded as "<i>".
    char* signature = dbus_message_iter_get_signature(&inner);
    nlohmann::json out = std::string("<") + (signature ? signature : "?") + ">";
    dbus_free(signature);
    return out;
}

// Notify(app_name s, replaces_id u, app_icon s, summary s, body s, actions as, hints a{sv}, expire_timeout i)
bool ReadNotify(DBusMessage* message, nlohmann::json& out)
{
    // Everything below reads by position without looking at types, so the whole signature has to
    // match first. On a mismatch nothing has been put in the JSON.
    if (!dbus_message_has_signature(message, "susssasa{sv}i"))
        return false;
    DBusMessageIter args;
    dbus_message_iter_init(message, &args);
    // Stores the string under the cursor and moves on one argument, so the calls must follow the
    // order of the signature.
    auto text = [&](const char* field) {
        const char* value = nullptr;
        dbus_message_iter_get_basic(&args, &value);
        out[field] = value;
        dbus_message_iter_next(&args);
    };
    text("app");
    dbus_uint32_t replaces = 0;
    dbus_message_iter_get_basic(&args, &replaces);
    out["replaces"] = replaces;
    dbus_message_iter_next(&args);
    text("icon");
    text("summary");
    text("body");
    DBusMessageIter list;
    // The list gets its own iterator; args stays on the array until it is stepped over below.
    dbus_message_iter_recurse(&args, &list);
    out["actions"] = nlohmann::json::array();
    while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_STRING) {
        const char* action = nullptr;
        dbus_message_iter_get_basic(&list, &action);
        out["actions"].push_back(action);
        dbus_message_iter_next(&list);
    }
    dbus_message_iter_next(&args);
    dbus_message_iter_recurse(&args, &list);
    // Set before the loop so that a call with no hints is written as {} and not left out.
    out["hints"] = nlohmann::json::object();
    while (dbus_message_iter_get_arg_type(&list) == DBUS_TYPE_DICT_ENTRY) {
        DBusMessageIter entry;
        dbus_message_iter_recurse(&list, &entry);
        const char* key = nullptr;
        dbus_message_iter_get_basic(&entry, &key);
        dbus_message_iter_next(&entry);
        // The entry now stands on its value, the variant. A key sent twice keeps the later value.
        out["hints"][key] = VariantValue(entry);
        dbus_message_iter_next(&list);
    }
    dbus_message_iter_next(&args);
    dbus_int32_t expire = 0;
    dbus_message_iter_get_basic(&args, &expire);
    out["expire"] = expire;
    return true;
}

// Takes over the caller's reference to the reply: sending holds one of its own, so this one is
// dropped here. A null reply is skipped.
void Reply(DBusConnection* bus, DBusMessage* reply)
{
    if (!reply)
        return;
    dbus_connection_send(bus, reply, nullptr);
    dbus_message_unref(reply);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: notification_listener RECEIVED.jsonl [SECONDS]\n");
        return 2;
    }
    const std::string received = argv[1];
    const long lifetime = argc == 3 ? std::strtol(argv[2], nullptr, 10) : 600;
    std::signal(SIGTERM, OnStop);
    std::signal(SIGINT, OnStop);

    DBusError error;
    dbus_error_init(&error);
    // A private connection is this program's own to close, which a shared one would not be.
    DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
    if (!bus) {
        std::fprintf(stderr, "notification_listener: no session bus: %s\n", error.message);
        return 1;
    }
    // Without this flag a taken name would put the program in the queue for it; with it the
    // request comes back at once as not the owner.
    const int owned = dbus_bus_request_name(bus, Interface, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error);
    if (owned != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
        // A name that merely belongs to another program sets no error, so the message may be null
        // here.
        std::fprintf(stderr, "notification_listener: %s is taken%s%s\n", Interface, error.message ? ": " : "",
            error.message ? error.message : "");
        return 1;
    }
    std::printf("ready\n");
    // Output to a pipe is buffered, so without the flush a test waiting for "ready" would not see
    // it.
    std::fflush(stdout);

    // The steady clock keeps the lifetime right when the system time is changed.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetime);
    dbus_uint32_t nextId = 1;
    while (!stopAsked && std::chrono::steady_clock::now() < end) {
        // Waits at most 200 ms for traffic, which bounds how late a stop request or the deadline
        // is noticed.
        if (!dbus_connection_read_write(bus, 200))
            break; // the bus went away
        // One read can bring in several messages, so the queue is emptied before waiting again.
        while (DBusMessage* message = dbus_connection_pop_message(bus)) {
            if (dbus_message_is_method_call(message, Interface, "Notify")) {
                nlohmann::json line;
                if (ReadNotify(message, line)) {
                    line["method"] = "Notify";
                    line["at"] = static_cast<long long>(std::time(nullptr));
                    const char* sender = dbus_message_get_sender(message);
                    line["sender"] = sender ? sender : "";
                    // The temporary stream closes at the end of this statement, so the line is in
                    // the file before the reply goes out, and a sender that has its answer can
                    // already read it.
                    std::ofstream(received, std::ios::app) << line.dump() << '\n';
                    DBusMessage* reply = dbus_message_new_method_return(message);
                    // Accepted calls are numbered 1, 2, 3 and so on; a refused one uses up no
                    // number.
                    const dbus_uint32_t id = nextId++;
                    dbus_message_append_args(reply, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID);
                    Reply(bus, reply);
                } else {
                    Reply(bus, dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS, "Notify takes susssasa{sv}i"));
                }
            } else if (dbus_message_is_method_call(message, Interface, "CloseNotification")) {
                dbus_uint32_t id = 0;
                // Fails when the first argument is not a uint32; then an error is returned and no
                // line is written.
                if (dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
                    const nlohmann::json line = { { "method", "CloseNotification" }, { "id", id },
                        { "at", static_cast<long long>(std::time(nullptr)) } };
                    std::ofstream(received, std::ios::app) << line.dump() << '\n';
                    Reply(bus, dbus_message_new_method_return(message));
                } else {
                    Reply(bus, dbus_message_new_error(message, DBUS_ERROR_INVALID_ARGS, "CloseNotification takes u"));
                }
            } else if (dbus_message_is_method_call(message, Interface, "GetServerInformation")) {
                DBusMessage* reply = dbus_message_new_method_return(message);
                const char *name = "test listener", *vendor = "munch-squad tests", *version = "1", *protocolVersion = "1.2";
                dbus_message_append_args(reply, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &vendor, DBUS_TYPE_STRING, &version,
                    DBUS_TYPE_STRING, &protocolVersion, DBUS_TYPE_INVALID);
                Reply(bus, reply);
            } else if (dbus_message_is_method_call(message, Interface, "GetCapabilities")) {
                DBusMessage* reply = dbus_message_new_method_return(message);
                const char* body = "body";
                // libdbus wants the address of a pointer to the array, so the single string serves
                // as an array of one.
                const char** list = &body;
                dbus_message_append_args(reply, DBUS_TYPE_ARRAY, DBUS_TYPE_STRING, &list, 1, DBUS_TYPE_INVALID);
                Reply(bus, reply);
            } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
                Reply(bus, dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "not served here"));
            }
            // A popped message belongs to this loop, and every branch above comes through here.
            dbus_message_unref(message);
        }
    }
    // libdbus requires a private connection to be closed before its last reference is dropped.
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    return 0;
}
