/*
 * Provides the register, acknowledge and run-loop calls for system power messages, and serves them
 * from logind on the system bus or from an installed source. IORegisterForSystemPower asks the
 * current source to Register and then keeps the callback and refCon in gRegistration.
 * QorRunPowerLoop hands the source a function that forwards each message to that callback.
 * logind's signals reach the source's handlers inside Run; Deliver records the message as pending
 * with a fresh id. The callback then acknowledges through IOAllowPowerChange, and Allow releases
 * or takes the matching delay lock. Registration must come before the loop, and gLastError keeps
 * the reason for the latest failure.
 */
#include "PowerSource.h"

#include "SystemBus.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace {

constexpr char kLogind[] = "org.freedesktop.login1";
constexpr char kLogindPath[] = "/org/freedesktop/login1";
constexpr char kManager[] = "org.freedesktop.login1.Manager";
constexpr char kWho[] = "TavrinMissedTasks";
constexpr char kSleepWhy[] = "Notes when the machine sleeps, to run the tasks it misses";
constexpr char kShutdownWhy[] = "Notes when the machine shuts down, to run the tasks it misses";

// Prefers the bus error's own message; without one, the negated result goes to strerror, so
// -EACCES reads as strerror(EACCES).
std::string ErrorText(int result, const sd_bus_error* error) {
    if (error && error->message)
        return error->message;
    return strerror(-result);
}

// The field is set to -1 before the close, so a second call on the same field does nothing. Allow
// followed by Deregister relies on this.
void CloseLock(int* fd) {
    int old = *fd;
    *fd = -1;
    if (old >= 0)
        close(old);
}

class LogindPowerSource : public QorPowerSource {
public:
    // Each call drops any earlier connection first. The order is connect, subscribe, then take the
    // sleep lock and then the shutdown lock. Any failure undoes the earlier steps and leaves mBus
    // null, which makes Run answer -ENOTCONN.
    bool Register(std::string* outReason) override {
        ForgetConnection();
        int result = QorSystemBusOpen(&mBus);
        if (result < 0) {
            *outReason = "cannot connect to the system bus at " + QorSystemBusAddress() + ": " +
                         strerror(-result);
            return false;
        }
        // Subscribed before the locks are taken, so no announcement can slip between the two.
        if ((result = sd_bus_match_signal(mBus, nullptr, kLogind, kLogindPath, kManager,
                                          "PrepareForSleep", &OnPrepareForSleep, this)) < 0 ||
            (result = sd_bus_match_signal(mBus, nullptr, kLogind, kLogindPath, kManager,
                                          "PrepareForShutdown", &OnPrepareForShutdown, this)) < 0) {
            *outReason = std::string("cannot subscribe to logind's signals: ") + strerror(-result);
            ForgetConnection();
            return false;
        }
        // A failed TakeLock leaves its descriptor untouched, so only the sleep lock can need
        // closing here.
        if (!TakeLock("sleep", &mSleepLock, outReason) ||
            !TakeLock("shutdown", &mShutdownLock, outReason)) {
            CloseLock(&mSleepLock);
            ForgetConnection();
            return false;
        }
        mRegistered = true;
        return true;
    }

    // Signal handlers run inside sd_bus_process, which returns more than 0 while it still
    // dispatched something. At 0 the loop waits with no timeout, and an interrupted wait is
    // retried. Only a failing bus ends the loop.
    int Run(const std::function<void(natural_t, intptr_t)>& deliver,
            std::string* outReason) override {
        if (!mBus) {
            *outReason = "not registered";
            return -ENOTCONN;
        }
        mDeliver = deliver;
        for (;;) {
            int result = sd_bus_process(mBus, nullptr);
            if (result > 0)
                continue;
            if (result == 0)
                result = sd_bus_wait(mBus, UINT64_MAX);
            if (result < 0 && result != -EINTR) {
                *outReason = std::string("the system bus connection ended: ") + strerror(-result);
                return result;
            }
        }
    }

    // Accepts only the most recently delivered id, and only once. Ids start at 1, so 0 never
    // matches, and an older id is refused once a newer message has replaced it.
    IOReturn Allow(intptr_t id) override {
        if (id == 0 || id != mPendingId)
            return kIOReturnError;
        mPendingId = 0;
        std::string ignored;
        switch (mPendingType) {
        case kIOMessageSystemWillSleep:
            CloseLock(&mSleepLock);
            return kIOReturnSuccess;
        case kIOMessageSystemWillPowerOff:
            CloseLock(&mShutdownLock);
            return kIOReturnSuccess;
        // If the sleep was never acknowledged, the old sleep lock is still held and no new one is
        // taken.
        case kIOMessageSystemHasPoweredOn:
            if (mSleepLock >= 0)
                return kIOReturnSuccess;
            return TakeLock("sleep", &mSleepLock, &ignored) ? kIOReturnSuccess : kIOReturnError;
        // Any other pending type is acknowledged without touching a lock.
        default:
            return kIOReturnSuccess;
        }
    }

    // The bus and its subscriptions stay open. The false flag makes ReadAnnouncement drop later
    // signals, and the method only writes a flag and closes descriptors.
    void Deregister() override {
        mRegistered = false;
        CloseLock(&mSleepLock);
        CloseLock(&mShutdownLock);
    }

    // Plain resets, with no close and no unref, so nothing the parent shares is touched.
    void ForgetInChild() override {
        mRegistered = false;
        mSleepLock = -1;
        mShutdownLock = -1;
        mBus = nullptr; // the parent's: never freed here, never used again
        mLogindOwner.clear();
    }

private:
    // The cached owner is cleared with the connection, because a unique name belongs to one bus
    // connection.
    void ForgetConnection() {
        if (mBus)
            sd_bus_flush_close_unref(mBus);
        mBus = nullptr;
        mLogindOwner.clear();
    }

    // Asks logind's Inhibit for a "delay" lock. On success the old descriptor in *fd is closed and
    // replaced with the new one; on failure *fd keeps its value and outReason says why.
    bool TakeLock(const char* what, int* fd, std::string* outReason) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const char* why = strcmp(what, "sleep") == 0 ? kSleepWhy : kShutdownWhy;
        int result = sd_bus_call_method(mBus, kLogind, kLogindPath, kManager, "Inhibit", &error,
                                        &reply, "ssss", what, kWho, why, "delay");
        int lock = -1;
        if (result >= 0) {
            int received = -1;
            result = sd_bus_message_read(reply, "h", &received);
            // The message owns the descriptor it carries; keep a copy of our own.
            if (result >= 0 && (lock = fcntl(received, F_DUPFD_CLOEXEC, 3)) < 0)
                result = -errno;
        }
        if (result < 0)
            *outReason = std::string("logind did not grant a ") + what +
                         " delay lock: " + ErrorText(result, &error);
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        if (result < 0)
            return false;
        CloseLock(fd);
        *fd = lock;
        return true;
    }

    // Any program on the bus may send a signal to this connection; only logind's count.
    bool FromLogind(sd_bus_message* message) {
        // The sender is compared with the cached unique name first. On a mismatch GetNameOwner is
        // asked once; if that call fails, the old cache stays and the signal is refused unless it
        // matches it.
        const char* sender = sd_bus_message_get_sender(message);
        if (!sender)
            return false;
        if (mLogindOwner == sender)
            return true;
        // logind may have been restarted since: ask who owns the name now.
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        const char* owner = nullptr;
        if (sd_bus_call_method(mBus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                               "org.freedesktop.DBus", "GetNameOwner", &error, &reply, "s",
                               kLogind) >= 0 &&
            sd_bus_message_read(reply, "s", &owner) >= 0 && owner)
            mLogindOwner = owner;
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        return mLogindOwner == sender;
    }

    // The boolean argument of a signal from logind; false for anything else.
    bool ReadAnnouncement(sd_bus_message* message, bool* outStarting) {
        // The registered flag is checked before FromLogind, so after Deregister a signal causes no
        // bus call at all.
        if (!mRegistered || !FromLogind(message))
            return false;
        int value = 0;
        if (sd_bus_message_read(message, "b", &value) < 0)
            return false;
        *outStarting = value != 0;
        return true;
    }

    // Each message gets the next id (1, 2, …) and replaces any pending one. If a second message
    // arrives before the first is acknowledged, only id 2 is accepted.
    void Deliver(natural_t type) {
        mPendingType = type;
        mPendingId = ++mLastId;
        if (mDeliver)
            mDeliver(type, mPendingId);
    }

    static int OnPrepareForSleep(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* source = static_cast<LogindPowerSource*>(self);
        bool starting = false;
        if (source->ReadAnnouncement(message, &starting))
            source->Deliver(starting ? kIOMessageSystemWillSleep : kIOMessageSystemHasPoweredOn);
        return 0;
    }

    static int OnPrepareForShutdown(sd_bus_message* message, void* self, sd_bus_error*) {
        auto* source = static_cast<LogindPowerSource*>(self);
        bool starting = false;
        if (!source->ReadAnnouncement(message, &starting))
            return 0;
        // A cancelled shutdown sends no message; the lock is taken again directly, and only if it
        // was released.
        if (starting) {
            source->Deliver(kIOMessageSystemWillPowerOff);
        } else if (source->mShutdownLock < 0) {
            std::string ignored; // the shutdown was called off
            (void)source->TakeLock("shutdown", &source->mShutdownLock, &ignored);
        }
        return 0;
    }

    sd_bus* mBus = nullptr;
    std::string mLogindOwner;
    // Plain descriptors, so that Deregister can run in a signal handler.
    int mSleepLock = -1;
    int mShutdownLock = -1;
    // Written by Deregister, which may run in a signal handler, and read by the handlers inside
    // Run.
    volatile bool mRegistered = false;
    std::function<void(natural_t, intptr_t)> mDeliver;
    intptr_t mLastId = 0;
    // 0 means no message is waiting to be acknowledged.
    intptr_t mPendingId = 0;
    natural_t mPendingType = 0;
};

LogindPowerSource gLogindSource;
// Points at the installed source; QorInstallPowerSource sets it back to gLogindSource on nullptr.
QorPowerSource* gSource = &gLogindSource;

// The registration this process holds: its callback and what it was given.
struct Registration {
    IOServiceInterestCallback callback = nullptr;
    void* refCon = nullptr;
};
Registration gRegistration;
std::string gLastError;

// A process holds a single registration, so the connection and notifier handles are the constant
// 1, and IOAllowPowerChange refuses any other value.
constexpr io_connect_t kConnection = 1;
constexpr io_object_t kNotifier = 1;

} // namespace

struct QorPowerPort {};

namespace {
// The port's address alone identifies it; QorRunPowerLoop compares against it.
QorPowerPort gPort;
} // namespace

QorPowerSource& QorCurrentPowerSource() {
    return *gSource;
}

void QorInstallPowerSource(QorPowerSource* source) {
    gSource = source ? source : &gLogindSource;
}

io_connect_t IORegisterForSystemPower(void* refCon, IONotificationPortRef* thePortRef,
                                      IOServiceInterestCallback callback, io_object_t* notifier) {
    // A null callback fails without setting gLastError.
    if (!callback)
        return 0;
    std::string reason;
    if (!QorCurrentPowerSource().Register(&reason)) {
        gLastError = reason;
        return 0;
    }
    // The callback is stored only after Register succeeded, so a failed registration leaves the
    // previous one in place.
    gRegistration.callback = callback;
    gRegistration.refCon = refCon;
    if (thePortRef)
        *thePortRef = &gPort;
    if (notifier)
        *notifier = kNotifier;
    return kConnection;
}

IOReturn IOAllowPowerChange(io_connect_t kernelPort, intptr_t notificationID) {
    if (kernelPort != kConnection)
        return kIOReturnNotOpen;
    return QorCurrentPowerSource().Allow(notificationID);
}

IOReturn IODeregisterForSystemPower(io_object_t* notifier) {
    // A zero notifier marks a registration already undone, so a repeated call answers
    // kIOReturnNotOpen.
    if (!notifier || *notifier == 0)
        return kIOReturnNotOpen;
    QorCurrentPowerSource().Deregister();
    *notifier = 0;
    return kIOReturnSuccess;
}

int QorRunPowerLoop(IONotificationPortRef port) {
    if (port != &gPort || !gRegistration.callback) {
        gLastError = "not registered for power messages";
        return -ENOTCONN;
    }
    // The lambda captures a copy, so it keeps the callback that was current when the loop started.
    const Registration registration = gRegistration;
    std::string reason;
    int result = QorCurrentPowerSource().Run(
        [registration](natural_t type, intptr_t id) {
            registration.callback(registration.refCon, kConnection, type, id);
        },
        &reason);
    // Reached only when Run ends, so the reason recorded is why the loop stopped.
    gLastError = reason;
    return result;
}

void QorPowerForgetInChild() {
    QorCurrentPowerSource().ForgetInChild();
}

std::string QorPowerLastError() {
    return gLastError;
}
