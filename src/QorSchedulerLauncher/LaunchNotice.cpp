/*
 * Sends a desktop notification when a launch failed or was left for the owner's next login.
 * QorNoticeLaunchResult first checks the outcome, the user's preference and whether the notifier
 * can reach the real user's session. Only then does it name the task: QorTaskNameForLaunch matches
 * the launch's task key against each task of the crontab block. When no task matches, the product
 * name is used instead.
 */
#include "LaunchNotice.h"

#include "CrontabTasks.h"
#include "DesktopNotifications.h"
#include "InstallRoot.h"
#include "LaunchResult.h"
#include "Preferences.h"
#include "TaskKey.h"
#include "ZMachOAppleEventDescriptor.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <unistd.h>

namespace {

bool NotificationsWanted() {
    // A missing preference counts as wanted, so notifications stay on until the key holds false.
    std::optional<QorPropertyList> value =
        CFPreferencesCopyValue(kQorLaunchNotificationsKey, kQorSchedulerApplicationID,
                               kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
    return !value || value->AsBoolean();
}

} // namespace

std::string QorTaskNameForLaunch(const ZMachOAppleEventDescriptor& desc) {
    int32_t err = 0;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(&err);
    // An unreadable crontab gives an empty name; the error code is not looked at.
    if (!block)
        return {};
    // Tasks of one product often differ only in their event data (the scan target): the task
    // key covers it, whether the launch carries it as one text or as separate parameters.
    const std::string key = QorTaskKey(desc);
    std::string name;
    // The first task with a matching key wins; later tasks with the same key are never reached.
    for (uint32_t i = 0; i < block->GetNumItems(); ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        if (task && task->GetTaskDescriptor() && QorTaskKey(*task->GetTaskDescriptor()) == key) {
            name = task->GetTaskNamePtr() ? task->GetTaskNamePtr() : "";
            break;
        }
    }
    block->SetDirtyFlag(false); // only read: never written back
    (void)CloseCrontabTasks(block);
    return name;
}

bool QorNoticeLaunchResult(const ZMachOAppleEventDescriptor& desc, QorLaunchState end,
                           int32_t status) {
    const bool waiting = end == QorLaunchState::kLeftForNextLogin;
    const bool failed = end == QorLaunchState::kDone && status != 0;
    QorDesktopNotifier& notifier = QorCurrentDesktopNotifier();
    // Only kLeftForNextLogin, or kDone with a non-zero status, gets past this. For example, kDone
    // with status 0 returns false before the crontab is opened.
    if ((!waiting && !failed) || !NotificationsWanted() || !notifier.CanNotify(getuid()))
        return false;
    const std::string product = QorLaunchProductName(desc.mExecPath ? desc.mExecPath : "");
    std::string task = QorTaskNameForLaunch(desc);
    if (task.empty())
        task = product.empty() ? std::string("a scheduled task") : product;

    QorDesktopNotice notice;
    notice.appName = kQorSchedulerApplicationName;
    notice.desktopEntry = kQorSchedulerApplicationID;
    notice.summary =
        waiting ? "\"" + task + "\" waits for your next login" : "\"" + task + "\" did not run";
    notice.body = waiting ? kQorLaunchWaitingText : QorLaunchResultText(status, product);
    notice.actionLabel = std::string("Open ") + kQorSchedulerApplicationName;
    notice.actionCommand = {QorPath(kQorSchedulerApplicationPath)};
    // True only when Notify returns 0.
    return notifier.Notify(getuid(), notice) == 0;
}
