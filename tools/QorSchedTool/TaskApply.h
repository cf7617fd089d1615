#pragma once

#include "TaskDraft.h"

#include <string>
#include <vector>

class ZQorScheduledTaskArray;
class ZQorScheduledTask;

/// One step that makes a block equal to a task file.
struct QorApplyStep {
    enum Action { kAdd, kChange, kRemove } action;
    std::string name;
    std::vector<std::string> changed; ///< kChange: what differs ("schedule", "enabled", ...)
};

/// What apply found and would do.
struct QorApplyPlan {
    std::vector<QorApplyStep> steps;
    /// Tasks of the block that the file does not hold and that stay (no prune).
    std::vector<std::string> kept;
};

/// The two lines a task writes into the crontab; empty when it cannot be written.
std::string QorTaskEntryText(ZQorScheduledTask* task);

/// Makes the block hold exactly the file's tasks (and, without prune, the block's other tasks
/// too), and says how. drafts are checked (QorCheckTaskDraft) and execPaths are their
/// executables. With dryRun the block is left as it is. A task of the block matches the
/// file's task of the same name (the first such task in the block when there are several;
/// the others count as not in the file). A matched task is changed only when the two lines it
/// writes would differ; it keeps its ID and its second event type, which the file does not
/// hold. Returns 0 or the status of the record that could not be filled; the plan then says
/// what was done before.
int32_t QorApplyTasks(ZQorScheduledTaskArray* block, const std::vector<QorTaskDraft>& drafts,
                      const std::vector<std::string>& execPaths, bool prune, bool dryRun,
                      QorApplyPlan* outPlan);
