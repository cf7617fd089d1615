#pragma once

#include "LaunchJournal.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class ZQorScheduledTask;
class ZQorScheduledTaskArray;

// The launches of the user's tasks, from the launch journal: for qorsched history, and the last
// launch of each task for qorsched list. A launch is what one start made of a task: its
// "started" record and the records that followed it, the secondary launcher's included when the
// launch was left to it.

/// One launch of a task.
struct QorTaskLaunch {
    int64_t time = 0; ///< when it started (seconds since 1970, UTC)
    std::string taskKey;
    uint32_t taskID = 0;
    QorLaunchStarter startedBy = QorLaunchStarter::kCron;
    /// Who performed it in the end: the starter, or the secondary launcher for a launch left to
    /// it.
    QorLaunchStarter performedBy = QorLaunchStarter::kCron;
    QorLaunchState state = QorLaunchState::kStarted;
    int32_t result = 0;
};

/// The launches of records (oldest first), oldest first.
std::vector<QorTaskLaunch> QorLaunchesFromRecords(const std::vector<QorLaunchRecord>& records);

/// "delivered", "waiting", "running" or "failed".
const char* QorLaunchOutcomeName(const QorTaskLaunch& launch);

/// What the launch did, in words, naming the product of executablePath (may be empty).
std::string QorLaunchWords(const QorTaskLaunch& launch, const std::string& executablePath);

/// The task's key, or "" for a task without a descriptor.
std::string QorTaskKeyOf(ZQorScheduledTask* task);

/// The newest launch of the task with key among launches, or none.
std::optional<QorTaskLaunch> QorLastLaunchOf(const std::vector<QorTaskLaunch>& launches,
                                             const std::string& key);

/// Prints the launches, newest first, of every task, or of the task at position (from 1) when
/// given; as a table for a person or as the documented JSON. block names the tasks.
void QorPrintHistory(const std::vector<QorTaskLaunch>& launches, ZQorScheduledTaskArray* block,
                     std::optional<uint32_t> position, const std::string& userName, bool json,
                     FILE* out);

/// The launch as a JSON object (see docs/qorsched-json.md).
std::string QorLaunchJson(const QorTaskLaunch& launch, const std::string& executablePath);

/// text as a JSON string, quotes included; bytes that are not UTF-8 are shown as
/// QorDisplayText shows them.
std::string QorJsonString(const std::string& text);

/// "2024-05-15 12:30:00" in local time.
std::string QorLocalTimeText(int64_t time);
