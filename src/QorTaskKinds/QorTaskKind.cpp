/*
 * Ties each task kind to its event type and keyword through one table, and fills in the event
 * class, event ID, creator and option letters that each kind's task carries. It also finds the
 * installed program for a kind and checks task names and scan targets before they are stored.
 * Lookups return no value, or an empty keyword, for anything that is not in the table.
 */
#include "QorTaskKind.h"

#include "FourCharCode.h"
#include "QorProducts.h"
#include "QorScanTarget.h"
#include "ZQorScheduledTask.h"

namespace {

struct KindRow {
    QorTaskKind kind;
    const char* keyword;
};

// Every lookup walks these rows in order. A kind without a row has no keyword and cannot be found
// by its event type or its keyword.
constexpr KindRow kKinds[] = {
    {QorTaskKind::kVirusScan, "scan"},
    {QorTaskKind::kProductUpdate, "update"},
    {QorTaskKind::kSnapshot, "snapshot"},
    {QorTaskKind::kDefragmentation, "defrag"},
};

std::optional<std::string> InstalledPath(const char* fixedPath) {
    char found[kModulePathSize] = "";
    if (!IsModuleInstalled(0, fixedPath, found))
        return std::nullopt;
    return std::string(found);
}

} // namespace

// The event type is the kind's own integer value, the same value QorKindDescriptorFor stores as
// eventType1.
std::optional<QorTaskKind> QorTaskKindOfEventType(int32_t eventType) {
    for (const KindRow& row : kKinds) {
        if (int32_t(row.kind) == eventType)
            return row.kind;
    }
    return std::nullopt;
}

const char* QorTaskKindKeyword(QorTaskKind kind) {
    for (const KindRow& row : kKinds) {
        if (row.kind == kind)
            return row.keyword;
    }
    return "";
}

std::optional<QorTaskKind> QorTaskKindByKeyword(const std::string& keyword) {
    for (const KindRow& row : kKinds) {
        if (keyword == row.keyword)
            return row.kind;
    }
    return std::nullopt;
}

// Fields that a case does not set keep the defaults of QorKindDescriptor. Snapshot and
// defragmentation set only the class and event ID.
QorKindDescriptor QorKindDescriptorFor(QorTaskKind kind, const std::string& execPath) {
    QorKindDescriptor descriptor;
    descriptor.eventType1 = int16_t(kind);
    switch (kind) {
    case QorTaskKind::kVirusScan:
        descriptor.aeClass = QorCode("SCae");
        descriptor.aeEventID = QorCode("OMsi");
        // The always-on component scans by itself; the command-line scanner is started with -n.
        descriptor.schedArgs = execPath.find("Wardline") != std::string::npos ? nullptr : "n";
        break;
    case QorTaskKind::kProductUpdate:
        descriptor.aeClass = QorCode("aevt");
        descriptor.aeEventID = QorCode("oapp");
        descriptor.creator = QorCode("    ");
        descriptor.schedArgs = "u";
        break;
    case QorTaskKind::kSnapshot:
    case QorTaskKind::kDefragmentation:
        descriptor.aeClass = QorCode("aevt");
        descriptor.aeEventID = QorCode("oapp");
        break;
    }
    return descriptor;
}

// Each case gives the path that IsModuleInstalled reports, or no value when the module is not
// installed.
std::optional<std::string> QorInstalledKindPath(QorTaskKind kind) {
    switch (kind) {
    case QorTaskKind::kVirusScan:
        return InstalledPath(GetScheduledScanPath());
    case QorTaskKind::kProductUpdate:
        return InstalledPath(kRenovixPath);
    case QorTaskKind::kSnapshot:
        return InstalledPath(kDiskmatePath);
    case QorTaskKind::kDefragmentation:
        return InstalledPath(kDensorPath);
    }
    // Reached only for a value outside the listed kinds.
    return std::nullopt;
}

int QorMaxTaskNameBytes() {
    return ZQorScheduledTask::kMaxSetNameChars;
}

QorNameProblem QorCheckTaskName(const std::string& name) {
    if (name.empty())
        return QorNameProblem::kEmpty;
    // A longer name would be cut: the task would keep only its start.
    if (name.size() > size_t(QorMaxTaskNameBytes()))
        return QorNameProblem::kTooLong;
    return QorNameProblem::kNone;
}

QorScanTargetProblem QorCheckScanTarget(const std::string& path) {
    if (path.empty())
        return QorScanTargetProblem::kNoTarget;
    if (QorCanStoreScanPath(path))
        return QorScanTargetProblem::kNone;
    // Length is tested first, so a 300-byte path that also holds a $ is reported as too long. A
    // path within 246 bytes that still fails the check is reported as unsafe.
    return path.size() > size_t(kQorMaxScanPathBytes) ? QorScanTargetProblem::kTooLong
                                                      : QorScanTargetProblem::kUnsafe;
}
