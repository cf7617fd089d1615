/*
 * Runs the platform's crontab command behind the replaceable QorCrontab service. RunCrontab starts
 * the command without a shell, with stdin on /dev/null. It streams the command's output to a
 * caller's descriptor under a byte limit and keeps its standard error. Describe and ExitedCleanly
 * turn that outcome into a message and a success test, and RealCrontab maps them to a
 * QorCrontabStatus. gCrontab points at the real instance until QorInstallCrontab replaces it, and
 * QorCurrentCrontab returns whichever is current.
 */
#include "Crontab.h"

#include "Accounts.h"
#include "AtomicFile.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, copied below with the locale variables replaced.
extern char** environ;

namespace {

// Enough of the command's complaints to show a person; the rest is read and dropped.
constexpr size_t kMaxMessageBytes = 4096;
constexpr char kNoCrontabPrefix[] = "no crontab for ";

// started is true only when the spawn succeeded and waitpid did not fail; waitStatus means
// something only then.
struct RunOutcome {
    bool started = false;
    int waitStatus = 0;
    bool outputFailed = false; // a write to the sink failed: the listing is incomplete
    bool tooLarge = false;
    std::string error; // why the command could not be started or waited for
    std::string stderrText;
};

void CloseIfOpen(int* fd) {
    if (*fd >= 0)
        close(*fd);
    *fd = -1;
}

// Runs `crontab` with args (found on PATH, no shell), stdin on /dev/null. Its standard output
// goes to sinkFd (dropped when sinkFd < 0) up to maxBytes; its standard error is kept.
RunOutcome RunCrontab(const std::vector<const char*>& args, int sinkFd, uint64_t maxBytes) {
    RunOutcome outcome;
    int outPipe[2] = {-1, -1};
    int errPipe[2] = {-1, -1};
    // Both pipes are close-on-exec. The dup2 actions give the child copies on descriptors 1 and 2
    // without that flag, and no other pipe end reaches the command.
    if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) {
        outcome.error = std::string("cannot create a pipe: ") + strerror(errno);
        CloseIfOpen(&outPipe[0]);
        CloseIfOpen(&outPipe[1]);
        return outcome;
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);

    // The caller may block or ignore signals (a daemon does); the command gets the defaults.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    // Every signal is reset to its default action in the child, and its mask is emptied.
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv;
    for (const char* arg : args)
        argv.push_back(const_cast<char*>(arg));
    argv.push_back(nullptr);

    // "no crontab for USER" is recognised by its words: keep them untranslated.
    std::vector<char*> envp;
    // LC_ALL, LC_MESSAGES and LANGUAGE are dropped and LC_ALL=C is appended, so the C locale
    // decides the language of the messages.
    for (char** variable = environ; *variable; ++variable) {
        if (strncmp(*variable, "LC_ALL=", 7) != 0 && strncmp(*variable, "LC_MESSAGES=", 12) != 0 &&
            strncmp(*variable, "LANGUAGE=", 9) != 0)
            envp.push_back(*variable);
    }
    // Static because envp holds a non-const pointer to it.
    static char cLocale[] = "LC_ALL=C";
    envp.push_back(cLocale);
    envp.push_back(nullptr);

    pid_t pid = -1;
    int spawnErr = posix_spawnp(&pid, "crontab", &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent must close its write ends, or the reads below would never see end of file once
    // the command exits.
    CloseIfOpen(&outPipe[1]);
    CloseIfOpen(&errPipe[1]);
    if (spawnErr != 0) {
        outcome.error = std::string("cannot run crontab: ") + strerror(spawnErr);
        CloseIfOpen(&outPipe[0]);
        CloseIfOpen(&errPipe[0]);
        return outcome;
    }
    outcome.started = true;

    uint64_t written = 0;
    char buffer[65536];
    // The loop runs until both pipes reach end of file. poll ignores a negative descriptor, so a
    // pipe already closed to -1 drops out.
    while (outPipe[0] >= 0 || errPipe[0] >= 0) {
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            outcome.outputFailed = true;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            int* fd = i == 0 ? &outPipe[0] : &errPipe[0];
            if (*fd < 0 || fds[i].revents == 0)
                continue;
            ssize_t n = read(*fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                CloseIfOpen(fd);
                continue;
            }
            if (i == 1) {
                // Standard error is capped at kMaxMessageBytes; once the text is full, room is 0
                // and later bytes are read and dropped.
                size_t room = kMaxMessageBytes - outcome.stderrText.size();
                outcome.stderrText.append(buffer, std::min(size_t(n), room));
                continue;
            }
            if (outcome.tooLarge || outcome.outputFailed)
                continue; // the command is being stopped; drain what it already wrote
            // With maxBytes 100, a read of 60 bytes is written, and a second read of 60 would make
            // 120, so the command is killed. The first 60 bytes stay in the sink.
            if (written + uint64_t(n) > maxBytes) {
                outcome.tooLarge = true;
                kill(pid, SIGKILL);
                continue;
            }
            written += uint64_t(n);
            if (sinkFd >= 0 && !QorWriteAll(sinkFd, buffer, size_t(n))) {
                outcome.outputFailed = true;
                kill(pid, SIGKILL);
            }
        }
    }
    CloseIfOpen(&outPipe[0]);
    CloseIfOpen(&errPipe[0]);

    // waitpid is retried after a signal. Any other failure clears started, so Describe reports the
    // wait error instead of a status.
    while (waitpid(pid, &outcome.waitStatus, 0) < 0) {
        if (errno != EINTR) {
            outcome.error = std::string("cannot wait for crontab: ") + strerror(errno);
            outcome.started = false;
            break;
        }
    }
    return outcome;
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

// A signal death reads, for example, "crontab was killed by signal 9", after any standard error
// text. A non-zero exit with no text gives its exit status. Otherwise the trimmed standard error
// is the message.
std::string Describe(const RunOutcome& outcome) {
    if (!outcome.started)
        return outcome.error;
    std::string text = Trimmed(outcome.stderrText);
    if (WIFSIGNALED(outcome.waitStatus)) {
        std::string killed =
            "crontab was killed by signal " + std::to_string(WTERMSIG(outcome.waitStatus));
        return text.empty() ? killed : text + " (" + killed + ")";
    }
    if (text.empty() && WIFEXITED(outcome.waitStatus))
        return "crontab exited with status " + std::to_string(WEXITSTATUS(outcome.waitStatus));
    return text;
}

bool ExitedCleanly(const RunOutcome& outcome) {
    return outcome.started && WIFEXITED(outcome.waitStatus) && WEXITSTATUS(outcome.waitStatus) == 0;
}

class RealCrontab : public QorCrontab {
public:
    bool EffectiveUserName(std::string* outName) override {
        QorAccount account;
        if (!QorLookUpAccount(geteuid(), &account))
            return false;
        if (outName)
            *outName = account.name;
        return true;
    }

    QorCrontabResult List(const char* userName, int outFd, uint64_t maxBytes) override {
        QorCrontabResult result;
        std::vector<const char*> args = {"crontab", "-l"};
        // The name is passed as its own argument. Only an empty name or one starting with '-' is
        // refused, since the latter would be read as an option.
        if (userName) {
            // Without a shell nothing but an option can be smuggled in through the name.
            if (userName[0] == '\0' || userName[0] == '-') {
                result.message = std::string("invalid user name \"") + userName + "\"";
                return result;
            }
            args.push_back("-u");
            args.push_back(userName);
        }
        RunOutcome outcome = RunCrontab(args, outFd, maxBytes);
        result.message = Describe(outcome);
        // Order matters. An over-long or unstorable listing ends as kTooLarge or kFailed even if
        // the killed command's status says otherwise.
        if (outcome.tooLarge) {
            result.status = QorCrontabStatus::kTooLarge;
            result.message =
                "the crontab listing is larger than " + std::to_string(maxBytes) + " bytes";
        } else if (outcome.outputFailed) {
            result.message = "the crontab listing could not be stored whole";
        } else if (ExitedCleanly(outcome)) {
            result.status = QorCrontabStatus::kDone;
        } else if (outcome.started && WIFEXITED(outcome.waitStatus) &&
                   outcome.stderrText.compare(0, sizeof kNoCrontabPrefix - 1, kNoCrontabPrefix) ==
                       0) {
            // Only a normal exit whose standard error starts with the 15 characters of
            // kNoCrontabPrefix counts. The C locale keeps that text untranslated.
            result.status = QorCrontabStatus::kNoCrontab;
        }
        return result;
    }

    QorCrontabResult Install(const char* path) override {
        QorCrontabResult result;
        // A path starting with '/' can never be taken for an option by the command.
        if (!path || path[0] != '/') {
            result.message = "the crontab to install needs an absolute path";
            return result;
        }
        // The command's output is dropped (sink -1) and not limited.
        RunOutcome outcome = RunCrontab({"crontab", path}, -1, UINT64_MAX);
        result.message = Describe(outcome);
        if (ExitedCleanly(outcome))
            result.status = QorCrontabStatus::kDone;
        return result;
    }
};

RealCrontab gRealCrontab;
QorCrontab* gCrontab = &gRealCrontab;

} // namespace

QorCrontab& QorCurrentCrontab() {
    return *gCrontab;
}

// nullptr restores the real command, so gCrontab is never null.
void QorInstallCrontab(QorCrontab* crontab) {
    gCrontab = crontab ? crontab : &gRealCrontab;
}
