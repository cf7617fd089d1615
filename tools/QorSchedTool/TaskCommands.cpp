// add, edit, export and apply: tasks made and changed from their entries, as the task
// editors make them.

#include "CrontabLock.h"
#include "CrontabTasks.h"
#include "QorSchedCommands.h"
#include "QorSchedContext.h"
#include "QorSchedText.h"
#include "TaskApply.h"
#include "TaskDescription.h"
#include "TaskDraft.h"
#include "TaskFile.h"
#include "ZQorScheduledTaskArray.h"

#include <cerrno>
#include <cstring>
#include <optional>

namespace {

/// The entries given on the command line; what is not given stays unset.
struct TaskOptions {
    // Stays unset without --name, so edit keeps the task's name and add keeps the draft's default,
    // which QorCheckTaskDraft refuses when it is empty.
    std::optional<std::string> name;
    // Filled from one schedule option such as --daily together with the number of words that
    // QorScheduleWordCount gives for it.
    std::optional<QorSchedule> schedule;
    std::optional<std::string> target;
    std::optional<std::string> product;
    // true from --enabled, which only edit accepts, and false from --disabled; unset keeps the
    // draft's current state.
    std::optional<bool> enabled;
};

// Reports a mistake in the command line on context.err, passing the reason through QorDisplayText
// so that control bytes are escaped.
int Usage(const QorSchedContext& context, const std::string& why) {
    fprintf(context.err, "qorsched: %s\n", QorDisplayText(why).c_str());
    return kQorSchedExitUsage;
}

// Same message form as Usage, but for a well-formed command that the task or block cannot take, so
// the exit status differs.
int Refused(const QorSchedContext& context, const std::string& why) {
    fprintf(context.err, "qorsched: %s\n", QorDisplayText(why).c_str());
    return kQorSchedExitRefused;
}

// Reads the options from args[first]; false with the reason.
bool ParseOptions(const std::vector<std::string>& args, size_t first, bool forEdit,
                  TaskOptions* outOptions, std::string* outWhy) {
    // Filled in a local copy and copied out only at the end, so *outOptions is left untouched when
    // parsing fails.
    TaskOptions options;
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the word after option as its value and moves i past it; an option given as the
        // last word fails with "needs a value".
        auto value = [&](std::string* out) {
            if (i + 1 >= args.size()) {
                *outWhy = QorSchedFormat(_("%s needs a value"), option.c_str());
                return false;
            }
            *out = args[++i];
            return true;
        };
        std::string text;
        if (option == "--name") {
            if (!value(&text))
                return false;
            options.name = text;
        } else if (option == "--target") {
            if (!value(&text))
                return false;
            options.target = text;
        } else if (option == "--product") {
            if (!value(&text))
                return false;
            options.product = text;
        } else if (option == "--disabled" || option == "--enabled") {
            // add refuses --enabled because a new task is enabled by default; only edit can switch
            // a disabled task back on.
            if (option == "--enabled" && !forEdit) {
                *outWhy = _("a new task is enabled unless --disabled is given");
                return false;
            }
            // Either flag sets enabled, so a second flag of either kind, including a repeat of the
            // same one, is refused.
            if (options.enabled) {
                *outWhy = _("give --enabled or --disabled once");
                return false;
            }
            options.enabled = option == "--enabled";
        } else if (option.rfind("--", 0) == 0 && QorScheduleWordCount(option.substr(2)) > 0) {
            const int count = QorScheduleWordCount(option.substr(2));
            if (options.schedule) {
                *outWhy = _("give one schedule only");
                return false;
            }
            // The values must be args[i+1] through args[i+count]; for example, with i = 1, count 2
            // and three arguments, 1 + 2 >= 3 fails, and the message is picked by the schedule
            // word.
            if (i + size_t(count) >= args.size()) {
                *outWhy = option == "--daily" ? _("--daily needs a time: --daily HH:MM")
                          : option == "--weekly"
                              ? _("--weekly needs a day and a time: --weekly DAY HH:MM")
                          : option == "--monthly"
                              ? _("--monthly needs a day and a time: --monthly D HH:MM")
                              : _("--yearly needs a date and a time: --yearly MM-DD HH:MM");
                return false;
            }
            // The words passed on are the schedule word without its dashes followed by its values,
            // for example {"daily", "10:30"}.
            std::vector<std::string> words = {option.substr(2)};
            words.insert(words.end(), args.begin() + long(i) + 1,
                         args.begin() + long(i) + 1 + count);
            // Skips the consumed values; the loop's ++i then moves past the last of them.
            i += size_t(count);
            QorSchedule schedule;
            if (!QorParseSchedule(words, &schedule, outWhy))
                return false;
            options.schedule = schedule;
        } else {
            *outWhy = QorSchedFormat(_("unknown option \"%s\""), option.c_str());
            return false;
        }
    }
    *outOptions = options;
    return true;
}

// The options that belong to one kind only.
bool CheckKindOptions(QorTaskKind kind, const TaskOptions& options, std::string* outWhy) {
    // Checks only the options that were given, so a kind without a target or product is never
    // refused for lacking one here.
    if (options.target && kind != QorTaskKind::kVirusScan) {
        *outWhy = _("--target is for scan tasks only");
        return false;
    }
    if (options.product && kind != QorTaskKind::kProductUpdate) {
        *outWhy = _("--product is for update tasks only");
        return false;
    }
    return true;
}

// Overwrites only the fields that were given. The rest keep what the draft already held: the
// defaults for add, or the task's own values for edit.
void Apply(const TaskOptions& options, QorTaskDraft* draft) {
    if (options.name)
        draft->name = *options.name;
    if (options.schedule)
        draft->schedule = *options.schedule;
    if (options.target)
        draft->target = *options.target;
    if (options.product)
        draft->product = *options.product;
    if (options.enabled)
        draft->enabled = *options.enabled;
}

// Reuses the listing text by passing the draft's fields in TaskTime order: month, day, hour,
// minute.
std::string ScheduleInWords(const QorSchedule& schedule) {
    return QorScheduleText(schedule.type,
                           {schedule.month, schedule.day, schedule.hour, schedule.minute});
}

// Saves the block; the exit status.
int Save(const QorSchedContext& context, ZQorScheduledTaskArray* block) {
    // A block that was read with unreadable entries is still saved, but a warning is printed
    // first.
    if (block->GetReadStatus() != 0)
        fprintf(context.err, _("qorsched: warning: %s\n"), _(kQorSchedUnreadableNote));
    // A nonzero status from closing the block is turned into the exit status by
    // QorSchedReportCrontabError.
    const int32_t err = CloseCrontabTasks(block);
    return err != 0 ? QorSchedReportCrontabError(context, err, true) : kQorSchedExitOK;
}

} // namespace

// Makes one task from KIND and the options that follow it. The draft is built and checked before
// the crontab is locked and opened, so a refused task never touches the block.
int QorSchedAdd(const QorSchedContext& context) {
    const std::vector<std::string>& args = context.args;
    // A first word beginning with -- is not looked up as a kind, so options placed before the kind
    // give the "needs a kind" message.
    if (args.empty() || args[0].rfind("--", 0) == 0)
        return Usage(context, _("add needs a kind: qorsched add KIND (scan, update, snapshot or "
                                "defrag); qorsched add --help says more"));
    const std::optional<QorTaskKind> kind = QorTaskKindByKeyword(args[0]);
    if (!kind)
        return Usage(context, QorSchedFormat(_("\"%s\" is not a kind of task; use scan, update, "
                                               "snapshot or defrag"),
                                             args[0].c_str()));
    TaskOptions options;
    std::string why;
    // Options that belong to another kind are refused here, since add knows the kind before any
    // record exists.
    if (!ParseOptions(args, 1, false, &options, &why) || !CheckKindOptions(*kind, options, &why))
        return Usage(context, why);
    // Only the schedule must be given on the command line; a missing name is caught by
    // QorCheckTaskDraft.
    if (!options.schedule)
        return Usage(context, _("add needs a schedule: --daily HH:MM, --weekly DAY HH:MM, "
                                "--monthly D HH:MM or --yearly MM-DD HH:MM"));
    QorTaskDraft draft;
    draft.kind = *kind;
    Apply(options, &draft);
    std::string execPath;
    if (!QorCheckTaskDraft(draft, &execPath, &why))
        return Refused(context, why);

    // Held for the rest of the function, covering the opening, the change and the save of the
    // block.
    QorCrontabLock lock;
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = QorSchedOpenBlock(context, &exitStatus);
    if (!block)
        return exitStatus;
    int32_t status = 0;
    ZQorScheduledTask* task = NewScheduledTask(&status);
    if (task)
        status = QorFillTask(task, draft, execPath);
    // A record that could not be filled is removed instead of added, so the block never holds a
    // partial task; status then keeps the fill error.
    if (task && status != 0)
        RemoveScheduledTask(task);
    else if (task)
        status = AddScheduledTask(block, task, 0);
    if (status != 0) {
        block->SetDirtyFlag(false); // nothing half made is saved
        (void)CloseCrontabTasks(block);
        fprintf(context.err, _("qorsched: the task could not be made (error %d)\n"), int(status));
        return kQorSchedExitRefused;
    }
    // The count after the add is printed as the new task's position; for example, a block that
    // held 3 tasks reports task 4.
    const uint32_t position = block->GetNumItems();
    exitStatus = Save(context, block);
    if (exitStatus == kQorSchedExitOK)
        fprintf(context.out,
                draft.enabled ? _("Added task %u, \"%s\": %s.\n")
                              : _("Added task %u, \"%s\": %s (disabled).\n"),
                position, QorDisplayText(draft.name).c_str(),
                ScheduleInWords(draft.schedule).c_str());
    return exitStatus;
}

// Changes the task at position N in place; the options that are not given keep the task's current
// values.
int QorSchedEdit(const QorSchedContext& context) {
    const std::vector<std::string>& args = context.args;
    if (args.empty())
        return Usage(context, _("edit needs a task position: qorsched edit N [options]"));
    TaskOptions options;
    std::string why;
    if (!ParseOptions(args, 1, true, &options, &why))
        return Usage(context, why);

    QorCrontabLock lock;
    uint32_t position = 0;
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block =
        QorSchedOpenBlockAt(context, args[0].c_str(), &position, &exitStatus);
    if (!block)
        return exitStatus;
    // The position is 1-based, and NthValue takes a 0-based index.
    ZQorScheduledTask* task = block->NthValue(position - 1);
    // The name is taken before any change, so the messages below name the task as it was.
    const std::string name = QorDisplayText(GetTaskNamePtr(task));
    QorTaskDraft draft;
    std::string execPath;
    bool ok = QorDraftFromTask(task, &draft, &why);
    // A task that the draft cannot represent is refused rather than edited.
    if (!ok)
        why = QorSchedFormat(_("task %u, \"%s\", cannot be edited here: %s"), position,
                             name.c_str(), why.c_str());
    // An option that belongs to another kind is a usage error; the block is closed as it was,
    // because nothing has been modified yet.
    if (ok && !CheckKindOptions(draft.kind, options, &why)) {
        (void)CloseCrontabTasks(block);
        return Usage(context, why);
    }
    if (ok) {
        Apply(options, &draft);
        ok = QorCheckTaskDraft(draft, &execPath, &why);
    }
    if (!ok) {
        (void)CloseCrontabTasks(block);
        return Refused(context, why);
    }
    // The crontab lines before the change; comparing them with the lines after it decides whether
    // anything is saved.
    const std::string before = QorTaskEntryText(task);
    const int32_t status = QorFillTask(task, draft, execPath);
    if (status != 0) {
        block->SetDirtyFlag(false); // the half-changed task is never saved
        (void)CloseCrontabTasks(block);
        fprintf(context.err, _("qorsched: the task could not be changed (error %d)\n"),
                int(status));
        return kQorSchedExitRefused;
    }
    // Options that repeat the values the task already has leave the lines equal, so the block is
    // closed without saving and the exit status is OK.
    if (QorTaskEntryText(task) == before) {
        block->SetDirtyFlag(false);
        (void)CloseCrontabTasks(block);
        fprintf(context.out, _("Task %u, \"%s\", is unchanged.\n"), position, name.c_str());
        return kQorSchedExitOK;
    }
    exitStatus = Save(context, block);
    if (exitStatus == kQorSchedExitOK)
        fprintf(context.out,
                draft.enabled ? _("Changed task %u, \"%s\": %s.\n")
                              : _("Changed task %u, \"%s\": %s (disabled).\n"),
                position, QorDisplayText(draft.name).c_str(),
                ScheduleInWords(draft.schedule).c_str());
    return exitStatus;
}

// Writes every task that converts to a draft as a task file on context.out. Tasks that do not
// convert are reported and left out, and the status becomes refused while the rest is still
// written.
int QorSchedExport(const QorSchedContext& context) {
    for (const std::string& option : context.args) {
        if (option != "--json")
            return Usage(context, QorSchedFormat(_("unknown option \"%s\""), option.c_str()));
    }
    // Unlike add, edit and apply, this takes no QorCrontabLock; the block is only read and then
    // closed.
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = QorSchedOpenBlock(context, &exitStatus);
    if (!block)
        return exitStatus;
    std::vector<QorTaskDraft> drafts;
    for (uint32_t i = 0; i < block->GetNumItems(); ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        QorTaskDraft draft;
        std::string why;
        if (QorDraftFromTask(task, &draft, &why)) {
            drafts.push_back(draft);
            continue;
        }
        // Positions in messages are 1-based, like edit's N.
        fprintf(context.err, _("qorsched: task %u, \"%s\", is left out: %s\n"), i + 1,
                QorDisplayText(GetTaskNamePtr(task)).c_str(), why.c_str());
        exitStatus = kQorSchedExitRefused;
    }
    // Entries the block could not read are absent from it, so the file is incomplete; the status
    // is refused even when every task that was read converted.
    if (block->GetReadStatus() != 0) {
        fprintf(context.err, "%s",
                _("qorsched: some entries of the task block could not be read and are left "
                  "out\n"));
        exitStatus = kQorSchedExitRefused;
    }
    (void)CloseCrontabTasks(block);
    // Written after the block is closed, and even when the status is refused.
    fputs(QorWriteTaskFile(drafts).c_str(), context.out);
    return exitStatus;
}

namespace {

// Upper limit on the size of a task file: 1 MiB.
constexpr size_t kMaxTaskFileBytes = 1 << 20;

// The whole file, or stdin for "-"; false with the reason.
bool ReadWholeFile(const std::string& path, std::string* outText, std::string* outWhy) {
    // With "-" the standard input is read, and it is never closed below.
    FILE* file = path == "-" ? stdin : fopen(path.c_str(), "re");
    if (!file) {
        *outWhy = strerror(errno);
        return false;
    }
    std::string text;
    char buffer[8192];
    size_t n;
    // The size is checked after each fread, so reading stops once more than the limit is held. A
    // file of exactly 1 MiB, 128 full buffers, is accepted; a longer one stops at 129 buffers and
    // is refused below.
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0 && text.size() <= kMaxTaskFileBytes)
        text.append(buffer, n);
    // ferror is checked before fclose, and a read error is reported without errno's text.
    const bool failed = ferror(file);
    if (file != stdin)
        fclose(file);
    if (failed) {
        *outWhy = _("it could not be read");
        return false;
    }
    if (text.size() > kMaxTaskFileBytes) {
        *outWhy = _("it is larger than 1 MiB");
        return false;
    }
    *outText = std::move(text);
    return true;
}

} // namespace

// Reads one task file and checks every task in it before taking the lock, so a bad file or task
// refuses the whole apply and leaves the crontab untouched.
int QorSchedApply(const QorSchedContext& context) {
    std::optional<std::string> path;
    bool prune = false, dryRun = false;
    for (const std::string& argument : context.args) {
        if (argument == "--prune")
            prune = true;
        else if (argument == "--dry-run")
            dryRun = true;
        else if (argument.size() > 1 && argument[0] == '-')
            return Usage(context, QorSchedFormat(_("unknown option \"%s\""), argument.c_str()));
        else if (path)
            return Usage(context, _("apply reads one task file: qorsched apply FILE"));
        else
            path = argument;
    }
    if (!path)
        return Usage(context,
                     _("apply needs a task file: qorsched apply FILE (- for the standard input)"));
    std::string text, why;
    std::vector<QorTaskDraft> drafts;
    if (!ReadWholeFile(*path, &text, &why) || !QorReadTaskFile(text, &drafts, &why))
        return Refused(context,
                       QorSchedFormat(_("cannot apply %s: %s"), path->c_str(), why.c_str()));
    // execPaths[i] belongs to drafts[i], and QorApplyTasks takes them side by side.
    std::vector<std::string> execPaths(drafts.size());
    for (size_t i = 0; i < drafts.size(); ++i) {
        // The first failing task refuses the whole file; tasks are numbered from 1 in the message.
        if (!QorCheckTaskDraft(drafts[i], &execPaths[i], &why))
            return Refused(context,
                           QorSchedFormat(_("cannot apply %s: task %zu, \"%s\": %s"), path->c_str(),
                                          i + 1, drafts[i].name.c_str(), why.c_str()));
    }

    QorCrontabLock lock;
    int exitStatus = kQorSchedExitOK;
    ZQorScheduledTaskArray* block = QorSchedOpenBlock(context, &exitStatus);
    if (!block)
        return exitStatus;
    QorApplyPlan plan;
    const int32_t status = QorApplyTasks(block, drafts, execPaths, prune, dryRun, &plan);
    // Only a real apply with at least one step saves. After a failure, clearing the dirty flag
    // also discards any steps already done on the block.
    if (status != 0 || dryRun || plan.steps.empty()) {
        block->SetDirtyFlag(false); // nothing, or nothing half done, is saved
        (void)CloseCrontabTasks(block);
    } else {
        exitStatus = Save(context, block);
    }
    // The failure is reported after the block has been closed, and no steps are printed.
    if (status != 0) {
        fprintf(context.err,
                _("qorsched: a task could not be made (error %d); nothing was changed\n"),
                int(status));
        return kQorSchedExitRefused;
    }
    // A failed save returns its status without listing the steps.
    if (exitStatus != kQorSchedExitOK)
        return exitStatus;
    for (const QorApplyStep& step : plan.steps) {
        const std::string name = QorDisplayText(step.name);
        std::string changed;
        // Joins the changed parts with ", "; for example, {"schedule", "enabled"} prints
        // "schedule, enabled".
        for (const std::string& what : step.changed)
            changed += (changed.empty() ? "" : ", ") + what;
        switch (step.action) {
        case QorApplyStep::kAdd:
            fprintf(context.out, dryRun ? _("Would add \"%s\".\n") : _("Added \"%s\".\n"),
                    name.c_str());
            break;
        case QorApplyStep::kChange:
            fprintf(context.out,
                    dryRun ? _("Would change \"%s\": %s.\n") : _("Changed \"%s\": %s.\n"),
                    name.c_str(), changed.c_str());
            break;
        case QorApplyStep::kRemove:
            fprintf(context.out, dryRun ? _("Would remove \"%s\".\n") : _("Removed \"%s\".\n"),
                    name.c_str());
            break;
        }
    }
    // No steps means the block already matches the file, and this is reported with or without
    // --dry-run.
    if (plan.steps.empty())
        fprintf(context.out, "%s", _("No change.\n"));
    // Kept tasks are counted but not named; the list is filled only when --prune is not given.
    if (!plan.kept.empty())
        fprintf(context.out,
                QorSchedPlural("%zu task not in the file is left as it is (--prune deletes it).\n",
                               "%zu tasks not in the file are left as they are (--prune deletes "
                               "them).\n",
                               plan.kept.size()),
                plan.kept.size());
    return kQorSchedExitOK;
}
