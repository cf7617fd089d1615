#pragma once

#include "TaskRunNow.h"

// Firing a task now, the way cron fires it at its minute: the run prepared as the application's
// Run Now prepares it, started here and waited for.

/// The words for status, a reason that ends a sentence ("cannot fire task 1, "x": ...").
const char* QorTaskRunStatusText(QorTaskRunStatus status);

/// Runs it and waits: 0 and the launcher's exit status, or an errno value when it could not be
/// started (the working folder is then left as it was).
int QorRunTask(const QorTaskRun& run, int* outExitStatus);
