/*
 * Makes a crontab task block match a list of drafts. Tasks are compared through their written
 * crontab text. For each draft matched by name, a standalone task is built with the matched task's
 * ID and event type, and the existing task is refilled only when the two texts differ. Every add,
 * change and removal goes into the plan, under a dry run too, where nothing is changed.
 */
#include "TaskApply.h"

#include "CrontabTasks.h"
#include "QorScheduleThrows.h"
#include "ZQorScheduledTaskArray.h"

#include <cstdio>
#include <cstdlib>

// Writes the task with SaveToStream into a memory stream; a task that cannot be written, or a
// stream that cannot open, gives the empty string.
std::string QorTaskEntryText(ZQorScheduledTask* task) {
    char* buffer = nullptr;
    size_t size = 0;
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        return std::string();
    bool written = true;
    try {
        task->SaveToStream(stream);
    } catch (const QorSchedErrBadFile&) {
        written = false;
    }
    fclose(stream);
    // buffer and size hold the final text only after fclose; the buffer is freed once copied.
    std::string text = written && buffer ? std::string(buffer, size) : std::string();
    free(buffer);
    return text;
}

namespace {

// The task the draft describes, standing alone: the desired state of a matched task.
ZQorScheduledTask* BuiltTask(const QorTaskDraft& draft, const std::string& execPath,
                             ZQorScheduledTask* like, int32_t* outStatus) {
    ZQorScheduledTask* task = NewScheduledTask(outStatus);
    if (!task)
        return nullptr;
    // Copying ID and event type from the matched task keeps them out of the comparison, so only
    // entries the draft sets can make the texts differ.
    if (like) {
        task->SetTaskID(like->GetTaskID());
        SetTaskEventType2(task, int16_t(GetTaskEventType2(like)));
    }
    *outStatus = QorFillTask(task, draft, execPath);
    if (*outStatus != 0) {
        RemoveScheduledTask(task);
        return nullptr;
    }
    return task;
}

// In words, what differs between the task and the draft's.
std::vector<std::string> Differences(ZQorScheduledTask* task, const QorTaskDraft& wanted) {
    QorTaskDraft now;
    std::string why;
    if (!QorDraftFromTask(task, &now, &why))
        return {"entry"};
    std::vector<std::string> changed;
    if (now.kind != wanted.kind)
        changed.push_back("kind");
    if (now.schedule != wanted.schedule)
        changed.push_back("schedule");
    if (now.enabled != wanted.enabled)
        changed.push_back("enabled");
    if (wanted.kind == QorTaskKind::kVirusScan && now.target != wanted.target)
        changed.push_back("target");
    if (wanted.kind == QorTaskKind::kProductUpdate && now.product != wanted.product)
        changed.push_back("product");
    // For example, a task whose name, kind, schedule, state, target and product all equal the
    // draft's, but whose written text differs, is reported as "entry".
    if (changed.empty())
        changed.push_back("entry"); // the rest of its cron line (its program or options)
    return changed;
}

} // namespace

int32_t QorApplyTasks(ZQorScheduledTaskArray* block, const std::vector<QorTaskDraft>& drafts,
                      const std::vector<std::string>& execPaths, bool prune, bool dryRun,
                      QorApplyPlan* outPlan) {
    QorApplyPlan plan;
    // The block's tasks in their order, each matched at most once.
    std::vector<ZQorScheduledTask*> tasks;
    QorTaskIterator* iterator = NewTaskIterator(block);
    while (ZQorScheduledTask* task = iterator ? NextTaskFromIterator(iterator) : nullptr)
        tasks.push_back(task);
    DisposeTaskIterator(iterator);
    std::vector<bool> matched(tasks.size(), false);

    int32_t status = 0;
    for (size_t i = 0; i < drafts.size() && status == 0; ++i) {
        const QorTaskDraft& draft = drafts[i];
        size_t at = 0;
        // A draft matches the first unmatched task with its name in block order. Two drafts named
        // "Nightly" therefore pair with the first and second such tasks, and a third draft of that
        // name becomes an add.
        while (at < tasks.size() && (matched[at] || draft.name != GetTaskNamePtr(tasks[at])))
            ++at;
        if (at == tasks.size()) {
            plan.steps.push_back({QorApplyStep::kAdd, draft.name, {}});
            if (dryRun)
                continue;
            // execPaths runs parallel to drafts: draft i uses execPaths[i].
            ZQorScheduledTask* task = BuiltTask(draft, execPaths[i], nullptr, &status);
            if (task)
                status = AddScheduledTask(block, task, 0);
            continue;
        }
        matched[at] = true;
        ZQorScheduledTask* task = tasks[at];
        ZQorScheduledTask* wanted = BuiltTask(draft, execPaths[i], task, &status);
        // Building failed: status holds the error, and the loop stops with the plan listing only
        // the earlier steps.
        if (!wanted)
            break;
        const bool same = QorTaskEntryText(wanted) == QorTaskEntryText(task);
        // The comparison copy is discarded whether or not it matched.
        RemoveScheduledTask(wanted);
        if (same)
            continue;
        plan.steps.push_back({QorApplyStep::kChange, draft.name, Differences(task, draft)});
        if (!dryRun)
            status = QorFillTask(task, draft, execPaths[i]);
    }
    // Unmatched tasks are removed only with prune; otherwise their names go to plan.kept. After a
    // failure this pass is skipped.
    for (size_t at = 0; at < tasks.size() && status == 0; ++at) {
        if (matched[at])
            continue;
        const std::string name = GetTaskNamePtr(tasks[at]);
        if (!prune) {
            plan.kept.push_back(name);
            continue;
        }
        plan.steps.push_back({QorApplyStep::kRemove, name, {}});
        if (!dryRun)
            RemoveScheduledTask(tasks[at]);
    }
    *outPlan = std::move(plan);
    // The plan is stored in outPlan even when status reports a failure.
    return status;
}
