#pragma once

#include "LaunchJournal.h"

#include <QDateTime>
#include <QHash>
#include <QString>

#include <vector>

/// How a task's last launch stands, as the task table marks it.
enum class SCLaunchMark {
    None,      ///< the task has not run
    Delivered, ///< its product got the task
    Waiting,   ///< left for the next login
    Running,   ///< started, or handed to the secondary launcher, with no result yet
    Failed,    ///< it ended without reaching its product
};

/// A task's last launch, from the launch journal.
struct SCLastLaunch {
    QDateTime time; ///< when the launch started; invalid when the task has not run
    QorLaunchState state = QorLaunchState::kStarted;
    int32_t result = 0;
    QorLaunchStarter startedBy = QorLaunchStarter::kCron;

    bool hasRun() const { return time.isValid(); }
    SCLaunchMark mark() const;
    bool operator==(const SCLastLaunch&) const = default;
};

/// The last launch of every task in records (oldest first), by task key: the newest record
/// of a key says how the launch stands; when it began and who started it come from the
/// "started" record that opened it (a launch left to the secondary launcher keeps its first
/// start).
QHash<QString, SCLastLaunch> SCLastLaunchesByTask(const std::vector<QorLaunchRecord>& records);

/// What the launch did, in a sentence for the table's tool tip: "Delivered to Tavrin Densor",
/// "Waiting for your next login", "Tavrin Densor could not be started (error 1003)", ...;
/// product is the name of the task's program ("" when unknown). Empty when it has not run.
QString SCLastLaunchText(const SCLastLaunch& launch, const QString& product);

/// How the launch was started: "Started by cron", ...
QString SCLaunchStarterText(QorLaunchStarter starter);
