#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QProcess;
class QTableView;
class QWidget;
class SCTaskDataModel;
class ZQorScheduledTask;

/// How a task is run now: its launcher command with the task's arguments, in the owner's home
/// folder with the environment cron gives a job, exactly as cron (and qorsched fire) runs it.
struct SCTaskRun {
    QString program;
    QStringList arguments;
    QStringList environment;
    QString workingFolder;
};

/// The run of task for the running user; false, with the reason in outWhy, when the task has
/// no launch descriptor or the user no account with a home folder.
bool SCPrepareTaskRun(ZQorScheduledTask* task, SCTaskRun* outRun, QString* outWhy);

/// The main window's commands about launches: "Run Now" for the selected task (the Task menu and
/// the table's context menu) and the switch of the launch notifications (the View menu).
class SCLaunchCommands : public QObject {
    Q_OBJECT

public:
    /// selectedRow gives the row of the table's selection, or null; sheets go on window.
    SCLaunchCommands(QWidget* window,
                     std::function<std::shared_ptr<SCTaskDataModel>()> selectedRow);

    QAction* runNowAction() const { return mRunNow; }
    QAction* notificationsAction() const { return mNotifications; }

    /// Runs the selected task's launcher now, without waiting for it; its result reaches the
    /// table through the launch journal. Says in a sheet when the launcher cannot be run.
    void runNow();
    /// Whether launch notifications are on (the user default, true when missing).
    static bool notificationsEnabled();
    static void setNotificationsEnabled(bool enabled);

signals:
    /// Run Now started the launcher in process.
    void runStarted(QProcess* process);

private:
    void showCannotRun(const QString& taskName, const QString& why);

    QWidget* mWindow;
    std::function<std::shared_ptr<SCTaskDataModel>()> mSelectedRow;
    QAction* mRunNow;
    QAction* mNotifications;
};
