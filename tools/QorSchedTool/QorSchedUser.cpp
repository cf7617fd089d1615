/*
 * Runs a qorsched command on another account's crontab. It checks that the caller is the
 * super-user and that the named account exists, then runs the command in-process for root. For
 * anyone else, it forks a child that becomes the account's task owner, runs the command and exits
 * with its status, which the parent collects.
 */
#include "QorSchedUser.h"

#include "Accounts.h"
#include "QorSchedCommands.h"
#include "QorSchedText.h"
#include "TaskDescription.h"
#include "TaskOwner.h"
#include "UserIDs.h"

#include <cerrno>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

int QorSchedAsUser(const std::string& userName, FILE* err, const std::function<int()>& command) {
    if (QorCurrentUserIDs().EffectiveUserID() != 0) {
        fprintf(err, "%s", _("qorsched: only the super-user may use -u\n"));
        return kQorSchedExitUsage;
    }
    QorAccount account;
    if (!QorLookUpAccountNamed(userName.c_str(), &account)) {
        fprintf(err, _("qorsched: there is no user \"%s\"\n"), QorDisplayText(userName).c_str());
        return kQorSchedExitUsage;
    }
    // Root's own crontab needs no change of identity, so no child is made.
    if (account.uid == 0)
        return command();
    QorTaskOwner owner;
    if (!QorLookUpTaskOwner(account.uid, &owner)) {
        fprintf(err, _("qorsched: the user \"%s\" has no home folder\n"),
                QorDisplayText(userName).c_str());
        return kQorSchedExitCrontab;
    }
    // Flushing before fork keeps buffered output from being written by both processes.
    fflush(nullptr); // nothing buffered is written twice
    const pid_t child = fork();
    if (child < 0) {
        fprintf(err, _("qorsched: cannot start a process for %s: %s\n"),
                QorDisplayText(userName).c_str(), strerror(errno));
        return kQorSchedExitCrontab;
    }
    if (child == 0) {
        std::string why;
        if (QorBecomeTaskOwner(owner, &why) != 0) {
            fprintf(err, _("qorsched: cannot become %s: %s\n"), QorDisplayText(userName).c_str(),
                    why.c_str());
            fflush(nullptr);
            // _exit ends the child without running exit handlers on state copied from the parent.
            _exit(kQorSchedExitCrontab);
        }
        const int status = command();
        fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR)
            return kQorSchedExitCrontab;
    }
    // A child ended by a signal counts as a crontab failure, exit 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : kQorSchedExitCrontab;
}
