#include "DesktopNotifications.h"

#include "ChildProcess.h"
#include "ConsoleUserEnvironment.h"
#include "InstallRoot.h"
#include "Spawn.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace {

constexpr char kService[] = "org.freedesktop.Notifications";
constexpr char kObject[] = "/org/freedesktop/Notifications";
constexpr char kDefaultAction[] = "default";
constexpr uint64_t kMethodCallTimeoutMicroseconds = 5 * 1000 * 1000;
// A notice stays in the server's list after it left the screen, so its action is honoured for
// a working day; the session's end closes the bus and ends the wait earlier.
constexpr uint64_t kActionWaitMicroseconds = uint64_t(12) * 3600 * 1000 * 1000;

std::string ValueOf(const std::vector<std::string>& environment, const char* name) {
    const size_t length = strlen(name);
    for (const std::string& entry : environment)
        if (entry.size() > length && entry[length] == '=' && entry.compare(0, length, name) == 0)
            return entry.substr(length + 1);
    return {};
}

int OpenSessionBus(const std::string& address, sd_bus** outBus) {
    sd_bus* bus = nullptr;
    int result = sd_bus_new(&bus);
    if (result < 0)
        return result;
    if ((result = sd_bus_set_address(bus, address.c_str())) < 0 ||
        (result = sd_bus_set_bus_client(bus, 1)) < 0 || (result = sd_bus_set_trusted(bus, 0)) < 0 ||
        (result = sd_bus_set_method_call_timeout(bus, kMethodCallTimeoutMicroseconds)) < 0 ||
        (result = sd_bus_start(bus)) < 0) {
        sd_bus_unref(bus);
        return result;
    }
    *outBus = bus;
    return 0;
}

// Whether the server reads the body as markup (its "body-markup" capability).
bool ReadsBodyAsMarkup(sd_bus* bus) {
    sd_bus_message* reply = nullptr;
    bool markup = false;
    if (sd_bus_call_method(bus, kService, kObject, kService, "GetCapabilities", nullptr, &reply,
                           "") >= 0 &&
        sd_bus_message_enter_container(reply, 'a', "s") > 0) {
        const char* capability = nullptr;
        while (sd_bus_message_read(reply, "s", &capability) > 0)
            markup = markup || strcmp(capability, "body-markup") == 0;
    }
    sd_bus_message_unref(reply);
    return markup;
}

// Text shown as it is by a server that reads markup: a task's name or a path may hold "<" or
// "&".
std::string EscapedMarkup(const std::string& text) {
    std::string escaped;
    for (char c : text) {
        if (c == '&')
            escaped += "&amp;";
        else if (c == '<')
            escaped += "&lt;";
        else if (c == '>')
            escaped += "&gt;";
        else
            escaped += c;
    }
    return escaped;
}

// The Notify call; 0 and the server's ID of the notice, or a negative errno value.
int SendNotify(sd_bus* bus, const QorDesktopNotice& notice, uint32_t* outId) {
    const std::string body = ReadsBodyAsMarkup(bus) ? EscapedMarkup(notice.body) : notice.body;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int result = sd_bus_message_new_method_call(bus, &call, kService, kObject, kService, "Notify");
    if (result >= 0)
        result = sd_bus_message_append(call, "susss", notice.appName.c_str(), uint32_t(0), "",
                                       notice.summary.c_str(), body.c_str());
    if (result >= 0) {
        if (notice.actionLabel.empty())
            result = sd_bus_message_append(call, "as", 0);
        else
            result =
                sd_bus_message_append(call, "as", 2, kDefaultAction, notice.actionLabel.c_str());
    }
    if (result >= 0) {
        if (notice.desktopEntry.empty())
            result = sd_bus_message_append(call, "a{sv}", 0);
        else
            result = sd_bus_message_append(call, "a{sv}", 1, "desktop-entry", "s",
                                           notice.desktopEntry.c_str());
    }
    if (result >= 0)
        result = sd_bus_message_append(call, "i", int32_t(-1));
    if (result >= 0)
        result = sd_bus_call(bus, call, 0, &error, &reply);
    if (result >= 0)
        result = sd_bus_message_read(reply, "u", outId);
    sd_bus_error_free(&error);
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    return result < 0 ? result : 0;
}

// Signals of the server about one notice; what the wait learns from them.
struct ActionWait {
    uint32_t id = 0;
    bool chosen = false;
    bool closed = false;
};

int OnServerSignal(sd_bus_message* message, void* userdata, sd_bus_error*) {
    ActionWait* wait = static_cast<ActionWait*>(userdata);
    uint32_t id = 0;
    if (sd_bus_message_is_signal(message, kService, "ActionInvoked")) {
        const char* key = nullptr;
        if (sd_bus_message_read(message, "us", &id, &key) >= 0 && id == wait->id && key &&
            strcmp(key, kDefaultAction) == 0)
            wait->chosen = true;
    } else if (sd_bus_message_is_signal(message, kService, "NotificationClosed")) {
        if (sd_bus_message_read(message, "u", &id) >= 0 && id == wait->id)
            wait->closed = true;
    }
    return 0;
}

// The notice is sent by a process of its own that stays to hear whether its action is chosen:
// it listens before the notice exists, so no choice can come before it hears. Runs in the
// grandchild; the Notify result goes through resultFd.
[[noreturn]] void NotifyAndWaitForAction(const std::string& address, const QorDesktopNotice& notice,
                                         const std::vector<std::string>& session, int resultFd) {
    sd_bus* bus = nullptr;
    int result = OpenSessionBus(address, &bus);
    ActionWait wait;
    if (result >= 0)
        result = sd_bus_match_signal(bus, nullptr, kService, kObject, kService, nullptr,
                                     OnServerSignal, &wait);
    if (result >= 0)
        result = SendNotify(bus, notice, &wait.id);
    (void)!write(resultFd, &result, sizeof result);
    close(resultFd);
    if (result < 0)
        _exit(1);

    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::microseconds(kActionWaitMicroseconds);
    while (!wait.chosen && !wait.closed) {
        const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        int processed = sd_bus_process(bus, nullptr);
        if (processed < 0)
            break; // the session ended
        if (processed == 0 && sd_bus_wait(bus, uint64_t(left.count())) < 0)
            break;
    }
    sd_bus_flush_close_unref(bus);
    if (wait.chosen && !notice.actionCommand.empty()) {
        // The one who chose it is at the console now: take that session's display if it is
        // there, else what the notice was sent with.
        std::vector<std::string> now = QorGraphicalSessionVariables(getuid());
        std::vector<std::string> environment = QorCurrentEnvironment();
        for (const std::string& entry : now.empty() ? session : now) {
            const std::string name = entry.substr(0, entry.find('='));
            std::erase_if(environment, [&](const std::string& own) {
                return own.compare(0, name.size() + 1, name + "=") == 0;
            });
            environment.push_back(entry);
        }
        (void)QorSpawnDetached(notice.actionCommand[0], notice.actionCommand, environment, nullptr);
    }
    _exit(0);
}

int NotifyWithActionWaiter(const std::string& address, const QorDesktopNotice& notice,
                           const std::vector<std::string>& session) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        return -errno;
    const pid_t child = fork();
    if (child < 0) {
        const int error = errno;
        close(fds[0]);
        close(fds[1]);
        return -error;
    }
    if (child == 0) {
        // Not a child of the caller, who need not wait, and out of its session and signals.
        close(fds[0]);
        QorDefaultSignals();
        (void)setsid();
        if (fork() != 0)
            _exit(0);
        const int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            if (null > 2)
                close(null);
        }
        NotifyAndWaitForAction(address, notice, session, fds[1]);
    }
    close(fds[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int result = -EIO;
    ssize_t got;
    while ((got = read(fds[0], &result, sizeof result)) < 0 && errno == EINTR) {
    }
    close(fds[0]);
    return got == ssize_t(sizeof result) ? result : -EIO;
}

// The session bus to notify uid on, with the session's variables: the console session's;
// else the bus of uid's own running user session (a graphical session switched away from, or
// locked), where the notice waits in the server until uid comes back. Its socket must be uid's
// own, in uid's own runtime folder.
std::vector<std::string> SessionToNotify(uid_t uid) {
    std::vector<std::string> session = QorGraphicalSessionVariables(uid);
    if (!ValueOf(session, "DBUS_SESSION_BUS_ADDRESS").empty())
        return session;
    const std::string runtime = QorSystemPath("/run/user/" + std::to_string(uid));
    const std::string bus = runtime + "/bus";
    struct stat folder, socket;
    if (lstat(runtime.c_str(), &folder) != 0 || !S_ISDIR(folder.st_mode) || folder.st_uid != uid ||
        (folder.st_mode & 077) != 0 || lstat(bus.c_str(), &socket) != 0 ||
        !S_ISSOCK(socket.st_mode) || socket.st_uid != uid)
        return {};
    return {"XDG_RUNTIME_DIR=" + runtime, "DBUS_SESSION_BUS_ADDRESS=unix:path=" + bus};
}

class RealDesktopNotifier : public QorDesktopNotifier {
public:
    bool CanNotify(uid_t uid) override { return !SessionToNotify(uid).empty(); }

    int Notify(uid_t uid, const QorDesktopNotice& notice) override {
        const std::vector<std::string> session = SessionToNotify(uid);
        const std::string address = ValueOf(session, "DBUS_SESSION_BUS_ADDRESS");
        if (address.empty())
            return -ENXIO;
        if (!notice.actionLabel.empty() && !notice.actionCommand.empty())
            return NotifyWithActionWaiter(address, notice, session);
        sd_bus* bus = nullptr;
        int result = OpenSessionBus(address, &bus);
        if (result < 0)
            return result;
        uint32_t id = 0;
        result = SendNotify(bus, notice, &id);
        sd_bus_flush_close_unref(bus);
        return result;
    }
};

RealDesktopNotifier gRealNotifier;
QorDesktopNotifier* gNotifier = &gRealNotifier;

} // namespace

QorDesktopNotifier& QorCurrentDesktopNotifier() {
    return *gNotifier;
}

void QorInstallDesktopNotifier(QorDesktopNotifier* service) {
    gNotifier = service ? service : &gRealNotifier;
}
