/*
 * Converts between QorTaskDraft, the editable form of a task, and task records. QorCheckTaskDraft
 * checks a draft's name, scan target, product and installed executable, and yields the executable
 * path. QorFillTask then writes that path into the record, together with the kind's descriptor,
 * event data and schedule. QorDraftFromTask reads a record back into a draft and refuses records
 * the draft cannot express. A draft must pass QorCheckTaskDraft before QorFillTask, because the
 * fill step does not check it again.
 */
#include "TaskDraft.h"

#include "CrontabTasks.h"
#include "QorScanTarget.h"
#include "QorSchedText.h"
#include "QorUpdateProducts.h"

#include <cstring>

// Returns the untranslated name marked with N_, and callers translate it with _; a value outside
// the four kinds gives an empty string.
const char* QorKindUIName(QorTaskKind kind) {
    switch (kind) {
    case QorTaskKind::kVirusScan:
        return N_("Ombrix Scan");
    case QorTaskKind::kProductUpdate:
        return N_("Product Update");
    case QorTaskKind::kSnapshot:
        return N_("Custorix Snapshot");
    case QorTaskKind::kDefragmentation:
        return N_("Defragment Files");
    }
    return "";
}

namespace {

// Builds the event data from the kind: the scan target, the chosen product's argument, or the
// default run data. An unknown product keyword gives empty data, which QorCheckTaskDraft refuses
// before any fill.
std::string EventData(const QorTaskDraft& draft) {
    switch (draft.kind) {
    case QorTaskKind::kVirusScan:
        return QorScanEventData(draft.target);
    case QorTaskKind::kProductUpdate: {
        const QorUpdateProduct* product = QorUpdateProductByKeyword(draft.product);
        return product ? QorUpdateEventData(product->argument) : std::string();
    }
    case QorTaskKind::kSnapshot:
    case QorTaskKind::kDefragmentation:
        return QorDefaultRunEventData();
    }
    return std::string();
}

// The two product titles the update editor localizes; the product names stay as they are.
constexpr const char* kLocalizedTitles[] = {N_("All Products"), N_("Virus Definitions")};

// Compares the product's title by text with the two marked titles and translates only a match;
// every other title is returned untranslated.
const char* ProductTitle(const QorUpdateProduct& product) {
    for (const char* title : kLocalizedTitles) {
        if (strcmp(title, product.title) == 0)
            return _(title);
    }
    return product.title;
}

// Joins the keywords of kQorUpdateProducts in table order with ", " for the error message that
// lists the valid products.
std::string ProductKeywords() {
    std::string keywords;
    for (const QorUpdateProduct& product : kQorUpdateProducts)
        keywords += (keywords.empty() ? "" : ", ") + std::string(product.keyword);
    return keywords;
}

} // namespace

// The checks run in a fixed order: name, scan target, product keyword, the kind's installed
// executable, then the installed product. The first failure sets outWhy and returns false.
// outExecPath is written only when every check passes.
bool QorCheckTaskDraft(const QorTaskDraft& draft, std::string* outExecPath, std::string* outWhy) {
    switch (QorCheckTaskName(draft.name)) {
    case QorNameProblem::kEmpty:
        *outWhy = _("no name entered for the task; you must enter a task name (--name NAME) to "
                    "save the task");
        return false;
    case QorNameProblem::kTooLong:
        *outWhy = QorSchedFormat(_("the task name is too long; a task keeps at most %d bytes of "
                                   "its name"),
                                 QorMaxTaskNameBytes());
        return false;
    case QorNameProblem::kNone:
        break;
    }
    if (draft.kind == QorTaskKind::kVirusScan) {
        switch (QorCheckScanTarget(draft.target)) {
        case QorScanTargetProblem::kNoTarget:
            *outWhy =
                _("no scan selection made; you must select something to scan (--target PATH)");
            return false;
        case QorScanTargetProblem::kTooLong:
            *outWhy = QorSchedFormat(_("the scan target's path is too long; choose a disk, folder "
                                       "or file with a path of at most %d bytes"),
                                     kQorMaxScanPathBytes);
            return false;
        case QorScanTargetProblem::kUnsafe:
            *outWhy = _("the scan target cannot be scheduled: its path contains a character that "
                        "cannot be stored safely in the crontab (a double quote, a dollar sign, a "
                        "backquote, a backslash, a percent sign or a control character)");
            return false;
        case QorScanTargetProblem::kNone:
            break;
        }
        // The editors only ever store a full path; a relative one would depend on where
        // cron starts the scanner.
        if (draft.target[0] != '/') {
            *outWhy =
                QorSchedFormat(_("the scan target \"%s\" is not a full path; start it with /"),
                               draft.target.c_str());
            return false;
        }
    }
    // Stays null for kinds other than update, so the installed-product check below applies only to
    // update tasks.
    const QorUpdateProduct* product = nullptr;
    if (draft.kind == QorTaskKind::kProductUpdate) {
        product = QorUpdateProductByKeyword(draft.product);
        if (!product) {
            *outWhy = QorSchedFormat(_("\"%s\" is not a product to update; use one of %s"),
                                     draft.product.c_str(), ProductKeywords().c_str());
            return false;
        }
    }
    // The kind's executable is checked before the product, so an update task whose product is
    // known is still refused when the update program itself is missing.
    std::optional<std::string> execPath = QorInstalledKindPath(draft.kind);
    if (!execPath) {
        *outWhy = QorSchedFormat(_("%s tasks cannot be scheduled: their product is not installed"),
                                 _(QorKindUIName(draft.kind)));
        return false;
    }
    if (product && !QorUpdateProductInstalled(*product)) {
        *outWhy = QorSchedFormat(_("%s is not installed, so its updates cannot be scheduled"),
                                 ProductTitle(*product));
        return false;
    }
    *outExecPath = *execPath;
    return true;
}

// The enabled state and event types are set without a status. From the name on, the first nonzero
// status stops the remaining setters and is returned, which leaves the record partly written. The
// schedule is written only when all the steps before it have succeeded.
int32_t QorFillTask(ZQorScheduledTask* task, const QorTaskDraft& draft,
                    const std::string& execPath) {
    const QorKindDescriptor descriptor = QorKindDescriptorFor(draft.kind, execPath);
    const std::string eventData = EventData(draft);
    SetTaskEnabled(task, draft.enabled ? 1 : 0);
    SetTaskEventType(task, descriptor.eventType1);
    // An eventType2 of -1 means the kind has none, so the record keeps whatever second event type
    // it already held.
    if (descriptor.eventType2 != -1)
        SetTaskEventType2(task, descriptor.eventType2);
    // The length is narrowed to int16_t; QorCheckTaskName has already limited it to
    // QorMaxTaskNameBytes in QorCheckTaskDraft.
    int32_t status = SetTaskName(task, draft.name.c_str(), int16_t(draft.name.size()), 1);
    if (status == 0)
        status = SetEvent(task, descriptor.aeEventID, descriptor.aeClass, eventData.c_str());
    if (status == 0)
        status = SetEventLauncher(task, descriptor.creator, execPath.c_str());
    // A kind without a launcher option clears what the record had, so that a task whose kind
    // changes carries no option of its old kind.
    if (status == 0)
        status = SetSchedArgs(task, descriptor.schedArgs ? descriptor.schedArgs : "");
    if (status != 0)
        return status;
    // A local copy, because SetTaskScheduleTime takes pointers to the four fields rather than
    // constant values.
    QorSchedule schedule = draft.schedule;
    SetTaskScheduleType(task, schedule.type);
    SetTaskScheduleTime(task, &schedule.month, &schedule.day, &schedule.hour, &schedule.minute);
    return 0;
}

// outDraft is written only on success. outWhy explains any record the draft form cannot hold: an
// unknown kind, a schedule with no daily, weekly, monthly or yearly form, or event data without a
// target or product.
bool QorDraftFromTask(ZQorScheduledTask* task, QorTaskDraft* outDraft, std::string* outWhy) {
    QorTaskDraft draft;
    const std::optional<QorTaskKind> kind = QorTaskKindOfEventType(GetTaskEventType(task));
    if (!kind) {
        *outWhy =
            QorSchedFormat(_("its kind (%d) is none of the four"), int(GetTaskEventType(task)));
        return false;
    }
    draft.kind = *kind;
    // A record without a name yields an empty name, which QorCheckTaskDraft later refuses as
    // kEmpty.
    draft.name = GetTaskNamePtr(task) ? GetTaskNamePtr(task) : "";
    draft.enabled = GetTaskEnabled(task) != 0;
    draft.schedule.type = int16_t(GetTaskScheduleType(task));
    GetTaskScheduleTime(task, &draft.schedule.month, &draft.schedule.day, &draft.schedule.hour,
                        &draft.schedule.minute);
    // Fields that a schedule type does not use are reset to -1, so leftovers stored in them are
    // ignored: daily keeps only the hour and minute, while weekly and monthly also keep the day.
    if (draft.schedule.type == ZQorScheduledTask::kDaily ||
        draft.schedule.type == ZQorScheduledTask::kWeekly ||
        draft.schedule.type == ZQorScheduledTask::kMonthly)
        draft.schedule.month = -1;
    if (draft.schedule.type == ZQorScheduledTask::kDaily)
        draft.schedule.day = -1;
    // An empty word list means the schedule cannot be given back as command-line words, so the
    // task cannot be edited or exported.
    if (QorScheduleWords(draft.schedule).empty()) {
        *outWhy = _("its schedule cannot be written as daily, weekly, monthly or yearly");
        return false;
    }
    // One byte more than the descriptor size leaves room for a terminator; GetEvent's status and
    // the length it returns are not used.
    char eventData[ZQorScheduledTask::kDescriptorBufferSize + 1] = "";
    int16_t length = 0;
    (void)GetEvent(task, nullptr, nullptr, sizeof eventData, eventData, &length);
    if (draft.kind == QorTaskKind::kVirusScan) {
        // An empty path from the event data is refused here, so every draft read back from a scan
        // task has a target.
        draft.target = QorScanPathFromEventData(eventData);
        if (draft.target.empty()) {
            *outWhy = _("its event data names no scan target");
            return false;
        }
    } else if (draft.kind == QorTaskKind::kProductUpdate) {
        const QorUpdateProduct* product = QorUpdateProductByEventData(eventData);
        if (!product) {
            *outWhy = _("its event data names no product to update");
            return false;
        }
        // The keyword, not the title, is stored, so the draft can be checked again with
        // QorUpdateProductByKeyword.
        draft.product = product->keyword;
    }
    *outDraft = draft;
    return true;
}
