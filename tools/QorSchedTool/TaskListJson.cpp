/*
 * Prints the tasks of the block as one JSON object with one line per task, written by hand with
 * fprintf. Each task's fields come from its record and its cron line. Its last launch is the
 * newest one in launches with the same task key, and its launch times come from LaunchTimeJson.
 */
#include "TaskListJson.h"

#include "CrontabTasks.h"
#include "TaskDescription.h"
#include "TaskHistory.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

namespace {

// "2024-05-16 02:30" in local time, or null for a disabled task or one without a time.
std::string LaunchTimeJson(ZQorScheduledTask* task, bool previous) {
    // cron does not run a disabled task, so it has no launch times.
    if (!task->GetTaskEnabled())
        return "null";
    ZQorScheduledTask::GenericTimeRec time = {};
    // A time that cannot be computed is null rather than a made-up value.
    const int32_t err = previous ? GetPrevLaunchTime(task, nullptr, &time)
                                 : GetNextLaunchTime(task, nullptr, &time);
    if (err != 0)
        return "null";
    char text[48];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day,
             time.hour, time.minute);
    return QorJsonString(text);
}

} // namespace

void QorPrintTaskListJson(ZQorScheduledTaskArray* block, const std::string& userName,
                          const std::vector<QorTaskLaunch>& launches, FILE* out) {
    fprintf(out, "{\"version\": 1, \"user\": %s, \"tasks\": [", QorJsonString(userName).c_str());
    // block must not be null; its items are read in order and given positions from 1.
    const uint32_t count = block->GetNumItems();
    for (uint32_t i = 0; i < count; ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        const ZMachOAppleEventDescriptor* desc = task->GetTaskDescriptor();
        const std::string executable = desc && desc->mExecPath ? desc->mExecPath : "";
        const std::string key = QorTaskKeyOf(task);
        const std::optional<QorTaskLaunch> last = QorLastLaunchOf(launches, key);
        std::string cronLine = QorCronLineText(task);
        // The leading space is dropped, as in the table of qorsched list.
        if (!cronLine.empty() && cronLine[0] == ' ')
            cronLine.erase(0, 1);
        fprintf(out,
                "%s{\"position\": %u, \"name\": %s, \"enabled\": %s, \"kind\": %s, "
                "\"schedule\": %s, \"next_launch\": %s, \"previous_launch\": %s, "
                "\"executable\": %s, \"task_key\": %s, \"cron_line\": %s, \"last_launch\": %s}",
                i == 0 ? "\n  " : ",\n  ", i + 1, QorJsonString(task->GetTaskNamePtr()).c_str(),
                task->GetTaskEnabled() ? "true" : "false",
                QorJsonString(QorTaskKindText(task->GetTaskEventType())).c_str(),
                QorJsonString(QorScheduleText(task->GetTaskScheduleType(), task->mTime)).c_str(),
                LaunchTimeJson(task, false).c_str(), LaunchTimeJson(task, true).c_str(),
                QorJsonString(executable).c_str(), QorJsonString(key).c_str(),
                QorJsonString(cronLine).c_str(),
                last ? QorLaunchJson(*last, executable).c_str() : "null");
    }
    // With no tasks the array is printed as "[]".
    fprintf(out, "%s]}\n", count ? "\n" : "");
}
