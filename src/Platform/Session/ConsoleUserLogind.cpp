/*
 * Answers the console-user question from logind over the system bus. It reads seat0's
 * ActiveSession property, then fetches that session's properties with one GetAll call. The session
 * is accepted only if it is active, of class user, of type x11, wayland or mir, and has a sound
 * user name and a user ID. The result is 0, 1 for nobody at the console, or a negative errno
 * value. Bus and reply objects are held by unique_ptr wrappers, so each early return releases
 * them.
 */
#include "ConsoleUser.h"
#include "SystemBus.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <systemd/sd-bus.h>

namespace {

const char* const kLogind = "org.freedesktop.login1";
const char* const kSeatInterface = "org.freedesktop.login1.Seat";
const char* const kSessionInterface = "org.freedesktop.login1.Session";
const char* const kSeat0 = "/org/freedesktop/login1/seat/seat0";
constexpr size_t kMaxUserName = 255;

struct BusDeleter {
    // Flushes pending output and closes the connection before dropping the reference.
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct MessageDeleter {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Bus = std::unique_ptr<sd_bus, BusDeleter>;
using Message = std::unique_ptr<sd_bus_message, MessageDeleter>;

// What the session's properties say; the fields stay at their defaults when absent.
struct SessionProperties {
    std::string id, name, type, sessionClass, display;
    // uint32_t(-1) marks a missing User property and is rejected before the result is filled in.
    uint32_t uid = uint32_t(-1);
    uint32_t leader = 0;
    bool active = false;
};

// A user name from the bus is used to compare with account names and is logged: only printable
// bytes, none of the account database's separators.
bool IsSoundUserName(const std::string& name) {
    // Names such as "-x" are rejected, as are names longer than 255 bytes.
    if (name.empty() || name.size() > kMaxUserName || name[0] == '-')
        return false;
    for (unsigned char c : name)
        if (c <= 0x20 || c == 0x7f || c == '/' || c == ':')
            return false;
    return true;
}

int ReadString(sd_bus_message* message, std::string* out) {
    const char* text = nullptr;
    int result = sd_bus_message_read(message, "s", &text);
    // A null string becomes empty; on failure out is left as it was.
    if (result >= 0)
        *out = text ? text : "";
    return result;
}

// One entry of the a{sv} that GetAll returns; unknown keys and unexpected types are skipped.
int ReadProperty(sd_bus_message* reply, SessionProperties* out) {
    const char* key = nullptr;
    int result = sd_bus_message_read(reply, "s", &key);
    if (result < 0)
        return result;
    const char* contents = nullptr;
    // Peeking reads the variant's contents signature without consuming it, so the matching read
    // can be chosen.
    if ((result = sd_bus_message_peek_type(reply, nullptr, &contents)) < 0)
        return result;
    std::string name = key ? key : "";
    std::string signature = contents ? contents : "";
    if ((result = sd_bus_message_enter_container(reply, 'v', contents)) < 0)
        return result;
    // A known key with an unexpected signature falls through to the skip branch, so its field
    // keeps its default.
    if (signature == "s" && (name == "Id" || name == "Name" || name == "Type" || name == "Class" ||
                             name == "Display")) {
        std::string* target = name == "Id"      ? &out->id
                              : name == "Name"  ? &out->name
                              : name == "Type"  ? &out->type
                              : name == "Class" ? &out->sessionClass
                                                : &out->display;
        result = ReadString(reply, target);
    } else if (signature == "b" && name == "Active") {
        int active = 0;
        result = sd_bus_message_read(reply, "b", &active);
        out->active = active != 0;
    } else if (signature == "u" && name == "Leader") {
        result = sd_bus_message_read(reply, "u", &out->leader);
    } else if (signature == "(uo)" && name == "User") {
        const char* path = nullptr;
        // User is (uo): the user ID and the user's object path; the path is read only to consume
        // it.
        result = sd_bus_message_read(reply, "(uo)", &out->uid, &path);
    } else {
        // Skipping unread values keeps the reader positioned at the next dictionary entry.
        result = sd_bus_message_skip(reply, contents);
    }
    if (result < 0)
        return result;
    // This leaves only the variant; the caller leaves the dictionary entry.
    return sd_bus_message_exit_container(reply);
}

int ReadSessionProperties(sd_bus* bus, const char* sessionPath, SessionProperties* out) {
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* rawReply = nullptr;
    int result = sd_bus_call_method(bus, kLogind, sessionPath, "org.freedesktop.DBus.Properties",
                                    "GetAll", &error, &rawReply, "s", kSessionInterface);
    // Only the result code is used, so the error details are freed at once.
    sd_bus_error_free(&error);
    if (result < 0)
        return result;
    Message reply(rawReply);
    if ((result = sd_bus_message_enter_container(reply.get(), 'a', "{sv}")) < 0)
        return result;
    // enter_container returns 0 once the array is exhausted, which ends the loop; a negative value
    // is returned after it.
    while ((result = sd_bus_message_enter_container(reply.get(), 'e', "sv")) > 0) {
        if ((result = ReadProperty(reply.get(), out)) < 0 ||
            (result = sd_bus_message_exit_container(reply.get())) < 0)
            return result;
    }
    if (result < 0)
        return result;
    return sd_bus_message_exit_container(reply.get());
}

bool IsGraphical(const SessionProperties& session) {
    // All three conditions are needed; a session of class "greeter" or of type "tty" counts as
    // nobody at the console.
    return session.active && session.sessionClass == "user" &&
           (session.type == "x11" || session.type == "wayland" || session.type == "mir");
}

} // namespace

int QorAskLogindForConsoleSession(QorConsoleSession* out) {
    sd_bus* rawBus = nullptr;
    int result = QorSystemBusOpen(&rawBus);
    if (result < 0)
        return result;
    Bus bus(rawBus);

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* rawReply = nullptr;
    result = sd_bus_get_property(bus.get(), kLogind, kSeat0, kSeatInterface, "ActiveSession",
                                 &error, &rawReply, "(so)");
    // The error names are read before sd_bus_error_free clears them. These four mean the object,
    // interface, property or method is absent, as opposed to a bus failure.
    bool noSeat = sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_OBJECT) ||
                  sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_INTERFACE) ||
                  sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_PROPERTY) ||
                  sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_METHOD);
    sd_bus_error_free(&error);
    if (result < 0)
        return noSeat ? 1 : result; // a logind without seat0 has nobody at the console
    Message reply(rawReply);
    const char* sessionId = nullptr;
    const char* sessionPath = nullptr;
    if ((result = sd_bus_message_read(reply.get(), "(so)", &sessionId, &sessionPath)) < 0)
        return result;
    // An empty session ID or the path "/" is how an unoccupied ActiveSession reads, so it counts
    // as nobody.
    if (!sessionId || !*sessionId || !sessionPath || strcmp(sessionPath, "/") == 0)
        return 1;

    SessionProperties session;
    if ((result = ReadSessionProperties(bus.get(), sessionPath, &session)) < 0)
        return result;
    // Sessions failing any check are reported as nobody rather than as an error.
    if (!IsGraphical(session) || !IsSoundUserName(session.name) || session.uid == uint32_t(-1))
        return 1;
    if (out) {
        out->userName = session.name;
        out->uid = uid_t(session.uid);
        // The session's own Id property is preferred; the seat's ID is used when the property was
        // absent.
        out->sessionId = session.id.empty() ? sessionId : session.id;
        out->type = session.type;
        out->display = session.display;
        // The leader stays 0 when logind did not report one, and QorProcessEnvironment then finds
        // no environment.
        out->leader = pid_t(session.leader);
    }
    return 0;
}
