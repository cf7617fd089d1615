// The task table's "Last Launch" column, its live updates from the launch journal, Run Now and
// the launch notifications' switch.

#include "LaunchJournal.h"
#include "LaunchResult.h"
#include "SCAppTestSupport.h"
#include "SCLaunchCommands.h"
#include "SCLocalization.h"
#include "SCTableColumns.h"
#include "SCTaskDataModel.h"
#include "SCTestMain.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>

using namespace SCTest;

namespace {

// A launch record of the crontab's task named name, as the launcher writes it.
QorLaunchRecord recordOf(const QString& name, QorLaunchState state, int32_t result, int64_t time,
                         QorLaunchStarter starter = QorLaunchStarter::kCron) {
    // Finds the crontab task by name and builds its record from the task's descriptor. If no task
    // has that name, the default-constructed record comes back with only its time set.
    QorLaunchRecord record;
    ZQorScheduledTaskArray* block = OpenCrontabTasks(nullptr);
    for (uint32_t i = 0; block && i < block->GetNumItems(); ++i) {
        ZQorScheduledTask* task = block->NthValue(i);
        if (name == QString::fromUtf8(GetTaskNamePtr(task))) {
            record = QorMakeLaunchRecord(*task->GetTaskDescriptor(), starter, state, result);
        }
    }
    // The block is only read, so its dirty flag is cleared before CloseCrontabTasks.
    if (block) {
        block->SetDirtyFlag(false);
        CloseCrontabTasks(block);
    }
    // The time is set last and overrides whatever QorMakeLaunchRecord stored, so each record's age
    // is fixed relative to kNow.
    record.time = time;
    return record;
}

void append(const QorLaunchRecord& record) {
    // A failing QCOMPARE only returns from this helper, but QTest still records the failure for
    // the running test.
    QCOMPARE(QorAppendLaunchRecord(record), 0);
}

// Rows are found by name because sorting can reorder them; the result is -1 when no row has that
// name.
int rowOf(QAbstractItemModel* model, const QString& name) {
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, kSCNameColumn).data().toString() == name) {
            return row;
        }
    }
    return -1;
}

QVariant lastLaunchCell(QAbstractItemModel* model, const QString& name,
                        int role = Qt::DisplayRole) {
    return model->index(rowOf(model, name), kSCLastLaunchColumn).data(role);
}

void setArguments(const QStringList& arguments) {
    // The UTF-8 byte arrays are kept in their own vector, so the const char pointers in argv stay
    // valid until QorSetArgumentDomain returns.
    std::vector<QByteArray> bytes;
    for (const QString& argument : arguments) {
        bytes.push_back(argument.toUtf8());
    }
    std::vector<const char*> argv = {"Tavrin Scheduler"};
    for (const QByteArray& argument : bytes) {
        argv.push_back(argument.constData());
    }
    QorSetArgumentDomain(int(argv.size()), argv.data());
}

// 2024-05-15 10:30 UTC, the test root's now.
constexpr int64_t kNow = 1715769000;

} // namespace

class tst_SCLastLaunchColumn : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SCTest::quietOffscreenWarnings();
        SCTest::quietWindowWarnings();
    }
    void init() {
        // Each test gets a fresh root with the same three tasks. Cleanup resets it, so no journal
        // or crontab state carries over between rows.
        mRoot = std::make_unique<TaskTestRoot>();
        mRoot->installProducts(kAllProducts);
        mRoot->writeTasks({
            {"Defrag", 4, 3, -1, -1, 0, 0, 1, resolved(kDensorPath), QString(), 0},
            {"Snapshot", 3, 3, -1, -1, 12, 0, 1, resolved(kDiskmatePath), QString(), 0},
            {"Never", 3, 1, -1, 1, 12, 0, 1, resolved(kDiskmatePath), "\"-x\"", 0},
        });
        // The time and date formats are fixed, so expected texts such as a 24-hour "10:29" do not
        // depend on the machine's settings.
        setArguments({"-NSTimeFormatString", "%H:%M", "-NSDateFormatString", "%A, %B %e, %Y"});
    }
    void cleanup() {
        // Removing the translators here undoes a German row even when a check failed partway
        // through.
        SCRemoveTranslators();
        mRoot.reset();
    }

    void rowFollowsTheJournalWhileTheWindowIsOpen_data();
    void rowFollowsTheJournalWhileTheWindowIsOpen();
    void columnSortsByTheLastLaunch();
    void runNowRunsTheLauncherAsCronDoes();
    void notificationsSwitchIsTheUserDefault();

private:
    std::unique_ptr<TaskTestRoot> mRoot;
};

void tst_SCLastLaunchColumn::rowFollowsTheJournalWhileTheWindowIsOpen_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("mark");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("journalAtStart"); // false: the first launch makes the journal
    const int done = int(QorLaunchState::kDone);
    // Each row gives the end state and result written after the start record, the mark the entry
    // must hold, and the tooltip: the outcome line, then the starter line.
    QTest::newRow("delivered") << "en" << done << 0 << int(SCLaunchMark::Delivered)
                               << "Delivered to Tavrin Densor\nStarted by cron" << true;
    QTest::newRow("first launch ever") << "en" << done << 0 << int(SCLaunchMark::Delivered)
                                       << "Delivered to Tavrin Densor\nStarted by cron" << false;
    // A launch left for the next login shows as Waiting even though its result is non-zero.
    QTest::newRow("waiting") << "en" << int(QorLaunchState::kLeftForNextLogin) << 1003
                             << int(SCLaunchMark::Waiting)
                             << "Waiting for your next login\nStarted by cron" << true;
    QTest::newRow("failed") << "en" << done << 1003 << int(SCLaunchMark::Failed)
                            << "Tavrin Densor could not be started (error 1003)\nStarted by cron"
                            << true;
    QTest::newRow("not installed")
        << "en" << done << -43 << int(SCLaunchMark::Failed)
        << "Tavrin Densor is not installed (error -43)\nStarted by cron" << true;
    // This row appends only the start record, because its end state equals kStarted.
    QTest::newRow("under way") << "en" << int(QorLaunchState::kStarted) << 0
                               << int(SCLaunchMark::Running)
                               << "Started, no result yet\nStarted by cron" << true;
    QTest::newRow("German") << "de" << done << 1003 << int(SCLaunchMark::Failed)
                            << "Tavrin Densor konnte nicht gestartet werden (Fehler 1003)\n"
                               "Von cron gestartet"
                            << true;
}

void tst_SCLastLaunchColumn::rowFollowsTheJournalWhileTheWindowIsOpen() {
    QFETCH(QString, language);
    QFETCH(int, state);
    QFETCH(int, result);
    QFETCH(int, mark);
    QFETCH(QString, toolTip);
    QFETCH(bool, journalAtStart);
    // Translators go in before the window is built, so its headers and cells come out in German.
    if (language == u"de") {
        QVERIFY(SCInstallTranslators(QLocale(QLocale::German, QLocale::Germany)));
    }
    if (journalAtStart) {
        // Snapshot ran a full day before kNow, so its cell shows a date rather than "Today".
        append(recordOf("Snapshot", QorLaunchState::kStarted, 0, kNow - 86400));
        append(recordOf("Snapshot", QorLaunchState::kDone, 0, kNow - 86400));
    }
    SCMainWindowController window;
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAbstractItemModel* model = window.taskTable()->model();
    QCOMPARE(model->headerData(kSCLastLaunchColumn, Qt::Horizontal).toString(),
             language == u"de" ? QStringLiteral("Letzter Start") : QStringLiteral("Last Launch"));
    QCOMPARE(model->headerData(kSCNextLaunchColumn, Qt::Horizontal).toString(),
             language == u"de" ? QStringLiteral("Nächster Start") : QStringLiteral("Next Launch"));
    // What the journal held at the start; a task that never ran shows nothing.
    QCOMPARE(lastLaunchCell(model, "Snapshot").toString(),
             journalAtStart ? QStringLiteral("May 14, 2024, 10:30") : QString());
    QVERIFY(lastLaunchCell(model, "Defrag").toString().isEmpty());
    QVERIFY(lastLaunchCell(model, "Defrag", Qt::ToolTipRole).toString().isEmpty());
    QVERIFY(lastLaunchCell(model, "Defrag", Qt::DecorationRole).value<QIcon>().isNull());

    // Defrag starts one minute before kNow and ends a second later. The cell shows the start,
    // 10:29, not the end.
    const QorLaunchRecord started = recordOf("Defrag", QorLaunchState::kStarted, 0, kNow - 60);
    const QorLaunchRecord ended = recordOf("Defrag", QorLaunchState(state), result, kNow - 59);
    // These counts are taken before the appends. Equal counts later show the update came without
    // running crontab again.
    const size_t crontabReads = mRoot->crontab().Commands().size();
    const QString snapshotBefore = lastLaunchCell(model, "Snapshot").toString();
    append(started);
    if (ended.state != QorLaunchState::kStarted) {
        append(ended);
    }
    // The window picks up journal appends by itself, so the tooltip is polled for up to 20 seconds
    // rather than waiting a fixed time.
    QTRY_COMPARE_WITH_TIMEOUT(lastLaunchCell(model, "Defrag", Qt::ToolTipRole).toString(), toolTip,
                              20000);
    QCOMPARE(lastLaunchCell(model, "Defrag").toString(),
             language == u"de" ? QStringLiteral("Heute, 10:29") : QStringLiteral("Today, 10:29"));
    QVERIFY(!lastLaunchCell(model, "Defrag", Qt::DecorationRole).value<QIcon>().isNull());
    // The mark is read from the data source's entry at Defrag's row, so the stored state is
    // checked as well as the shown text.
    const auto row = window.dataSource()->cronEntries()[size_t(rowOf(model, "Defrag"))];
    QCOMPARE(int(row->mLastLaunch().mark()), mark);
    // Only the journal was read again.
    QCOMPARE(mRoot->crontab().Commands().size(), crontabReads);
    QCOMPARE(lastLaunchCell(model, "Snapshot").toString(), snapshotBefore);
}

void tst_SCLastLaunchColumn::columnSortsByTheLastLaunch() {
    append(recordOf("Snapshot", QorLaunchState::kStarted, 0, kNow - 3600));
    append(recordOf("Defrag", QorLaunchState::kStarted, 0, kNow - 7200));
    // A launch left for the next login and performed there keeps its first start; a later
    // launch of its own is newer.
    append(recordOf("Defrag", QorLaunchState::kStarted, 0, kNow - 7200));
    append(recordOf("Defrag", QorLaunchState::kLeftForNextLogin, 1003, kNow - 7200));
    // The secondary launcher's start and done close the launch left for the next login, so Defrag
    // stays at its kNow-7200 cron start and reads as delivered.
    append(recordOf("Defrag", QorLaunchState::kStarted, 0, kNow - 60,
                    QorLaunchStarter::kSecondaryLauncher));
    append(recordOf("Defrag", QorLaunchState::kDone, 0, kNow - 59,
                    QorLaunchStarter::kSecondaryLauncher));
    append(recordOf("Never", QorLaunchState::kStarted, 0, kNow - 86400 * 40));
    append(recordOf("Never", QorLaunchState::kDone, -43, kNow - 86400 * 40));
    // Never's newest record is an application start with no end, and it outranks the older failed
    // run.
    append(
        recordOf("Never", QorLaunchState::kStarted, 0, kNow - 30, QorLaunchStarter::kApplication));
    SCMainWindowController window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAbstractItemModel* model = window.taskTable()->model();
    QCOMPARE(lastLaunchCell(model, "Defrag", Qt::ToolTipRole).toString(),
             QStringLiteral("Delivered to Tavrin Densor\nStarted by cron"));
    QCOMPARE(lastLaunchCell(model, "Defrag").toString(), QStringLiteral("Today, 08:30"));
    QCOMPARE(lastLaunchCell(model, "Never", Qt::ToolTipRole).toString(),
             QStringLiteral("Started, no result yet\nRun from Tavrin Scheduler"));

    auto names = [model] {
        QStringList order;
        for (int row = 0; row < model->rowCount(); ++row) {
            order << model->index(row, kSCNameColumn).data().toString();
        }
        return order;
    };
    QHeaderView* header = window.taskTable()->horizontalHeader();
    // Clicks five pixels into the Last Launch section at mid height, so the header's own sort
    // handling runs.
    const auto click = [&] {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, Qt::NoModifier,
            QPoint(header->sectionViewportPosition(kSCLastLaunchColumn) + 5, header->height() / 2));
    };
    // Worked order: Defrag at kNow-7200, Snapshot at kNow-3600, Never at kNow-30. The first click
    // sorts oldest first and the second reverses it.
    click();
    QCOMPARE(names(), (QStringList{"Defrag", "Snapshot", "Never"}));
    click();
    QCOMPARE(names(), (QStringList{"Never", "Snapshot", "Defrag"}));
    QCOMPARE(header->sortIndicatorSection(), kSCLastLaunchColumn);
}

void tst_SCLastLaunchColumn::runNowRunsTheLauncherAsCronDoes() {
    // A stand-in launcher at the launcher's path tells how it was run.
    const QString launcher = QString::fromStdString(QorPath(gLauncherPath));
    const QString said = mRoot->systemRoot() + "/launcher-run";
    QDir().mkpath(QFileInfo(launcher).path());
    QFile script(launcher);
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The script writes the working directory, the starter variable and each argument, one per
    // line, to a .part file, then renames it. The test therefore never reads a half-written file.
    script.write(QStringLiteral("#!/bin/sh\n{ pwd; echo \"$QORSCHED_LAUNCH_STARTER\"; "
                                "printf '%s\\n' \"$@\"; } > '%1.part' && mv '%1.part' '%1'\n")
                     .arg(said)
                     .toUtf8());
    script.close();
    // Owner execute permission lets the run start the script directly through its shebang line.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    SCMainWindowController window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QAction* runNow = window.launchCommands()->runNowAction();
    // In the Task menu and the table's context menu; only with a selected task.
    QVERIFY(window.taskTable()->actions().contains(runNow));
    bool inTaskMenu = false;
    for (QAction* menu : window.menuBar()->actions()) {
        inTaskMenu = inTaskMenu || (menu->menu() && menu->menu()->actions().contains(runNow));
    }
    QVERIFY(inTaskMenu);
    window.taskTable()->clearSelection();
    QVERIFY(!runNow->isEnabled());
    QVERIFY(selectTask(window, "Never"));
    QVERIFY(runNow->isEnabled());

    runNow->trigger();
    // The script writes its output whenever the run reaches it, so the file is polled for up to 20
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(said), 20000);
    QFile output(said);
    QVERIFY(output.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(output.readAll()).split('\n');
    std::string home;
    // The run must start in the account's home directory. Both sides are canonicalised, because
    // the home path may go through symbolic links.
    QVERIFY(QorAccountHome(geteuid(), &home));
    QCOMPARE(lines.value(0), QFileInfo(QString::fromStdString(home)).canonicalFilePath());
    // The second line is the QORSCHED_LAUNCH_STARTER value the script echoed, and Run Now must set
    // it to "app".
    QCOMPARE(lines.value(1), QStringLiteral("app"));
    // The task's own arguments, as its cron line has them.
    QVERIFY2(lines.contains(resolved(kDiskmatePath)), qPrintable(lines.join('|')));
    QVERIFY2(lines.contains("-x"), qPrintable(lines.join('|')));
    // The crontab still holds its tasks after the run.
    QVERIFY(!mRoot->tab().isEmpty());
}

void tst_SCLastLaunchColumn::notificationsSwitchIsTheUserDefault() {
    // Reads the preference from the user's stored domain directly, not through the window's own
    // state.
    auto domainValue = [] {
        return CFPreferencesCopyValue(kQorLaunchNotificationsKey, kQorSchedulerApplicationID,
                                      kCFPreferencesCurrentUser, kCFPreferencesAnyHost);
    };
    SCMainWindowController window;
    QAction* toggle = window.launchCommands()->notificationsAction();
    QVERIFY(toggle->isCheckable());
    QVERIFY(toggle->isChecked()); // on until the user turns them off
    toggle->trigger();
    QorDiscardPendingPreferences(); // what the launcher reads is the file
    // Turning the switch off stores an explicit false instead of removing the key.
    QVERIFY(domainValue() && !domainValue()->AsBoolean());
    SCMainWindowController again;
    // A second window reads the stored value, so the switch carries over to new windows.
    QVERIFY(!again.launchCommands()->notificationsAction()->isChecked());
    again.launchCommands()->notificationsAction()->trigger();
    QorDiscardPendingPreferences();
    // Turning it back on stores an explicit true.
    QVERIFY(domainValue() && domainValue()->AsBoolean());
}

SC_TEST_MAIN(tst_SCLastLaunchColumn)
#include "tst_SCLastLaunchColumn.moc"
