/*
 * Turns launch journal records into each task's last launch and into the sentences the task table
 * shows for it. SCLastLaunchesByTask folds the records of each task key, in order, into one
 * SCLastLaunch. mark() ranks that launch as not run, running, waiting, delivered or failed.
 * SCLastLaunchText picks a sentence by that mark and passes finished launches to resultText, which
 * words them by status. SCLaunchStarterText words who started the launch. Every text is looked up
 * at run time under the context "SCLastLaunch".
 */
#include "SCLastLaunch.h"

#include <QCoreApplication>

namespace {

// Must equal the context written in each QT_TRANSLATE_NOOP below: the markers only record the text
// under that context for extraction, and the lookup in translated() uses this one, so a mismatch
// would show the untranslated English.
const char kContext[] = "SCLastLaunch";

// The single place the marked texts are actually translated; QT_TRANSLATE_NOOP leaves its text
// unchanged at run time.
QString translated(const char* text) {
    return QCoreApplication::translate(kContext, text);
}

// The texts of a launch that ended with status; the same cases as the launcher's own words.
QString resultText(int32_t status, const QString& product) {
    // Texts that name the program take it as %1 and the status as %2; the others take the status
    // as %1. For example, status 1005 and product "X" give "X was started but did not answer in
    // time (error 1005)". Codes that share a case share a sentence, and any status not listed,
    // including unknown negative ones, takes the default wording.
    switch (status) {
    // mark() calls a launch Delivered only for result 0, so this is the one sentence a delivered
    // launch gets.
    case 0:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Delivered to %1")).arg(product);
    case 1:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "The task's launch arguments were refused "
                                            "(error %1)"))
            .arg(status);
    case 1000:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "The task names no program to start (error %1)"))
            .arg(status);
    case 1002:
    case -10818:
        return translated(
                   QT_TRANSLATE_NOOP("SCLastLaunch",
                                     "%1 was still being started by an earlier launch (error %2)"))
            .arg(product)
            .arg(status);
    case 1004:
        return translated(QT_TRANSLATE_NOOP(
                              "SCLastLaunch",
                              "%1 could not be reached: your event folder is unusable (error %2)"))
            .arg(product)
            .arg(status);
    case 1005:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "%1 was started but did not answer in time (error %2)"))
            .arg(product)
            .arg(status);
    case 1006:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "%1 stopped before it could take the task (error %2)"))
            .arg(product)
            .arg(status);
    case 1007:
        return translated(
                   QT_TRANSLATE_NOOP("SCLastLaunch",
                                     "The launch could not be kept for your next login (error %1)"))
            .arg(status);
    case 1008:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "The launch could not be kept for your next login "
                                            "without changing it (error %1)"))
            .arg(status);
    case -43:
    case -10814:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "%1 is not installed (error %2)"))
            .arg(product)
            .arg(status);
    case -600:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "%1 could not be reached (error %2)"))
            .arg(product)
            .arg(status);
    case -108:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "There was not enough memory to start %1 (error %2)"))
            .arg(product)
            .arg(status);
    case -10811:
    case -10827:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch",
                                            "%1 is not a program that can be started (error %2)"))
            .arg(product)
            .arg(status);
    case -10826:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "%1 may not be run by you (error %2)"))
            .arg(product)
            .arg(status);
    default:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "%1 could not be started (error %2)"))
            .arg(product)
            .arg(status);
    }
}

} // namespace

// A launch that has not run is None whatever its state, because a default SCLastLaunch has state
// kStarted and would otherwise read as Running.
SCLaunchMark SCLastLaunch::mark() const {
    if (!hasRun()) {
        return SCLaunchMark::None;
    }
    switch (state) {
    case QorLaunchState::kStarted:
    case QorLaunchState::kHandedOn:
        return SCLaunchMark::Running;
    case QorLaunchState::kLeftForNextLogin:
        return SCLaunchMark::Waiting;
    case QorLaunchState::kDone:
        break;
    }
    // Only kDone, or a value outside the cases, reaches here: result 0 is Delivered and any other
    // value, negative ones included, is Failed.
    return result == 0 ? SCLaunchMark::Delivered : SCLaunchMark::Failed;
}

// Relies on records being oldest first, since each record overwrites the state and result taken
// from earlier ones.
QHash<QString, SCLastLaunch> SCLastLaunchesByTask(const std::vector<QorLaunchRecord>& records) {
    QHash<QString, SCLastLaunch> launches;
    for (const QorLaunchRecord& record : records) {
        // operator[] inserts a default entry on a key's first record; its invalid time makes
        // hasRun() false, so that first record always sets the start.
        SCLastLaunch& launch = launches[QString::fromStdString(record.taskKey)];
        // A launch's later records (its end, the secondary launcher's part of a launch handed
        // to it) keep its start and its starter.
        const bool secondaryPart = record.startedBy == QorLaunchStarter::kSecondaryLauncher &&
                                   (launch.state == QorLaunchState::kHandedOn ||
                                    launch.state == QorLaunchState::kLeftForNextLogin);
        // Example for one key: cron kStarted at 100 sets time 100 and starter cron; kHandedOn at
        // 110 keeps them; a kStarted from the secondary launcher at 200 follows kHandedOn, so it
        // is treated as part of the same launch and 100/cron stay; kDone with result 0 changes
        // only the state and result; a cron kStarted at 300 opens a new launch with time 300.
        if (!launch.hasRun() || (record.state == QorLaunchState::kStarted && !secondaryPart)) {
            launch.time = QDateTime::fromSecsSinceEpoch(record.time);
            launch.startedBy = record.startedBy;
        }
        // State and result always come from the newest record, so a fresh start replaces the
        // previous launch's result.
        launch.state = record.state;
        launch.result = record.result;
    }
    return launches;
}

// An empty product name is replaced by a generic phrase, so sentences that contain %1 never have a
// blank subject.
QString SCLastLaunchText(const SCLastLaunch& launch, const QString& productName) {
    const QString product =
        productName.isEmpty() ? translated(QT_TRANSLATE_NOOP("SCLastLaunch", "The task's program"))
                              : productName;
    switch (launch.mark()) {
    case SCLaunchMark::None:
        return QString();
    case SCLaunchMark::Waiting:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Waiting for your next login"));
    // Both states count as Running; kHandedOn is worded separately because the secondary launcher,
    // not the first starter, is now running the task.
    case SCLaunchMark::Running:
        return launch.state == QorLaunchState::kHandedOn
                   ? translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Being started in your session"))
                   : translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Started, no result yet"));
    case SCLaunchMark::Delivered:
    case SCLaunchMark::Failed:
        break;
    }
    // Reached only for Delivered and Failed; the wording depends only on the stored result.
    return resultText(launch.result, product);
}

// One sentence for each starter, used alongside the launch text in the table.
QString SCLaunchStarterText(QorLaunchStarter starter) {
    switch (starter) {
    case QorLaunchStarter::kCron:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Started by cron"));
    case QorLaunchStarter::kMissedTaskDaemon:
        return translated(
            QT_TRANSLATE_NOOP("SCLastLaunch", "Made up after the computer was off or asleep"));
    case QorLaunchStarter::kQorschedFire:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Run with qorsched fire"));
    case QorLaunchStarter::kSecondaryLauncher:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Performed at your login"));
    case QorLaunchStarter::kApplication:
        return translated(QT_TRANSLATE_NOOP("SCLastLaunch", "Run from Tavrin Scheduler"));
    }
    // Reached only for a value outside the listed enumerators, which gets no text.
    return QString();
}
