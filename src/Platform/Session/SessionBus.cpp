/*
 * Answers the question with a fresh user-bus connection on each call. It asks the bus daemon
 * NameHasOwner and then closes the connection; any failure along the way answers false.
 */
#include "SessionBus.h"

#include <systemd/sd-bus.h>

#include <cstdint>

namespace {

constexpr uint64_t kCallTimeoutMicroseconds = 1000 * 1000;

} // namespace

bool QorSessionBusNameHasOwner(const char* name) {
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        return false;
    }
    (void)sd_bus_set_method_call_timeout(bus, kCallTimeoutMicroseconds);
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    int owned = 0;
    if (sd_bus_call_method(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s",
                           name) >= 0) {
        // A reply that cannot be read counts as not owned.
        if (sd_bus_message_read(reply, "b", &owned) < 0) {
            owned = 0;
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    sd_bus_flush_close_unref(bus);
    return owned != 0;
}
