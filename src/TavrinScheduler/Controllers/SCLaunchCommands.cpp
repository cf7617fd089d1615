#include "SCLaunchCommands.h"

#include "LaunchJournal.h"
#include "LaunchResult.h"
#include "PreferencesArguments.h"
#include "SCSheet.h"
#include "SCTaskDataModel.h"
#include "TaskOwner.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskExec.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QWidget>

#include <unistd.h>

bool SCPrepareTaskRun(ZQorScheduledTask* task, SCTaskRun* outRun, QString* outWhy) {
    if (!task || !task->GetTaskDescriptor()) {
        *outWhy = SCLaunchCommands::tr("The task has no launch descriptor.");
        return false;
    }
    QorTaskOwner owner;
    if (!QorLookUpTaskOwner(geteuid(), &owner)) {
        *outWhy = SCLaunchCommands::tr("Your user ID has no account with a home folder.");
        return false;
    }
    ZQorScheduledTaskExec* exec = QorNewTaskExec(task, getpid());
    const int count = exec->CreateExecArgs();
    QStringList argv;
    for (int i = 0; i + 1 < count; ++i) {
        argv << QFile::decodeName(exec->mExecArgs[i]);
    }
    exec->Release();
    if (argv.isEmpty()) {
        *outWhy = SCLaunchCommands::tr("The launcher's arguments could not be built.");
        return false;
    }
    SCTaskRun run;
    run.program = argv.takeFirst();
    run.arguments = argv;
    for (const std::string& entry : QorTaskEnvironment(owner)) {
        run.environment << QString::fromStdString(entry);
    }
    // The journal tells this launch from cron's.
    run.environment << QStringLiteral("%1=%2").arg(
        QLatin1String(kQorLaunchStarterVariable),
        QLatin1String(QorLaunchStarterName(QorLaunchStarter::kApplication)));
    run.workingFolder = QString::fromStdString(owner.home);
    *outRun = std::move(run);
    return true;
}

SCLaunchCommands::SCLaunchCommands(QWidget* window,
                                   std::function<std::shared_ptr<SCTaskDataModel>()> selectedRow)
    : QObject(window), mWindow(window), mSelectedRow(std::move(selectedRow)),
      mRunNow(new QAction(tr("Run Now"), this)),
      mNotifications(new QAction(tr("Launch Notifications"), this)) {
    mRunNow->setObjectName(QStringLiteral("actionRunNow"));
    mRunNow->setShortcut(QKeySequence(tr("Ctrl+R")));
    mRunNow->setToolTip(tr("Runs the selected task now, as it runs at its time."));
    mRunNow->setEnabled(false);
    connect(mRunNow, &QAction::triggered, this, &SCLaunchCommands::runNow);

    mNotifications->setObjectName(QStringLiteral("actionLaunchNotifications"));
    mNotifications->setCheckable(true);
    mNotifications->setChecked(notificationsEnabled());
    mNotifications->setToolTip(
        tr("Shows a desktop notification when a task could not run or waits for your next "
           "login."));
    connect(mNotifications, &QAction::toggled, this, &SCLaunchCommands::setNotificationsEnabled);
}

bool SCLaunchCommands::notificationsEnabled() {
    const QorUserDefaults defaults(kQorSchedulerApplicationID);
    return !defaults.ObjectForKey(kQorLaunchNotificationsKey) ||
           defaults.BoolForKey(kQorLaunchNotificationsKey);
}

void SCLaunchCommands::setNotificationsEnabled(bool enabled) {
    QorUserDefaults defaults(kQorSchedulerApplicationID);
    defaults.SetBool(kQorLaunchNotificationsKey, enabled);
    (void)defaults.Synchronize();
}

void SCLaunchCommands::runNow() {
    const std::shared_ptr<SCTaskDataModel> row = mSelectedRow();
    if (!row) {
        return;
    }
    SCTaskRun run;
    QString why;
    if (!SCPrepareTaskRun(row->mTask(), &run, &why)) {
        showCannotRun(row->mName(), why);
        return;
    }
    auto* process = new QProcess(this);
    process->setProgram(run.program);
    process->setArguments(run.arguments);
    process->setEnvironment(run.environment);
    process->setWorkingDirectory(run.workingFolder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    const QString name = row->mName();
    connect(process, &QProcess::errorOccurred, this,
            [this, process, name](QProcess::ProcessError error) {
                if (error == QProcess::FailedToStart) {
                    showCannotRun(name, process->errorString());
                    process->deleteLater();
                }
            });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    emit runStarted(process);
}

void SCLaunchCommands::showCannotRun(const QString& taskName, const QString& why) {
    SCBeginSheet(
        mWindow,
        {tr("\"%1\" could not be run.").arg(taskName), tr("OK"), QString(), QString(), why},
        [](int) {});
}
