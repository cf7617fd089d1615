#include "TaskFire.h"

#include "QorSchedText.h"
#include "Spawn.h"

#include <cerrno>
#include <unistd.h>

const char* QorTaskRunStatusText(QorTaskRunStatus status) {
    switch (status) {
    case QorTaskRunStatus::kReady:
        break;
    case QorTaskRunStatus::kNoLaunchDescriptor:
        return _("the task has no launch descriptor");
    case QorTaskRunStatus::kNoAccount:
        return _("your user ID has no account with a home folder");
    case QorTaskRunStatus::kNoLauncherArguments:
        return _("the launcher's arguments could not be built");
    }
    return "";
}

int QorRunTask(const QorTaskRun& run, int* outExitStatus) {
    // cron starts a job in its owner's home folder, and a product started by the launcher keeps
    // it. The launcher inherits this process's folder; the old one comes back afterwards.
    char previous[4096];
    const bool knowPrevious = getcwd(previous, sizeof previous) != nullptr;
    if (chdir(run.workingFolder.c_str()) != 0 && chdir("/") != 0)
        return errno;
    QorSpawnOptions options;
    options.environment = &run.environment;
    const int error = QorSpawnAndWait(run.argv, options, outExitStatus);
    if (knowPrevious)
        (void)!chdir(previous);
    return error;
}
