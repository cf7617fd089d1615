/*
 * Starts programs in a child process, either waiting for it to exit (QorSpawnAndWait) or detaching
 * it through an intermediate child (QorSpawnDetached). Both build the identity plan and the
 * argument and environment arrays before fork, and block every signal around fork. The child then
 * resets signals, places the standard descriptors, marks the rest close-on-exec, drops to the
 * planned identity and calls execve. A close-on-exec pipe carries 5-byte records back: none when
 * exec succeeds, an 'E' with errno when a step fails, and for a detached start a 'P' with the
 * program's ID.
 */
#include "Spawn.h"

#include "Accounts.h"
#include "ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// How a child becomes the calling user alone. Worked out before fork: between fork and exec
// only async-signal-safe calls are made (the caller may have threads).
struct IdentityPlan {
    // Whether the child changes IDs at all; false leaves it with the caller's IDs.
    bool change = false;
    bool regainRoot = false; // the effective ID is a user's, but root is still held
    bool setGroups = false;
    // The account's supplementary groups, installed only when setGroups is set.
    std::vector<gid_t> groups;
    // The value for all three user IDs; gid is the value for all three group IDs.
    uid_t uid = 0;
    gid_t gid = 0;
};

// Three cases. An effective uid of 0 plans nothing, and the program runs as root. A real or saved
// uid of 0 plans to take root back, load the account's groups and drop to the effective uid.
// Otherwise IDs are changed only when one differs from the effective ones: real 1000 with
// effective 1001 makes all three 1001. The result is 0 or an errno value, ENOENT for an unknown
// account.
int PlanCallingUserOnly(IdentityPlan* plan) {
    uid_t realUid, effectiveUid, savedUid;
    gid_t realGid, effectiveGid, savedGid;
    if (getresuid(&realUid, &effectiveUid, &savedUid) != 0 ||
        getresgid(&realGid, &effectiveGid, &savedGid) != 0)
        return errno;
    if (effectiveUid == 0)
        return 0; // the caller is root and runs the program as root
    plan->uid = effectiveUid;
    if (realUid == 0 || savedUid == 0) {
        // Root can still be taken back: take the account's own groups, not the ones held now.
        QorAccount account;
        if (!QorLookUpAccount(effectiveUid, &account))
            return ENOENT;
        plan->gid = account.gid;
        int count = 64;
        plan->groups.resize(size_t(count));
        // getgrouplist returns -1 when the array is too small and updates count; when count did
        // not grow, the size is doubled, so each pass enlarges the array. The final resize keeps
        // just the groups written.
        while (getgrouplist(account.name.c_str(), account.gid, plan->groups.data(), &count) < 0) {
            if (count <= int(plan->groups.size()))
                count = int(plan->groups.size()) * 2;
            plan->groups.resize(size_t(count));
        }
        plan->groups.resize(size_t(count));
        plan->change = plan->regainRoot = plan->setGroups = true;
        return 0;
    }
    plan->gid = effectiveGid;
    plan->change = realUid != effectiveUid || savedUid != effectiveUid || realGid != effectiveGid ||
                   savedGid != effectiveGid;
    return 0;
}

// In the child. 0, or the errno value of the step that failed.
int ApplyPlan(const IdentityPlan& plan) {
    if (!plan.change)
        return 0;
    // setgroups needs privilege, so root is taken back first.
    if (plan.regainRoot && seteuid(0) != 0)
        return errno;
    if (plan.setGroups && setgroups(plan.groups.size(), plan.groups.data()) != 0)
        return errno;
    // Groups are set before the user ID, because a process that has given up root can no longer
    // change its group IDs.
    if (setresgid(plan.gid, plan.gid, plan.gid) != 0 ||
        setresuid(plan.uid, plan.uid, plan.uid) != 0)
        return errno;
    uid_t r, e, s;
    gid_t rg, eg, sg;
    // Reads the IDs back and fails unless all six equal the plan.
    if (getresuid(&r, &e, &s) != 0 || getresgid(&rg, &eg, &sg) != 0 || r != plan.uid ||
        e != plan.uid || s != plan.uid || rg != plan.gid || eg != plan.gid || sg != plan.gid)
        return EPERM;
    // A setuid(0) that works means root could still be taken back, so the child reports EPERM and
    // does not exec.
    if (plan.uid != 0 && setuid(0) == 0)
        return EPERM; // root must be gone for good
    return 0;
}

// Puts the given descriptors at 0, 1 and 2 (-1 keeps what is there), whatever their numbers.
bool PlaceStdio(const int fds[3]) {
    // Copying every descriptor above 2 first keeps one dup2 from overwriting a source that is
    // still needed: with {1, 0, 2}, calling dup2(1, 0) straight away would lose the original 0
    // before it reached 1. The copies are close-on-exec, and dup2 leaves that flag off on 0, 1 and
    // 2.
    int moved[3];
    for (int i = 0; i < 3; ++i) {
        moved[i] = -1;
        if (fds[i] >= 0 && (moved[i] = fcntl(fds[i], F_DUPFD_CLOEXEC, 3)) < 0)
            return false;
    }
    for (int i = 0; i < 3; ++i)
        if (moved[i] >= 0 && dup2(moved[i], i) < 0)
            return false;
    return true;
}

// write and _exit are async-signal-safe, and _exit skips the atexit handlers and stdio flushing
// inherited from the parent. The record is one tag byte followed by the int.
void ReportAndExit(int pipeFd, char tag, int value, int status) {
    char record[1 + sizeof(int)];
    record[0] = tag;
    memcpy(record + 1, &value, sizeof value);
    (void)!write(pipeFd, record, sizeof record);
    _exit(status);
}

// The pointers point into the strings, which must outlive the array; the trailing null ends the
// list as execve requires.
std::vector<char*> Pointers(const std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (const std::string& s : strings)
        pointers.push_back(const_cast<char*>(s.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

// A name with a slash is used as given. An empty PATH element means the current folder, and a
// trailing colon makes one: with "/usr/bin:" the second try is "./name". Only regular files that
// access reports executable are accepted; "" when none is.
std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos)
        return name;
    const char* path = getenv("PATH");
    std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= folders.size()) {
        size_t end = folders.find(':', start);
        if (end == std::string::npos)
            end = folders.size();
        std::string folder = folders.substr(start, end - start);
        std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
        struct stat st;
        if (stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            access(candidate.c_str(), X_OK) == 0)
            return candidate;
        start = end + 1;
    }
    return "";
}

// Reads the (tag, value) records a child wrote until every writer is gone.
void ReadReports(int fd, int* error, pid_t* pid) {
    // Partial reads are gathered until a 5-byte record is complete. Only the first 'E' is kept,
    // and an 'E' carrying 0 becomes EIO so that a failure never reads as success. The loop ends at
    // end of file, once every copy of the write end is closed.
    char record[1 + sizeof(int)];
    size_t have = 0;
    for (;;) {
        ssize_t n = read(fd, record + have, sizeof record - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        have += size_t(n);
        if (have < sizeof record)
            continue;
        int value;
        memcpy(&value, record + 1, sizeof value);
        if (record[0] == 'E' && *error == 0)
            *error = value ? value : EIO;
        else if (record[0] == 'P')
            *pid = pid_t(value);
        have = 0;
    }
}

int WaitFor(pid_t pid, int* status) {
    // Retries on EINTR; any other error is returned.
    while (waitpid(pid, status, 0) < 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

// Blocks every signal for its lifetime, so a child cannot run the caller's handlers before it
// has reset them.
class BlockedSignals {
public:
    BlockedSignals() {
        sigset_t all;
        sigfillset(&all);
        // The previous mask is saved here and restored by the destructor, which in the parent runs
        // right after fork.
        pthread_sigmask(SIG_SETMASK, &all, &mPrevious);
    }
    ~BlockedSignals() { pthread_sigmask(SIG_SETMASK, &mPrevious, nullptr); }

private:
    sigset_t mPrevious;
};

} // namespace

std::vector<std::string> QorCurrentEnvironment() {
    std::vector<std::string> entries;
    // environ may be null, which gives an empty list.
    for (char** entry = environ; entry && *entry; ++entry)
        entries.emplace_back(*entry);
    return entries;
}

int QorSpawnAndWait(const std::vector<std::string>& argv, const QorSpawnOptions& options,
                    int* outExitStatus) {
    if (argv.empty() || argv[0].empty())
        return EINVAL;
    // Resolved in the parent, keeping the child between fork and exec to the calls listed above.
    std::string program = FindProgram(argv[0]);
    if (program.empty())
        return ENOENT;
    IdentityPlan plan;
    if (options.asCallingUserOnly)
        if (int error = PlanCallingUserOnly(&plan))
            return error;
    std::vector<char*> args = Pointers(argv);
    std::vector<std::string> environment =
        options.environment ? *options.environment : QorCurrentEnvironment();
    std::vector<char*> envp = Pointers(environment);

    int devNull = -1;
    // Standard input defaults to /dev/null; output and error given as -1 stay the caller's.
    if (options.stdinFd < 0 && (devNull = open("/dev/null", O_RDONLY | O_CLOEXEC)) < 0)
        return errno;
    int stdio[3] = {options.stdinFd < 0 ? devNull : options.stdinFd, options.stdoutFd,
                    options.stderrFd};
    // Close-on-exec: a successful execve closes the child's write end, so the parent sees end of
    // file with no record.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        int error = errno;
        if (devNull >= 0)
            close(devNull);
        return error;
    }

    pid_t pid;
    {
        BlockedSignals blocked;
        pid = fork();
        if (pid == 0) {
            QorDefaultSignals();
            if (!PlaceStdio(stdio))
                ReportAndExit(report[1], 'E', errno, 127);
            QorCloseOnExecFrom3();
            if (int error = ApplyPlan(plan))
                ReportAndExit(report[1], 'E', error, 127);
            execve(program.c_str(), args.data(), envp.data());
            ReportAndExit(report[1], 'E', errno, 127);
        }
    }
    // errno is saved before close can change it.
    int forkError = pid < 0 ? errno : 0;
    // The parent's copy of the write end must be closed first, or ReadReports would never see end
    // of file.
    close(report[1]);
    if (devNull >= 0)
        close(devNull);
    if (pid < 0) {
        close(report[0]);
        return forkError;
    }
    int startError = 0;
    pid_t unused = 0;
    ReadReports(report[0], &startError, &unused);
    close(report[0]);
    int status = 0;
    // The child is reaped even when it reported a start error, and that error outranks a wait
    // error.
    int waitError = WaitFor(pid, &status);
    if (startError != 0)
        return startError;
    if (waitError != 0)
        return waitError;
    if (outExitStatus)
        *outExitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return 0;
}

int QorSpawnDetached(const std::string& path, const std::vector<std::string>& argv,
                     const std::vector<std::string>& environment, pid_t* outPid,
                     const std::string& workingFolder) {
    if (path.empty() || argv.empty() || workingFolder.empty())
        return EINVAL;
    IdentityPlan plan;
    if (int error = PlanCallingUserOnly(&plan))
        return error;
    std::vector<char*> args = Pointers(argv);
    std::vector<char*> envp = Pointers(environment);
    // The program's three standard descriptors are all /dev/null, opened for reading and writing.
    int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (devNull < 0)
        return errno;
    int stdio[3] = {devNull, devNull, devNull};
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        int error = errno;
        close(devNull);
        return error;
    }

    pid_t intermediate;
    {
        BlockedSignals blocked;
        intermediate = fork();
        if (intermediate == 0) {
            // The intermediate child only forks the program and ends, so the program is
            // handed to init (or the nearest subreaper) and this process never waits for it.
            pid_t program = fork();
            if (program < 0)
                ReportAndExit(report[1], 'E', errno, 1);
            // The intermediate child sends the program's ID and exits with 0.
            if (program > 0)
                ReportAndExit(report[1], 'P', int(program), 0);
            QorDefaultSignals();
            // setsid gives the program its own session with no controlling terminal.
            if (setsid() < 0 || chdir(workingFolder.c_str()) != 0 || !PlaceStdio(stdio))
                ReportAndExit(report[1], 'E', errno, 127);
            QorCloseOnExecFrom3();
            if (int error = ApplyPlan(plan))
                ReportAndExit(report[1], 'E', error, 127);
            execve(path.c_str(), args.data(), envp.data());
            ReportAndExit(report[1], 'E', errno, 127);
        }
    }
    int forkError = intermediate < 0 ? errno : 0;
    close(report[1]);
    close(devNull);
    if (intermediate < 0) {
        close(report[0]);
        return forkError;
    }
    int error = 0;
    pid_t pid = 0;
    // Both the intermediate child and the program hold the write end. This therefore returns only
    // after the intermediate has exited and the program has either exec'd or reported a failure.
    // Each record is 5 bytes, under PIPE_BUF, so records from the two writers never interleave.
    ReadReports(report[0], &error, &pid);
    close(report[0]);
    int status;
    (void)WaitFor(intermediate, &status);
    if (error != 0)
        return error;
    // Without a 'P' record and without an error, the program's ID never arrived.
    if (pid <= 0)
        return EIO;
    if (outPid)
        *outPid = pid;
    return 0;
}
