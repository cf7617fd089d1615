#include "TaskRunNow.h"

#include "TaskOwner.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskExec.h"

#include <unistd.h>

QorTaskRunStatus QorPrepareTaskRun(ZQorScheduledTask* task, QorLaunchStarter starter,
                                   QorTaskRun* outRun) {
    if (!task || !task->GetTaskDescriptor())
        return QorTaskRunStatus::kNoLaunchDescriptor;
    QorTaskOwner owner;
    if (!QorLookUpTaskOwner(geteuid(), &owner))
        return QorTaskRunStatus::kNoAccount;
    ZQorScheduledTaskExec* exec = QorNewTaskExec(task, getpid());
    const int count = exec->CreateExecArgs();
    QorTaskRun run;
    // The last entry is the vector's terminating null.
    for (int i = 0; i + 1 < count; ++i)
        run.argv.emplace_back(exec->mExecArgs[i]);
    exec->Release();
    if (run.argv.empty())
        return QorTaskRunStatus::kNoLauncherArguments;
    run.environment = QorTaskEnvironment(owner);
    // The launcher notes in the journal who started it, which tells this launch from cron's.
    run.environment.push_back(std::string(kQorLaunchStarterVariable) + "=" +
                              QorLaunchStarterName(starter));
    run.workingFolder = owner.home;
    *outRun = std::move(run);
    return QorTaskRunStatus::kReady;
}
