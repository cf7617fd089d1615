#pragma once

#include "LaunchJournal.h"

#include <string>
#include <vector>

class ZQorScheduledTask;

// Running a task now, the way cron runs it at its minute: its launcher command with the task's
// arguments, as the current user in the home folder with the environment cron gives a job. No
// shell is involved: the argument vector is the one the missed-task daemon executes. qorsched's
// fire and the application's Run Now both prepare their run here and only differ in how they
// start it and in their words for a failure.

/// What running a task needs: the launcher's argument vector (element 0 is the path run), the
/// environment and the working folder.
struct QorTaskRun {
    std::vector<std::string> argv;
    std::vector<std::string> environment;
    std::string workingFolder;
};

/// Why a run could not be prepared.
enum class QorTaskRunStatus {
    kReady,
    kNoLaunchDescriptor, ///< the task is null or has no descriptor
    kNoAccount,          ///< the effective user has no account with a home folder
    kNoLauncherArguments ///< the launcher's argument vector came out empty
};

/// Builds the run of task for the effective user; starter is named in the run's environment so
/// that the launch journal tells who started it. outRun is set only when kReady is returned.
QorTaskRunStatus QorPrepareTaskRun(ZQorScheduledTask* task, QorLaunchStarter starter,
                                   QorTaskRun* outRun);
