/*
 * Imitates the Mach calls a program uses to find another program's port, built on top of the port
 * folders. Handles are indexes into one table of interned entries. task_for_pid gives a task
 * handle for a process of the caller's user. task_get_special_port turns a task, or
 * mach_task_self, into a bootstrap handle for that user. bootstrap_look_up turns a bootstrap
 * handle and a port name into a port handle, which QorPortTarget later resolves back to a user and
 * a name for sending. Every call goes through a replaceable service, so a test can install
 * QorFakePortService.
 */
#include "MachPorts.h"
#include "Clock.h"
#include "MachPortFolder.h"
#include "ProcessTable.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// kSelfTask lies below kFirstHandle, so Lookup never takes it for a table entry;
// TaskGetSpecialPort recognises it on its own.
constexpr mach_port_t kSelfTask = 0x0103;
constexpr mach_port_t kFirstHandle = 0x1000;
// Handles are never given back; the look-up loops of a launch ask for the same few again, and
// equal entries share one handle, so the table stays small.
constexpr size_t kMaxHandles = 4096;

enum class Kind { kTask, kBootstrap, kPort };

struct Handle {
    Kind kind;
    uid_t uid;
    pid_t pid;
    std::string name;

    bool operator==(const Handle&) const = default;
};

std::vector<Handle> gHandles;

// An equal entry already in the table gives back its handle, kFirstHandle + index; for example,
// the third entry is 0x1002. A full table gives MACH_PORT_NULL, which callers turn into
// KERN_FAILURE.
mach_port_t HandleFor(const Handle& handle) {
    for (size_t i = 0; i < gHandles.size(); ++i)
        if (gHandles[i] == handle)
            return kFirstHandle + mach_port_t(i);
    if (gHandles.size() >= kMaxHandles)
        return MACH_PORT_NULL;
    gHandles.push_back(handle);
    return kFirstHandle + mach_port_t(gHandles.size() - 1);
}

const Handle* Lookup(mach_port_t port, Kind kind) {
    if (port < kFirstHandle || port - kFirstHandle >= gHandles.size())
        return nullptr;
    const Handle& handle = gHandles[port - kFirstHandle];
    // The kind must match, so a task handle passed where a bootstrap or port handle is expected is
    // refused.
    return handle.kind == kind ? &handle : nullptr;
}

class RealPortService : public QorPortService {
public:
    kern_return_t TaskForPid(mach_port_t, int pid, task_t* task) override {
        if (!task || pid <= 0)
            return KERN_INVALID_ARGUMENT;
        *task = MACH_PORT_NULL;
        QorProcessInfo info;
        if (!QorReadProcessInfo(pid, &info))
            return KERN_FAILURE;
        uid_t caller = geteuid();
        // Only the caller's own processes can be named, unless the caller runs as root.
        if (caller != 0 && info.uid != caller)
            return KERN_FAILURE;
        *task = HandleFor({Kind::kTask, info.uid, pid, {}});
        return *task ? KERN_SUCCESS : KERN_FAILURE;
    }

    kern_return_t TaskGetSpecialPort(task_t task, int whichPort,
                                     mach_port_t* specialPort) override {
        if (!specialPort || whichPort != TASK_BOOTSTRAP_PORT)
            return KERN_INVALID_ARGUMENT;
        *specialPort = MACH_PORT_NULL;
        uid_t uid;
        if (task == kSelfTask) {
            uid = geteuid();
        } else if (const Handle* handle = Lookup(task, Kind::kTask)) {
            uid = handle->uid;
        } else {
            return KERN_INVALID_ARGUMENT;
        }
        if (QorCheckPortFolder(uid) == QorPortFolderState::kUnsafe)
            return KERN_FAILURE;
        *specialPort = HandleFor({Kind::kBootstrap, uid, 0, {}});
        return *specialPort ? KERN_SUCCESS : KERN_FAILURE;
    }

    kern_return_t BootstrapLookUp(mach_port_t bootstrapPort, const char* serviceName,
                                  mach_port_t* servicePort) override {
        if (!servicePort || !serviceName)
            return KERN_INVALID_ARGUMENT;
        *servicePort = MACH_PORT_NULL;
        const Handle* bootstrap = Lookup(bootstrapPort, Kind::kBootstrap);
        // The name is validated before it is joined to a folder path, so "..", "/" or an over-long
        // name never reaches the file system.
        if (!bootstrap || !QorIsValidPortName(serviceName))
            return KERN_INVALID_ARGUMENT;
        uid_t uid = bootstrap->uid;
        if (QorFindPort(uid, serviceName).empty())
            return BOOTSTRAP_UNKNOWN_SERVICE;
        *servicePort = HandleFor({Kind::kPort, uid, 0, serviceName});
        return *servicePort ? KERN_SUCCESS : KERN_FAILURE;
    }

    bool WaitForRegistration(mach_port_t bootstrapPort, const char* serviceName,
                             unsigned seconds) override {
        // On a test's clock the wait is that clock's to count.
        const Handle* bootstrap = Lookup(bootstrapPort, Kind::kBootstrap);
        // Every fallback to the base version simply sleeps for the whole time and reports false.
        if (!QorUsingRealClock() || !bootstrap || !serviceName || !QorIsValidPortName(serviceName))
            return QorPortService::WaitForRegistration(bootstrapPort, serviceName, seconds);
        int watcher = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        if (watcher < 0)
            return QorPortService::WaitForRegistration(bootstrapPort, serviceName, seconds);
        // A receiver links its socket into the folder under its name once it listens, so
        // the name's appearance means the port can be reached; it may do so in any of the
        // user's port folders that is there.
        int watched = 0;
        for (const std::string& folder : QorPortFolderPaths(bootstrap->uid))
            if (QorCheckPortFolder(folder, bootstrap->uid) == QorPortFolderState::kReady &&
                inotify_add_watch(watcher, folder.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR) >=
                    0)
                ++watched;
        if (watched == 0) {
            close(watcher);
            return QorPortService::WaitForRegistration(bootstrapPort, serviceName, seconds);
        }
        // The watches are in place before this first look, so a socket created between the look
        // and the wait still produces an event.
        bool registered = !QorFindPort(bootstrap->uid, serviceName).empty();
        using Clock = std::chrono::steady_clock;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(seconds);
        while (!registered) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0)
                break;
            pollfd ready{watcher, POLLIN, 0};
            // poll waits at most the time left; a timeout or EINTR loops back to recompute it, and
            // the check on the time left then ends the wait.
            int n = poll(&ready, 1, int(left.count()));
            if (n < 0 && errno != EINTR)
                break;
            alignas(inotify_event) char events[4096];
            ssize_t got;
            // The watcher is non-blocking, so this loop drains every queued event and stops once
            // the queue is empty; each record is the fixed header plus len bytes of name.
            while ((got = read(watcher, events, sizeof events)) > 0) {
                for (ssize_t at = 0; at < got;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                    if (event->len > 0 && strcmp(event->name, serviceName) == 0)
                        registered = true;
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
        }
        close(watcher);
        return registered;
    }
};

RealPortService gRealPortService;
QorPortService* gPortService = &gRealPortService;

} // namespace

QorPortService& QorCurrentPortService() {
    return *gPortService;
}

void QorInstallPortService(QorPortService* service) {
    gPortService = service ? service : &gRealPortService;
}

mach_port_t mach_task_self() {
    return kSelfTask;
}

kern_return_t task_for_pid(mach_port_t targetTask, int pid, task_t* task) {
    return gPortService->TaskForPid(targetTask, pid, task);
}

kern_return_t task_get_special_port(task_t task, int whichPort, mach_port_t* specialPort) {
    return gPortService->TaskGetSpecialPort(task, whichPort, specialPort);
}

kern_return_t bootstrap_look_up(mach_port_t bootstrapPort, const char* serviceName,
                                mach_port_t* servicePort) {
    return gPortService->BootstrapLookUp(bootstrapPort, serviceName, servicePort);
}

bool QorPortService::WaitForRegistration(mach_port_t, const char*, unsigned seconds) {
    // The base wait cannot observe a registration, so it always reports false after sleeping.
    QorSleep(seconds);
    return false;
}

bool QorWaitForPortRegistration(mach_port_t bootstrapPort, const char* serviceName,
                                unsigned seconds) {
    return gPortService->WaitForRegistration(bootstrapPort, serviceName, seconds);
}

// Only port handles resolve; the socket transport uses this for typeMachPort addresses.
bool QorPortTarget(mach_port_t port, uid_t* uid, std::string* name) {
    const Handle* handle = Lookup(port, Kind::kPort);
    if (!handle)
        return false;
    if (uid)
        *uid = handle->uid;
    if (name)
        *name = handle->name;
    return true;
}

kern_return_t QorFakePortService::TaskForPid(mach_port_t, int pid, task_t* task) {
    mTaskPids.push_back(pid);
    if (task)
        *task = mTaskResult == KERN_SUCCESS ? mach_port_t(0x7000 + pid) : MACH_PORT_NULL;
    return mTaskResult;
}

kern_return_t QorFakePortService::TaskGetSpecialPort(task_t, int, mach_port_t* specialPort) {
    if (specialPort)
        *specialPort = mSpecialPortResult == KERN_SUCCESS ? 0x6000 : MACH_PORT_NULL;
    return mSpecialPortResult;
}

kern_return_t QorFakePortService::BootstrapLookUp(mach_port_t, const char* serviceName,
                                                  mach_port_t* servicePort) {
    mLookedUpNames.push_back(serviceName ? serviceName : "");
    // Example: with two misses set, the first two look-ups return BOOTSTRAP_UNKNOWN_SERVICE and
    // the third succeeds; every name is recorded either way.
    bool found = mLookUpMisses == 0;
    if (mLookUpMisses > 0)
        --mLookUpMisses;
    if (servicePort)
        *servicePort = found ? Port() : MACH_PORT_NULL;
    return found ? KERN_SUCCESS : BOOTSTRAP_UNKNOWN_SERVICE;
}
