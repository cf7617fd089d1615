#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The four kinds of task, each run by its own product, and what a task of each kind carries:
// the launch descriptor, the launcher option and the checks its entries must pass.

/// A task kind by its event type (the task record's mEventType).
enum class QorTaskKind : int16_t {
    kProductUpdate = 1,
    kVirusScan = 2,
    kSnapshot = 3,
    kDefragmentation = 4,
};

/// The kind of an event type; none for another value.
std::optional<QorTaskKind> QorTaskKindOfEventType(int32_t eventType);
/// "update", "scan", "snapshot", "defrag": the kind's name on the command line and in files.
const char* QorTaskKindKeyword(QorTaskKind kind);
std::optional<QorTaskKind> QorTaskKindByKeyword(const std::string& keyword);

/// What a task of one kind launches and sends; the event data comes from the kind's own entry
/// (scan target, product to update) or is fixed.
struct QorKindDescriptor {
    uint32_t aeClass = 0;
    uint32_t aeEventID = 0;
    int16_t eventType1 = -1;
    int16_t eventType2 = -1; ///< -1: left as the task has it
    uint32_t creator = 0;
    const char* schedArgs = nullptr; ///< the launcher option letters, or null for none
};

/// The descriptor of the kind's tasks when its product runs from execPath. A scan through the
/// always-on component (a path containing "Wardline") needs no option; the command-line scanner
/// is started with "n".
QorKindDescriptor QorKindDescriptorFor(QorTaskKind kind, const std::string& execPath);

/// The installed executable of the kind's product (resolved under the install root), or none
/// when the product is not installed.
std::optional<std::string> QorInstalledKindPath(QorTaskKind kind);

/// Why a task name cannot be saved.
enum class QorNameProblem { kNone, kEmpty, kTooLong };
/// Longest task name, in UTF-8 bytes, that a task keeps whole.
int QorMaxTaskNameBytes();
QorNameProblem QorCheckTaskName(const std::string& name);

/// Why a scan target cannot be saved.
enum class QorScanTargetProblem { kNone, kNoTarget, kTooLong, kUnsafe };
QorScanTargetProblem QorCheckScanTarget(const std::string& path);
