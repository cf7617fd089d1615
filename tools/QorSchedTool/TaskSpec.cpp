/*
 * Turns a task description (QorTaskSpec) into a scheduled task record and reads one back.
 * QorCheckTaskSpec validates the name, the scan target or update product, and whether the kind's
 * program is installed. On success it yields the executable path that QorFillTask needs to write
 * the record's event, launcher and schedule. QorSpecFromTask reads a record back into a spec and
 * rejects a record whose kind, schedule or event data it cannot express. Kind titles come from
 * QorKindUIName untranslated and are translated where they are shown.
 */
#include "TaskSpec.h"

#include "CrontabTasks.h"
#include "QorScanTarget.h"
#include "QorSchedText.h"
#include "QorUpdateProducts.h"

#include <cstring>

// N_ only marks the titles for translation, so callers translate with _() as QorCheckTaskSpec
// does; a value outside the switch gives "".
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

// Builds the event string each kind stores; an unknown product keyword gives an empty string here,
// a case QorCheckTaskSpec rejects first.
std::string EventData(const QorTaskSpec& spec) {
    switch (spec.kind) {
    case QorTaskKind::kVirusScan:
        return QorScanEventData(spec.target);
    case QorTaskKind::kProductUpdate: {
        const QorUpdateProduct* product = QorUpdateProductByKeyword(spec.product);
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

// Compares with strcmp against the untranslated titles, so only a product.title holding exactly
// one of those texts is translated.
const char* ProductTitle(const QorUpdateProduct& product) {
    for (const char* title : kLocalizedTitles) {
        if (strcmp(title, product.title) == 0)
            return _(title);
    }
    return product.title;
}

// Joins every product keyword with ", " for the error message, e.g. three keywords give "k1, k2,
// k3".
std::string ProductKeywords() {
    std::string keywords;
    for (const QorUpdateProduct& product : kQorUpdateProducts)
        keywords += (keywords.empty() ? "" : ", ") + std::string(product.keyword);
    return keywords;
}

} // namespace

bool QorCheckTaskSpec(const QorTaskSpec& spec, std::string* outExecPath, std::string* outWhy) {
    // The name is checked first, so a spec with both a bad name and a bad target reports only the
    // name.
    switch (QorCheckTaskName(spec.name)) {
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
    if (spec.kind == QorTaskKind::kVirusScan) {
        switch (QorCheckScanTarget(spec.target)) {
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
        if (spec.target[0] != '/') {
            *outWhy =
                QorSchedFormat(_("the scan target \"%s\" is not a full path; start it with /"),
                               spec.target.c_str());
            return false;
        }
    }
    const QorUpdateProduct* product = nullptr;
    if (spec.kind == QorTaskKind::kProductUpdate) {
        product = QorUpdateProductByKeyword(spec.product);
        if (!product) {
            *outWhy = QorSchedFormat(_("\"%s\" is not a product to update; use one of %s"),
                                     spec.product.c_str(), ProductKeywords().c_str());
            return false;
        }
    }
    // Installation is checked only after the spec's own fields, so input mistakes are reported
    // before a missing product.
    std::optional<std::string> execPath = QorInstalledKindPath(spec.kind);
    if (!execPath) {
        *outWhy = QorSchedFormat(_("%s tasks cannot be scheduled: their product is not installed"),
                                 _(QorKindUIName(spec.kind)));
        return false;
    }
    if (product && !QorUpdateProductInstalled(*product)) {
        *outWhy = QorSchedFormat(_("%s is not installed, so its updates cannot be scheduled"),
                                 ProductTitle(*product));
        return false;
    }
    *outExecPath = *execPath;
    // outExecPath is written only on success.
    return true;
}

int32_t QorFillTask(ZQorScheduledTask* task, const QorTaskSpec& spec, const std::string& execPath) {
    // The descriptor gives the event types, event ids, creator and launcher arguments for this
    // kind and executable path.
    const QorKindDescriptor descriptor = QorKindDescriptorFor(spec.kind, execPath);
    const std::string eventData = EventData(spec);
    SetTaskEnabled(task, spec.enabled ? 1 : 0);
    SetTaskEventType(task, descriptor.eventType1);
    // -1 marks a kind with no second event type, which leaves the record's second type as it was.
    if (descriptor.eventType2 != -1)
        SetTaskEventType2(task, descriptor.eventType2);
    // Each setter below runs only while status is 0, so the first nonzero status ends the chain
    // and is returned; the enabled flag and event types set above stay changed.
    int32_t status = SetTaskName(task, spec.name.c_str(), int16_t(spec.name.size()), 1);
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
    // Copied because SetTaskScheduleTime takes non-const pointers and spec is const; the schedule
    // is written only after every setter succeeded.
    QorSchedule schedule = spec.schedule;
    SetTaskScheduleType(task, schedule.type);
    SetTaskScheduleTime(task, &schedule.month, &schedule.day, &schedule.hour, &schedule.minute);
    return 0;
}

bool QorSpecFromTask(ZQorScheduledTask* task, QorTaskSpec* outSpec, std::string* outWhy) {
    QorTaskSpec spec;
    // An event type that maps to no kind is reported with its number.
    const std::optional<QorTaskKind> kind = QorTaskKindOfEventType(GetTaskEventType(task));
    if (!kind) {
        *outWhy =
            QorSchedFormat(_("its kind (%d) is none of the four"), int(GetTaskEventType(task)));
        return false;
    }
    spec.kind = *kind;
    spec.name = GetTaskNamePtr(task) ? GetTaskNamePtr(task) : "";
    spec.enabled = GetTaskEnabled(task) != 0;
    spec.schedule.type = int16_t(GetTaskScheduleType(task));
    GetTaskScheduleTime(task, &spec.schedule.month, &spec.schedule.day, &spec.schedule.hour,
                        &spec.schedule.minute);
    // Resets the fields these types do not use to -1, as QorParseSchedule leaves them, so a spec
    // read back compares equal to one parsed from the same words.
    if (spec.schedule.type == ZQorScheduledTask::kDaily ||
        spec.schedule.type == ZQorScheduledTask::kWeekly ||
        spec.schedule.type == ZQorScheduledTask::kMonthly)
        spec.schedule.month = -1;
    if (spec.schedule.type == ZQorScheduledTask::kDaily)
        spec.schedule.day = -1;
    // Uses QorScheduleWords as the test, so an unknown type or any out-of-range field makes the
    // record unreadable here.
    if (QorScheduleWords(spec.schedule).empty()) {
        *outWhy = _("its schedule cannot be written as daily, weekly, monthly or yearly");
        return false;
    }
    // One byte beyond the descriptor size leaves room for a terminator; the buffer starts empty,
    // so the checks below see "" if GetEvent writes nothing.
    char eventData[ZQorScheduledTask::kDescriptorBufferSize + 1] = "";
    int16_t length = 0;
    (void)GetEvent(task, nullptr, nullptr, sizeof eventData, eventData, &length);
    // Snapshot and defragmentation kinds keep no target or product, so their event data is not
    // read.
    if (spec.kind == QorTaskKind::kVirusScan) {
        spec.target = QorScanPathFromEventData(eventData);
        if (spec.target.empty()) {
            *outWhy = _("its event data names no scan target");
            return false;
        }
    } else if (spec.kind == QorTaskKind::kProductUpdate) {
        const QorUpdateProduct* product = QorUpdateProductByEventData(eventData);
        if (!product) {
            *outWhy = _("its event data names no product to update");
            return false;
        }
        // Stores the keyword, the same form QorCheckTaskSpec looks up through
        // QorUpdateProductByKeyword.
        spec.product = product->keyword;
    }
    *outSpec = spec;
    return true;
}
