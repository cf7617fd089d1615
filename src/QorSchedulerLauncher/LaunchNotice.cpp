#include "LaunchNotice.h"

#include "CrontabTasks.h"
#include "DesktopNotifications.h"
#include "InstallRoot.h"
#include "LaunchResult.h"
#include "Preferences.h"
#include "ZMachOAppleEventDescriptor.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <cstring>
#include <unistd.h>

namespace {

bool SameString(const char* a, const char* b) {
    return strcmp(a ? a : "", b ? b : "") == 0;
}

// Tasks of one product often differ only in their event data (the scan target), and the
// launch may carry it as one text or as separate parameters: both are compared split.
bool LaunchesTheSame(ZMachOAppleEventDescriptor& task, const ZMachOAppleEventDescriptor& launch) {
    if (task.mID != launch.mID || task.mCreator != launch.mCreator ||
        task.mEvent != launch.mEvent || task.mClass != launch.mClass ||
        !SameString(task.mExecPath, launch.mExecPath))
        return false;
    (void)task.SplitEventDataToSeparateParams();
    if (task.mNumEventParams != launch.mNumEventParams)
        return false;
    for (int32_t i = 0; i < task.mNumEventParams; ++i)
        if (!SameString(task.mEventParams[i], launch.mEventParams[i]))
            return false;
    return true;
}

bool NotificationsWanted() {
    std::optional<QorPropertyList> value =
        CFPreferencesCopyValue(kQorLaunchNotificationsKey, kQorSchedulerApplicationID,
                               kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
    return !value || value->AsBoolean();
}

} // namespace

std::string QorTaskNameForLaunch(const ZMachOAppleEventDescriptor& desc) {
    int32_t err = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
    if (!block)
        return {};
    std::string name;
    for (uint32_t i = 0; i < block->GetNumItems(); ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        if (task && task->GetTaskDescriptor() &&
            LaunchesTheSame(*task->GetTaskDescriptor(), desc)) {
            name = task->GetTaskNamePtr() ? task->GetTaskNamePtr() : "";
            break;
        }
    }
    block->SetDirtyFlag(false); // only read (and split): never written back
    (void)CloseCrontabTasks(block);
    return name;
}

bool QorNoticeLaunchResult(const ZMachOAppleEventDescriptor& desc, int32_t status) {
    const QorLaunchOutcome outcome = QorLaunchOutcomeOf(status);
    QorDesktopNotifier& notifier = QorCurrentDesktopNotifier();
    if (outcome == QorLaunchOutcome::kDelivered || !NotificationsWanted() ||
        !notifier.CanNotify(getuid()))
        return false;
    const std::string product = QorLaunchProductName(desc.mExecPath ? desc.mExecPath : "");
    std::string task = QorTaskNameForLaunch(desc);
    if (task.empty())
        task = product.empty() ? std::string("a scheduled task") : product;

    QorDesktopNotice notice;
    notice.appName = kQorSchedulerApplicationName;
    notice.desktopEntry = kQorSchedulerApplicationID;
    notice.summary = outcome == QorLaunchOutcome::kWaiting
                         ? "\"" + task + "\" waits for your next login"
                         : "\"" + task + "\" did not run";
    notice.body = QorLaunchResultText(status, product);
    notice.actionLabel = std::string("Open ") + kQorSchedulerApplicationName;
    notice.actionCommand = {QorPath(kQorSchedulerApplicationPath)};
    return notifier.Notify(getuid(), notice) == 0;
}
