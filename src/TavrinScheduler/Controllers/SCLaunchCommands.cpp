/*
 * Runs the selected task at once and keeps the launch-notification preference. SCPrepareTaskRun
 * turns the shared run preparation into a program, arguments, environment and working folder.
 * runNow starts these in a QProcess owned by this object, and a failure, whether before the start
 * or at it, is shown in a sheet on the window.
 */
#include "SCLaunchCommands.h"

#include "LaunchResult.h"
#include "PreferencesArguments.h"
#include "SCSheet.h"
#include "SCTaskDataModel.h"
#include "TaskRunNow.h"

#include <QAction>
#include <QFile>
#include <QProcess>
#include <QWidget>

// outRun is written only on success and outWhy only on failure. The program and arguments are
// decoded as file names, the environment entries as UTF-8.
bool SCPrepareTaskRun(ZQorScheduledTask* task, SCTaskRun* outRun, QString* outWhy) {
    QorTaskRun prepared;
    switch (QorPrepareTaskRun(task, QorLaunchStarter::kApplication, &prepared)) {
    case QorTaskRunStatus::kReady:
        break;
    case QorTaskRunStatus::kNoLaunchDescriptor:
        *outWhy = SCLaunchCommands::tr("The task has no launch descriptor.");
        return false;
    case QorTaskRunStatus::kNoAccount:
        *outWhy = SCLaunchCommands::tr("Your user ID has no account with a home folder.");
        return false;
    case QorTaskRunStatus::kNoLauncherArguments:
        *outWhy = SCLaunchCommands::tr("The launcher's arguments could not be built.");
        return false;
    }
    SCTaskRun run;
    run.program = QFile::decodeName(prepared.argv.front().c_str());
    for (size_t i = 1; i < prepared.argv.size(); ++i) {
        run.arguments << QFile::decodeName(prepared.argv[i].c_str());
    }
    for (const std::string& entry : prepared.environment) {
        run.environment << QString::fromStdString(entry);
    }
    run.workingFolder = QString::fromStdString(prepared.workingFolder);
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
    // The checked state is set before the toggled connection is made, so showing the stored value
    // does not write it back.
    mNotifications->setChecked(notificationsEnabled());
    mNotifications->setToolTip(
        tr("Shows a desktop notification when a task could not run or waits for your next "
           "login."));
    connect(mNotifications, &QAction::toggled, this, &SCLaunchCommands::setNotificationsEnabled);
}

// A key that was never written counts as on, so a new user gets notifications.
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
    // All three standard streams go to the null device, so the task never reads from or writes to
    // this application's terminal.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    // The name is copied now, so a later failure message keeps it even if the selection changes.
    const QString name = row->mName();
    connect(process, &QProcess::errorOccurred, this,
            [this, process, name](QProcess::ProcessError error) {
                // Only a failed start is reported and cleaned up here, since Qt emits no finished
                // signal for a process that never started; a process that did start is deleted on
                // finished.
                if (error == QProcess::FailedToStart) {
                    showCannotRun(name, process->errorString());
                    process->deleteLater();
                }
            });
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->start();
    // The signal is emitted before the start's outcome is known; a failed start still arrives
    // later through errorOccurred.
    emit runStarted(process);
}

void SCLaunchCommands::showCannotRun(const QString& taskName, const QString& why) {
    // The sheet's reply is ignored; the sheet only shows why the task could not run.
    SCBeginSheet(
        mWindow,
        {tr("\"%1\" could not be run.").arg(taskName), tr("OK"), QString(), QString(), why},
        [](int) {});
}
