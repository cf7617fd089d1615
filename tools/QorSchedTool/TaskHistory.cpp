/*
 * Turns launch-journal records into launches and prints them. QorLaunchesFromRecords folds the
 * records, oldest first, into launches, keeping at most one open launch per task key.
 * QorPrintHistory matches each launch's key against the tasks of the crontab block (TasksByKey) to
 * give it a position and name, then prints newest first, either as a table or as JSON built from
 * QorLaunchJson and QorJsonString. QorLaunchOutcomeName and QorLaunchWords turn a launch's state
 * and result into a short name and a sentence. A launch whose key matches no task is still shown,
 * without position or name.
 */
#include "TaskHistory.h"

#include "LaunchResult.h"
#include "TaskDescription.h"
#include "TaskKey.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <algorithm>
#include <ctime>
#include <map>

namespace {

// The states in which the first starter gave the launch over; a later "started" record from the
// secondary launcher then continues that launch instead of opening a new one.
bool LeftToTheSecondaryLauncher(QorLaunchState state) {
    return state == QorLaunchState::kHandedOn || state == QorLaunchState::kLeftForNextLogin;
}

// Empty when the task, its descriptor or its exec path is null; QorLaunchWords then names no
// product.
std::string ExecutablePathOf(ZQorScheduledTask* task) {
    const ZMachOAppleEventDescriptor* desc = task ? task->GetTaskDescriptor() : nullptr;
    return desc && desc->mExecPath ? desc->mExecPath : "";
}

// The position (from 1) and task of each key in the block.
struct KnownTask {
    uint32_t position = 0;
    ZQorScheduledTask* task = nullptr;
};

// A null block gives an empty map, so every launch prints as unknown. emplace keeps the first
// entry: if tasks 2 and 4 share a key, that key maps to position 2.
std::map<std::string, KnownTask> TasksByKey(ZQorScheduledTaskArray* block) {
    std::map<std::string, KnownTask> tasks;
    for (uint32_t i = 0; block && i < block->GetNumItems(); ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        // Two tasks that launch the same are one task to the journal: the first names it.
        tasks.emplace(QorTaskKeyOf(task), KnownTask{i + 1, task});
    }
    return tasks;
}

// rows[0] is the heading row and sets the column count. Each cell but the last is padded by
// display width plus two spaces; with a column width of 4, the cell "ab" gets 4 spaces after it (4
// - 2 + 2). The last cell gets no padding, so lines have no trailing spaces.
void PrintTable(const std::vector<std::vector<std::string>>& rows, FILE* out) {
    std::vector<size_t> widths(rows[0].size(), 0);
    for (const auto& row : rows)
        for (size_t column = 0; column < row.size(); ++column)
            widths[column] = std::max(widths[column], QorDisplayWidth(row[column]));
    for (const auto& row : rows) {
        std::string line = " ";
        for (size_t column = 0; column < row.size(); ++column) {
            line += row[column];
            if (column + 1 < row.size())
                line += std::string(widths[column] - QorDisplayWidth(row[column]) + 2, ' ');
        }
        fprintf(out, "%s\n", line.c_str());
    }
}

// Words for the table a person reads; the JSON uses QorLaunchStarterName instead.
const char* StarterWords(QorLaunchStarter starter) {
    switch (starter) {
    case QorLaunchStarter::kCron:
        return "cron";
    case QorLaunchStarter::kMissedTaskDaemon:
        return "made up after sleep or shutdown";
    case QorLaunchStarter::kQorschedFire:
        return "qorsched fire";
    case QorLaunchStarter::kSecondaryLauncher:
        return "at login";
    case QorLaunchStarter::kApplication:
        return "Run Now";
    }
    return "?";
}

} // namespace

// A record continues the open launch of its key unless it is a "started" record. A "started"
// record continues it only when the secondary launcher wrote it and the open launch was handed on
// or left for next login. For example, cron started, handed on, secondary started, done 0 is one
// launch: delivered, started by cron, performed by the secondary launcher. A further cron
// "started" record then opens a new launch. A record of any state with no open launch for its key
// opens one with its own time and starter.
std::vector<QorTaskLaunch> QorLaunchesFromRecords(const std::vector<QorLaunchRecord>& records) {
    std::vector<QorTaskLaunch> launches;
    std::map<std::string, size_t> open; // key -> its launch that may still get records
    for (const QorLaunchRecord& record : records) {
        auto current = open.find(record.taskKey);
        const bool continues = current != open.end() &&
                               (record.state != QorLaunchState::kStarted ||
                                (record.startedBy == QorLaunchStarter::kSecondaryLauncher &&
                                 LeftToTheSecondaryLauncher(launches[current->second].state)));
        if (!continues) {
            QorTaskLaunch launch;
            launch.time = record.time;
            launch.taskKey = record.taskKey;
            launch.taskID = record.taskID;
            launch.startedBy = record.startedBy;
            launch.performedBy = record.startedBy;
            launches.push_back(launch);
            open[record.taskKey] = launches.size() - 1;
            // Indices are stored, not pointers, because push_back may move the vector; the entry
            // is found again after it was set.
            current = open.find(record.taskKey);
        }
        QorTaskLaunch& launch = launches[current->second];
        // Each record overwrites state and result, so the launch shows its latest record; time,
        // key, ID and startedBy stay as the first record set them.
        launch.state = record.state;
        launch.result = record.result;
        if (record.state == QorLaunchState::kStarted)
            launch.performedBy = record.startedBy;
    }
    return launches;
}

const char* QorLaunchOutcomeName(const QorTaskLaunch& launch) {
    switch (launch.state) {
    case QorLaunchState::kStarted:
    case QorLaunchState::kHandedOn:
        return "running";
    case QorLaunchState::kLeftForNextLogin:
        return "waiting";
    case QorLaunchState::kDone:
        break;
    }
    // Only a finished launch gets here: result 0 is delivered, anything else is failed.
    return launch.result == 0 ? "delivered" : "failed";
}

std::string QorLaunchWords(const QorTaskLaunch& launch, const std::string& executablePath) {
    switch (launch.state) {
    case QorLaunchState::kStarted:
        return "Started, no result yet";
    case QorLaunchState::kHandedOn:
        return "Being started in your session";
    case QorLaunchState::kLeftForNextLogin:
        return kQorLaunchWaitingText;
    case QorLaunchState::kDone:
        break;
    }
    return QorLaunchResultText(launch.result, QorLaunchProductName(executablePath));
}

// The key comes from the descriptor alone, so two tasks that launch the same share one key.
std::string QorTaskKeyOf(ZQorScheduledTask* task) {
    return task && task->GetTaskDescriptor() ? QorTaskKey(*task->GetTaskDescriptor()) : "";
}

// Launches are oldest first, so the first match from the end is the newest.
std::optional<QorTaskLaunch> QorLastLaunchOf(const std::vector<QorTaskLaunch>& launches,
                                             const std::string& key) {
    for (auto launch = launches.rbegin(); launch != launches.rend(); ++launch)
        if (launch->taskKey == key)
            return *launch;
    return std::nullopt;
}

std::string QorJsonString(const std::string& text) {
    std::string json = "\"";
    for (unsigned char c : QorDisplayText(text)) {
        if (c == '"' || c == '\\') {
            json += '\\';
            json += char(c);
        } else if (c < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            json += escaped;
        } else {
            json += char(c);
        }
    }
    return json + "\"";
}

// "?" when localtime_r fails; otherwise 19 characters, which fit the buffer.
std::string QorLocalTimeText(int64_t time) {
    const time_t seconds = time_t(time);
    struct tm local = {};
    char text[40] = "?";
    if (localtime_r(&seconds, &local))
        strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

// The object always ends in "}", which QorPrintHistory pops to append the task's fields; the
// fields keep this fixed order.
std::string QorLaunchJson(const QorTaskLaunch& launch, const std::string& executablePath) {
    return "{\"time\": " + std::to_string(launch.time) +
           ", \"local_time\": " + QorJsonString(QorLocalTimeText(launch.time)) +
           ", \"started_by\": " + QorJsonString(QorLaunchStarterName(launch.startedBy)) +
           ", \"performed_by\": " + QorJsonString(QorLaunchStarterName(launch.performedBy)) +
           ", \"state\": " + QorJsonString(QorLaunchStateName(launch.state)) +
           ", \"result\": " + std::to_string(launch.result) +
           ", \"outcome\": " + QorJsonString(QorLaunchOutcomeName(launch)) +
           ", \"message\": " + QorJsonString(QorLaunchWords(launch, executablePath)) + "}";
}

// When position is given, block must not be null, because its task at position - 1 is looked up.
void QorPrintHistory(const std::vector<QorTaskLaunch>& launches, ZQorScheduledTaskArray* block,
                     std::optional<uint32_t> position, const std::string& userName, bool json,
                     FILE* out) {
    const std::map<std::string, KnownTask> tasks = TasksByKey(block);
    std::string wantedKey;
    if (position)
        wantedKey = QorTaskKeyOf(block->NthValue(*position - 1));

    // Pointers into launches, newest first; launches must outlive shown.
    std::vector<const QorTaskLaunch*> shown;
    for (auto launch = launches.rbegin(); launch != launches.rend(); ++launch)
        if (!position || launch->taskKey == wantedKey)
            shown.push_back(&*launch);

    // The first object follows "[\n  " and the others ",\n  ". The closing newline is written only
    // when something was printed, so an empty history gives "launches": [].
    if (json) {
        fprintf(out, "{\"version\": 1, \"user\": %s, \"launches\": [",
                QorJsonString(userName).c_str());
        const char* separator = "\n  ";
        for (const QorTaskLaunch* launch : shown) {
            const auto task = tasks.find(launch->taskKey);
            const bool known = task != tasks.end();
            std::string object =
                QorLaunchJson(*launch, known ? ExecutablePathOf(task->second.task) : "");
            // Removes the closing brace so the task's fields can be added inside the same object.
            object.pop_back(); // the task's fields follow
            object += ", \"task_key\": " + QorJsonString(launch->taskKey) +
                      ", \"task_id\": " + std::to_string(launch->taskID) + ", \"position\": " +
                      (known ? std::to_string(task->second.position) : "null") + ", \"name\": " +
                      (known ? QorJsonString(task->second.task->GetTaskNamePtr()) : "null") + "}";
            fprintf(out, "%s%s", separator, object.c_str());
            separator = ",\n  ";
        }
        fprintf(out, "%s]}\n", shown.empty() ? "" : "\n");
        return;
    }

    if (shown.empty()) {
        if (position)
            fprintf(out, "Task %u has not run yet.\n", *position);
        else
            fprintf(out, "No launches in the journal of %s yet.\n", userName.c_str());
        return;
    }
    std::vector<std::vector<std::string>> rows = {{"When", "#", "Task", "Started by", "Result"}};
    for (const QorTaskLaunch* launch : shown) {
        const auto task = tasks.find(launch->taskKey);
        const bool known = task != tasks.end();
        std::string starter = StarterWords(launch->startedBy);
        // The two starters differ only for launches continued by the secondary launcher, e.g.
        // "cron, then at login".
        if (launch->performedBy != launch->startedBy)
            starter += std::string(", then ") + StarterWords(launch->performedBy);
        // substr(0, 16) drops the seconds: "2024-05-15 12:30:00" becomes "2024-05-15 12:30"; a
        // failed conversion stays "?".
        rows.push_back({QorLocalTimeText(launch->time).substr(0, 16),
                        known ? std::to_string(task->second.position) : "-",
                        known ? QorDisplayText(task->second.task->GetTaskNamePtr())
                              : "(no longer in your crontab)",
                        starter,
                        QorLaunchWords(*launch, known ? ExecutablePathOf(task->second.task) : "")});
    }
    if (position)
        fprintf(out, "Launches of task %u, newest first:\n\n", *position);
    else
        fprintf(out, "Launches in the journal of %s, newest first:\n\n", userName.c_str());
    PrintTable(rows, out);
}
