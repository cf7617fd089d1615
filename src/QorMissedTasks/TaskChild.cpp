#include "TaskChild.h"

#include "AccountSession.h"
#include "ChildProcess.h"
#include "LaunchJournal.h"
#include "SystemLog.h"
#include "TaskOwner.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskExec.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings)
        pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

[[noreturn]] void Fail(const char* identity, int32_t childNumber, const std::string& why) {
    QorOpenLog(identity, LOG_PID, LOG_USER);
    QorSyslog(LOG_INFO, "Failed to launch child %d", int(childNumber));
    if (!why.empty())
        QorSyslog(LOG_INFO, "%s", why.c_str());
    QorCloseLog();
    _exit(1);
}

// The task itself, in a process of its own: the owner completely, in its home, with cron's
// environment and the session's.
[[noreturn]] void RunAsOwner(ZQorScheduledTaskExec* exec, const QorTaskOwner& owner,
                             const std::vector<std::string>& sessionEnvironment,
                             const char* identity, int32_t childNumber) {
    std::string why;
    if (QorBecomeTaskOwner(owner, &why) != 0)
        Fail(identity, childNumber, why);
    // As the owner: a home folder the super-user may not enter (on a network share) opens to
    // its owner. Without one the task runs in "/", never in the crontab folder.
    if (chdir(owner.home.c_str()) != 0)
        (void)!chdir("/");
    std::vector<std::string> environment = QorTaskEnvironment(owner);
    // What the session adds (pam_env) never replaces what cron sets itself.
    for (const std::string& entry : sessionEnvironment) {
        std::string name = entry.substr(0, entry.find('=') + 1);
        bool taken = false;
        for (const std::string& have : environment)
            taken = taken || have.compare(0, name.size(), name) == 0;
        if (!taken && name.size() > 1)
            environment.push_back(entry);
    }
    // The launcher notes in the journal who started it.
    environment.push_back(std::string(kQorLaunchStarterVariable) + "=" +
                          QorLaunchStarterName(QorLaunchStarter::kMissedTaskDaemon));
    std::vector<char*> envp = Pointers(environment);
    QorCloseOnExecFrom3();
    execve(exec->mExecArgs[0], exec->mExecArgs, envp.data());
    Fail(identity, childNumber,
         std::string("cannot run ") + exec->mExecArgs[0] + ": " + strerror(errno));
}

} // namespace

void QorRunTaskChild(ZQorScheduledTask* task, int32_t childNumber, const char* ownerName) {
    QorDefaultSignals(); // the daemon's handlers and blocked signals are not the task's
    ZQorScheduledTaskExec* exec = QorNewTaskExec(task, int(getpid()));
    char identity[64];
    snprintf(identity, sizeof identity, "TavrinMissedTask - Child #%d", int(childNumber));
    QorOpenLog(identity, LOG_PID, LOG_USER);
    if (exec->CreateExecArgs() == 0)
        Fail(identity, childNumber, "");

    const uid_t ownerUid = geteuid();
    QorSyslog(LOG_INFO, "About to launch child %d", int(childNumber));
    QorCloseLog();

    QorTaskOwner owner;
    if (!QorLookUpTaskOwnerNamed(ownerName, ownerUid, &owner))
        Fail(identity, childNumber,
             std::string("no account ") + (ownerName ? ownerName : "") + " of user ID " +
                 std::to_string(ownerUid) + " with a home folder");
    // The account and session steps of cron's own jobs, as root, before the switch: an
    // account cron refuses runs nothing here either.
    std::string why;
    if (geteuid() != 0 && seteuid(0) != 0)
        Fail(identity, childNumber, "cannot take the super-user back to open the session");
    QorAccountSession session;
    if (session.Open(kQorCronPamService, owner.name.c_str(), &why) != 0)
        Fail(identity, childNumber, why);
    pid_t job = fork();
    if (job < 0) {
        session.Close();
        Fail(identity, childNumber, std::string("cannot start the task: ") + strerror(errno));
    }
    if (job == 0)
        RunAsOwner(exec, owner, session.Environment(), identity, childNumber);
    // This process keeps the session until the task ends, then closes it, as cron does.
    int status = 0;
    while (waitpid(job, &status, 0) < 0 && errno == EINTR) {
    }
    session.Close();
    _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 1);
}
