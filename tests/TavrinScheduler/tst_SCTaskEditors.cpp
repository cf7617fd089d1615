/*
 * Tests the task editor windows that SCMainWindowController opens for new and stored tasks. Each
 * test builds a TaskTestRoot, installs products and sometimes writes tasks into its crontab, all
 * before creating the window. It then opens an editor, either new through the window's per-kind
 * method or stored through selectTask and editTask, and drives the editor's widgets. It ends with
 * doSave, close or a key press, followed by settle() so queued work finishes before any check.
 * SCScopedSheetAnswers answers each sheet from a queue and records the sheets asked. The checks
 * read those sheets, the crontab text, the window's table and whether the editor closed.
 */
#include "SCAppTestSupport.h"
#include "SCCalendarDayCell.h"
#include "SCCalendarMonthlyView.h"
#include "SCCalendarView.h"
#include "SCClockView.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"
#include "SCOmbrixWindowController.h"
#include "SCRenovixWindowController.h"
#include "SCTestMain.h"
#include "SCTestVolumes.h"
#include "SCWeekView.h"
#include "XDragFileTxtFldFormNoNetwork.h"

#include <QApplication>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStackedWidget>
#include <QUrl>

using namespace SCTest;

namespace {

// The four editor kinds. Their order is used as an index into kEditorNames, and the type is
// registered below so it can be a data column.
enum class Editor { Scan, Update, Snapshot, Defrag };

// Opens the editor of a new task of the kind through the main window.
SCWindowControllerBase* openNew(SCMainWindowController& window, Editor kind) {
    // Each branch calls the window method that opens that kind's editor and ignores its result.
    // The editor is looked up afterwards through editTaskController.
    switch (kind) {
    case Editor::Scan:
        window.ombrixWindow();
        break;
    case Editor::Update:
        window.renovixWindow();
        break;
    case Editor::Snapshot:
        window.custorixWindow();
        break;
    case Editor::Defrag:
        window.defragWindow();
        break;
    }
    // The editor the window now holds. It is null when no editor opened, which is why several
    // tests QVERIFY the result.
    return window.editTaskController();
}

// From the editing test's checks, this task is weekly on day 3 at 22:45, so its crontab line
// carries "45 22 * * 3". Its exec path is empty, and tests fill it with resolved(kDiskmatePath)
// before writing it.
const TestTask kWeeklySnapshot = {
    QStringLiteral("Snapshot"),          3, 2, -1, 3, 22, 45, 1, QString(),
    QStringLiteral("\"exAG\"  \"-d0\""), 0};

// The editor of the task "Snapshot" the window shows, or with existing false of a new
// snapshot task; null when it cannot be opened.
SCWindowControllerBase* openSnapshotEditor(SCMainWindowController& window, bool existing) {
    // A new editor ignores any stored task, so none needs to be selected.
    if (!existing) {
        return openNew(window, Editor::Snapshot);
    }
    // selectTask fails when no row named "Snapshot" is in the window's table. The null return lets
    // callers QVERIFY it.
    if (!selectTask(window, "Snapshot")) {
        return nullptr;
    }
    // editTask opens the editor for the row just selected.
    window.editTask();
    return window.editTaskController();
}

// Builds the expected crontab line of a snapshot task. time holds the five cron fields, for
// example "45 6 * * 3". ROOT is left for callers to replace with root.systemRoot(). The leading
// space is part of the format, and a disabled task's line has "#" in its place.
QString snapshotLine(const QString& time, const QString& execPath) {
    return QStringLiteral(
               " %1 \"ROOT/Library/Application Support/Tavrin Solutions "
               "Support/Scheduler/taskKicker\"  0  \"%2\"  \"    \"  \"oapp\"  \"aevt\"  "
               "\"exAG\"  \"-d0\"")
        .arg(time, execPath);
}

// Fills in what a new task of the kind needs to be saved.
void enterTask(SCWindowControllerBase* edit, Editor kind, const QString& root) {
    // Every kind needs a name to save, and this fixed name is the one keysInEveryEditor looks for
    // in the crontab.
    edit->taskName()->setText(QStringLiteral("Keyboard task"));
    if (kind == Editor::Scan) {
        // A scan task also needs a target. The static_cast relies on openNew returning an
        // SCOmbrixWindowController for Editor::Scan.
        static_cast<SCOmbrixWindowController*>(edit)->scanSelection()->setStringValue(root);
    }
}

// Shows the editor as the active window with the focus in its name field, where keys go.
bool showActive(SCWindowControllerBase* edit) {
    // The editor must be shown before it can become the active window.
    edit->show();
    QApplication::setActiveWindow(edit);
    // Key clicks in the tests go to taskName, so it needs the focus.
    edit->taskName()->setFocus(Qt::OtherFocusReason);
    // Returns false if the window does not become active before the wait times out, and callers
    // QVERIFY the result.
    return QTest::qWaitForWindowActive(edit);
}

// Row-name labels indexed by int(Editor), so their order must match the enum.
const char* const kEditorNames[] = {"scan", "update", "snapshot", "defragmentation"};

} // namespace

// Registering these types lets QTest::addColumn and QFETCH carry them in data tables.
Q_DECLARE_METATYPE(Editor)
Q_DECLARE_METATYPE(OtherChange)
Q_DECLARE_METATYPE(CrontabKind)

class tst_SCTaskEditors : public QObject {
    Q_OBJECT

private slots:
    // Runs once before all tests and silences platform and window warnings so the test output
    // stays readable.
    void initTestCase() {
        SCTest::quietOffscreenWarnings();
        SCTest::quietWindowWarnings();
    }
    void newTaskWritesItsTwoLines_data();
    void newTaskWritesItsTwoLines();
    void editingChangesOnlyThatTasksLines();
    void nameSheet_data();
    void nameSheet();
    void closeBoxAsksOnlyWhenSomethingChanged_data();
    void closeBoxAsksOnlyWhenSomethingChanged();
    void storedDateIsShownAndKept_data();
    void storedDateIsShownAndKept();
    void saveSheetButtons_data();
    void saveSheetButtons();
    void unsafeScanTargetIsRefused_data();
    void unsafeScanTargetIsRefused();
    void failedCrontabWriteKeepsTheEditorOpen_data();
    void failedCrontabWriteKeepsTheEditorOpen();
    void changeByAnotherProgramIsReloadedAndTheEntriesKept_data();
    void changeByAnotherProgramIsReloadedAndTheEntriesKept();
    void longNameIsRefused();
    void dailyNote_data();
    void dailyNote();
    void windowTitleAndFrame();
    void scanTargetByDropAndByPanel();
    void updateEditorProductMenu();
    void keysInEveryEditor_data();
    void keysInEveryEditor();
    void quitKeyInAnEditor_data();
    void quitKeyInAnEditor();
    void missingScanTarget_data();
    void missingScanTarget();
};

// Each row gives a kind, a name, a frequency menu index and the two crontab lines the task must
// produce. Frequency index 0 is monthly, 1 weekly, 2 daily and 3 annual. The Sched value in the
// header line is that index plus one: weekly, index 1, gives Sched=2. EvType1 follows the kind:
// scan 2, update 1, snapshot 3, defragmentation 4.
void tst_SCTaskEditors::newTaskWritesItsTwoLines_data() {
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("frequency");
    QTest::addColumn<QStringList>("lines");
    // The launcher path shared by every schedule line. ROOT marks where the system root goes, and
    // blockTab receives root.systemRoot() for that.
    const QString kicker = QStringLiteral(
        "\"ROOT/Library/Application Support/Tavrin Solutions Support/Scheduler/taskKicker\"");
    // Hour 3 and minute 15 with Sunday chosen (dayButton(0)) give the fields "15 3 * * 0". The
    // name is quoted in the header because it contains a space.
    QTest::newRow("scan, weekly on Sunday")
        << Editor::Scan << "Sunday scan" << 1
        << QStringList{"# Enc=1 Name=\"Sunday scan\"  EvType1=2 EvType2=0 Sched=2 ",
                       " 15 3 * * 0 " + kicker +
                           " -n  0  \"ROOT/Library/Application Support/Tavrin Solutions "
                           "Support/Tavrin Ombrix/timedSweeper\"  \"    \"  \"OMsi\"  \"SCae\"  "
                           "\"path\" \"ROOT/Shared Files\""};
    // Monthly cell 27 is the 28th, because cells count from zero, which gives "15 3 28 * *".
    // "Definitions" has no space, so it is not quoted.
    QTest::newRow("update, monthly on the 28th")
        << Editor::Update << "Definitions" << 0
        << QStringList{"# Enc=1 Name=Definitions  EvType1=1 EvType2=0 Sched=1 ",
                       " 15 3 28 * * " + kicker +
                           " -u  0  \"ROOT/Applications/Tavrin "
                           "Solutions/Renovix.app/Contents/MacOS/Renovix\"  \"    \"  \"oapp\"  "
                           "\"aevt\"  \"exAG\" \"-update RVdf\""};
    // Daily leaves both day and month as "*".
    QTest::newRow("snapshot, daily")
        << Editor::Snapshot << "Nightly" << 2
        << QStringList{"# Enc=1 Name=Nightly  EvType1=3 EvType2=0 Sched=3 ",
                       " 15 3 * * * " + kicker +
                           "  0  \"ROOT/Library/Application Support/Tavrin Solutions "
                           "Support/Tavrin Gearbox/Tavrin Diskmate\"  \"    \"  \"oapp\"  "
                           "\"aevt\"  \"exAG\"  \"-d0\""};
    // Only the day and month of the chosen date, 24 and 12, reach the line.
    QTest::newRow("defragmentation, annually on 24 December")
        << Editor::Defrag << "Year end" << 3
        << QStringList{"# Enc=1 Name=\"Year end\"  EvType1=4 EvType2=0 Sched=4 ",
                       " 15 3 24 12 * " + kicker +
                           "  0  \"ROOT/Library/Application Support/Tavrin Solutions "
                           "Support/Tavrin Gearbox/Tavrin Densor\"  \"    \"  \"oapp\"  "
                           "\"aevt\"  \"exAG\"  \"-d0\""};
}

void tst_SCTaskEditors::newTaskWritesItsTwoLines() {
    QFETCH(Editor, editor);
    QFETCH(QString, name);
    QFETCH(int, frequency);
    QFETCH(QStringList, lines);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    // The scan row's target must exist. Otherwise the missing-target sheet would be asked and the
    // empty-sheet check would fail.
    QDir(root.systemRoot()).mkpath(QStringLiteral("Shared Files"));
    // A line outside the task block that must survive the save unchanged ahead of the block.
    root.setTab(QStringLiteral("MAILTO=me\n"));
    // No answers are queued because no sheet is expected.
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    // Records every posted notification so the test can find the one for the added row.
    QSignalSpy gone(&SCNotificationCenter::defaultCenter(), &SCNotificationCenter::posted);

    SCWindowControllerBase* edit = openNew(window, editor);
    QVERIFY(edit);
    // The new-task button stays disabled while an editor is open, and closing the editor enables
    // it again.
    QVERIFY(!window.newButton()->isEnabled());
    edit->taskName()->setText(name);
    edit->frequencyButton()->setCurrentIndex(frequency);
    // Choosing a frequency also switches the editor's tab to the same index.
    QCOMPARE(edit->tabView()->currentIndex(), frequency);
    edit->timeView()->setHour(3);
    edit->timeView()->setMin(15);
    // Daily, index 2, needs no day choice, so it has no case.
    switch (frequency) {
    case 0:
        edit->monthlyCalendarView()->cell(27)->click();
        break;
    case 1:
        edit->weekView()->dayButton(0)->click();
        break;
    case 3:
        // The year of this date does not appear in the expected line.
        edit->calendarView()->setSelectedDay(QDateTime(QDate(2024, 12, 24), QTime()));
        break;
    }
    // qobject_cast is used here because each row runs a different editor kind, so only the
    // matching branch applies.
    if (auto* scan = qobject_cast<SCOmbrixWindowController*>(edit)) {
        scan->scanSelection()->setStringValue(root.systemRoot() + "/Shared Files");
    }
    if (auto* update = qobject_cast<SCRenovixWindowController*>(edit)) {
        update->productButton()->setCurrentText(QStringLiteral("Virus Definitions"));
    }
    edit->doSave();
    settle();

    // The save must go through without asking anything.
    QVERIFY(answers.asked().empty());
    QCOMPARE(root.tab(), blockTab(lines, root.systemRoot(), QStringLiteral("MAILTO=me\n")));
    QVERIFY(editorClosed(window));
    QVERIFY(window.newButton()->isEnabled());
    QCOMPARE(window.dataSource()->rowCount(), 1);
    bool addRowPosted = false;
    // The first argument of each recorded emission is compared with AddRowNotification; one match
    // is enough.
    for (const QList<QVariant>& post : gone) {
        addRowPosted = addRowPosted || post.at(0).toString() == AddRowNotification;
    }
    QVERIFY(addRowPosted);
}

void tst_SCTaskEditors::editingChangesOnlyThatTasksLines() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    const QString diskmate = resolved(kDiskmatePath);
    // Three copies of the weekly task, so the test can check that editing the middle one touches
    // only its lines.
    TestTask first = kWeeklySnapshot, second = kWeeklySnapshot, third = kWeeklySnapshot;
    first.name = "First", second.name = "Second", third.name = "Third";
    first.execPath = second.execPath = third.execPath = diskmate;
    // A disabled task is written with its schedule line commented out by "#".
    second.enabled = 0;
    root.writeTasks({first, second, third}, QStringLiteral("MAILTO=me\n0 1 * * * backup\n"));
    // Lines are kept in order so they can be compared position by position after the save.
    const QStringList before = root.tab().split('\n');

    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    QVERIFY(selectTask(window, "Second"));
    window.editTask();
    SCWindowControllerBase* edit = window.editTaskController();
    QVERIFY(edit);
    // The three leading spaces are part of the title.
    QCOMPARE(edit->windowTitle(), QStringLiteral("   Edit Custorix Snapshot Task"));
    // The editor shows the task: weekly on Wednesday at 22:45.
    QCOMPARE(edit->taskName()->text(), QStringLiteral("Second"));
    QCOMPARE(edit->frequencyButton()->currentText(), QStringLiteral("Weekly"));
    QCOMPARE(edit->tabView()->currentIndex(), 1);
    QCOMPARE(edit->weekView()->selectedDay(), 3);
    QCOMPARE(edit->timeView()->selectedHour(), 22);
    QCOMPARE(edit->timeView()->selectedMinute(), 45);
    // A stored task opened without changes has nothing to prompt about.
    QVERIFY(!edit->shouldDisplaySavePrompt());

    // Only the hour changes, from 22 to 6.
    edit->timeView()->setHour(6);
    edit->doSave();
    settle();
    QVERIFY(editorClosed(window));

    const QStringList after = root.tab().split('\n');
    // An equal line count shows the save replaced lines in place and added none, which makes the
    // index-by-index comparison below valid.
    QCOMPARE(after.size(), before.size());
    QStringList changed;
    for (int i = 0; i < after.size(); ++i) {
        if (after[i] != before[i]) {
            changed << after[i];
        }
    }
    // Saving enables the task again and keeps its lines in their place.
    const QString now = snapshotLine("45 6 * * 3", diskmate).replace("ROOT", root.systemRoot());
    const QString was = snapshotLine("45 22 * * 3", diskmate).replace("ROOT", root.systemRoot());
    // Only the schedule line of "Second" differs: it is now uncommented and has hour 6. Its header
    // line and the other tasks' lines are unchanged.
    QCOMPARE(changed, QStringList{now});
    // The disabled line was the same text with "#" in place of the leading space. Equal indexes
    // show the new line sits where the old one was.
    QCOMPARE(before.indexOf("#" + was.mid(1)), after.indexOf(now));
}

// The default answer, "Enter Name", keeps the editor open for typing a name. The alternate answer,
// "Don't Save", closes it.
void tst_SCTaskEditors::nameSheet_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("staysOpen");
    QTest::newRow("Enter Name") << kSCSheetDefaultReturn << true;
    QTest::newRow("Don't Save") << kSCSheetAlternateReturn << false;
}

void tst_SCTaskEditors::nameSheet() {
    QFETCH(int, answer);
    QFETCH(bool, staysOpen);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers({answer});
    SCMainWindowController window;
    SCWindowControllerBase* edit = openNew(window, Editor::Defrag);
    // Saving a new defragmentation task with an empty name brings up the name sheet.
    edit->doSave();
    settle();

    QCOMPARE(answers.asked().size(), size_t(1));
    const SCSheetRequest& sheet = answers.asked().front();
    QCOMPARE(sheet.title, QStringLiteral("No name entered for the Task."));
    QCOMPARE(sheet.defaultButton, QStringLiteral("Enter Name"));
    QCOMPARE(sheet.alternateButton, QStringLiteral("Don't Save"));
    QVERIFY(sheet.otherButton.isEmpty());
    QCOMPARE(sheet.message, QStringLiteral("You must enter a task name to Save the task."));
    QCOMPARE(editorClosed(window), !staysOpen);
    // Neither answer writes anything, so the crontab stays empty.
    QCOMPARE(root.tab(), QString());
}

// Each row names one change made before closing. "nothing" is the only row that must close without
// asking. "annual date while weekly" checks that a date picked on a tab that is not shown still
// counts as a change.
void tst_SCTaskEditors::closeBoxAsksOnlyWhenSomethingChanged_data() {
    QTest::addColumn<QString>("change"); // what the user changes before closing
    QTest::addColumn<bool>("asks");
    QTest::newRow("nothing") << "" << false;
    QTest::newRow("name") << "name" << true;
    QTest::newRow("weekday only") << "weekday" << true;
    QTest::newRow("minute only") << "minute" << true;
    QTest::newRow("frequency") << "frequency" << true;
    QTest::newRow("annual date while weekly") << "annual date" << true;
    QTest::newRow("new task") << "new" << true;
}

void tst_SCTaskEditors::closeBoxAsksOnlyWhenSomethingChanged() {
    QFETCH(QString, change);
    QFETCH(bool, asks);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kWeeklySnapshot;
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    // Any sheet asked is answered with Cancel, which keeps the editor open.
    SCScopedSheetAnswers answers({kSCSheetOtherReturn});
    SCMainWindowController window;
    // The "new" row opens an empty editor, and every other row opens the stored weekly task.
    SCWindowControllerBase* edit = openSnapshotEditor(window, change != "new");
    QVERIFY(edit);
    // A new editor counts as changed once a name is typed.
    if (change == "new") {
        edit->taskName()->setText("Something");
    }
    if (change == "name") {
        edit->taskName()->setText("Another");
    } else if (change == "weekday") {
        edit->weekView()->dayButton(5)->click();
    } else if (change == "minute") {
        edit->timeView()->setMin(46);
    } else if (change == "frequency") {
        edit->frequencyButton()->setCurrentIndex(2);
    } else if (change == "annual date") {
        // Clicks the annual calendar cell found from the selected day plus the calendar's
        // startOffset, while the weekly tab stays shown.
        const int today = edit->calendarView()->selectedDay().date().day();
        edit->calendarView()->cell(edit->calendarView()->startOffset() + today)->click();
    }
    // The editor is shown so close() goes through the window's close handling.
    edit->show();
    // QWidget::close returns false when the close is refused. Here that happens exactly when the
    // save sheet is asked, because it is answered with Cancel.
    QCOMPARE(edit->close(), !asks);
    settle();
    QCOMPARE(answers.asked().size(), size_t(asks ? 1 : 0));
    // "Cancel" in the save sheet goes back to editing.
    QCOMPARE(editorClosed(window), !asks);
}

// Each row stores a date that cannot always be shown in the current month, given today's date and
// the schedule type: 4 is annual and 1 is monthly, with month -1. The calendar shows the next date
// that has the stored day. For example, 29 February stored in 2026 shows in 2028, and the 31st on
// 10 April 2026 shows as 31 May.
void tst_SCTaskEditors::storedDateIsShownAndKept_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<int>("scheduleType");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("day");
    QTest::addColumn<QDate>("shown"); // the date the tab's calendar shows
    QTest::newRow("29 February in a common year")
        << QDate(2026, 4, 10) << 4 << 2 << 29 << QDate(2028, 2, 29);
    QTest::newRow("monthly 31st in April")
        << QDate(2026, 4, 10) << 1 << -1 << 31 << QDate(2026, 5, 31);
    QTest::newRow("monthly 30th in February")
        << QDate(2026, 2, 10) << 1 << -1 << 30 << QDate(2026, 3, 30);
    QTest::newRow("monthly 29th in a leap February")
        << QDate(2028, 2, 10) << 1 << -1 << 29 << QDate(2028, 2, 29);
}

void tst_SCTaskEditors::storedDateIsShownAndKept() {
    QFETCH(QDate, today);
    QFETCH(int, scheduleType);
    QFETCH(int, month);
    QFETCH(int, day);
    QFETCH(QDate, shown);
    TaskTestRoot root;
    // Sets the test clock to noon on the row's date. The editor works out the shown date from this
    // clock.
    root.clock().Set(QDateTime(today, QTime(12, 0), Qt::LocalTime).toSecsSinceEpoch());
    root.installProducts(kAllProducts);
    TestTask task = kWeeklySnapshot;
    task.execPath = resolved(kDiskmatePath);
    task.scheduleType = int16_t(scheduleType);
    task.month = int16_t(month);
    task.day = int16_t(day);
    root.writeTasks({task});
    // Kept to check that opening and closing the editor rewrote nothing.
    const QString before = root.tab();

    // One answer is queued only so that an unexpected sheet would not block; the test expects no
    // sheet.
    SCScopedSheetAnswers answers({kSCSheetDefaultReturn});
    SCMainWindowController window;
    QVERIFY(selectTask(window, "Snapshot"));
    window.editTask();
    SCWindowControllerBase* edit = window.editTaskController();
    QVERIFY(edit);
    // An annual task opens on tab 3. The selected cell shows the stored day number, for example
    // "29" for 2028-02-29.
    if (scheduleType == 4) {
        QCOMPARE(edit->tabView()->currentIndex(), 3);
        QCOMPARE(edit->calendarView()->selectedDay().date(), shown);
        const int tag = edit->calendarView()->selectedTag();
        QCOMPARE(edit->calendarView()->cell(tag)->text(), QString::number(day));
    } else {
        // A monthly task opens on tab 0, where the selected tag is zero-based: day 31 gives tag
        // 30.
        QCOMPARE(edit->tabView()->currentIndex(), 0);
        QCOMPARE(edit->monthlyCalendarView()->selectedDay().date(), shown);
        const int tag = edit->monthlyCalendarView()->selectedTag();
        QCOMPARE(tag, day - 1);
        QCOMPARE(edit->monthlyCalendarView()->cell(tag)->text(), QString::number(day));
    }

    // Closed unchanged: no save sheet, the crontab as it was.
    QVERIFY(!edit->shouldDisplaySavePrompt());
    edit->show();
    QVERIFY(edit->close());
    settle();
    QCOMPARE(answers.asked().size(), size_t(0));
    QVERIFY(editorClosed(window));
    QCOMPARE(root.tab(), before);
}

// The default answer is Save, the alternate is Don't Save and the other is Cancel. Only Cancel
// keeps the editor open.
void tst_SCTaskEditors::saveSheetButtons_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Save") << kSCSheetDefaultReturn << true << true;
    QTest::newRow("Don't Save") << kSCSheetAlternateReturn << false << true;
    QTest::newRow("Cancel") << kSCSheetOtherReturn << false << false;
}

void tst_SCTaskEditors::saveSheetButtons() {
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, closed);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers({answer});
    SCMainWindowController window;
    // A named scan task with the existing root as its target, so the close has something to ask
    // about.
    SCWindowControllerBase* edit = openNew(window, Editor::Scan);
    edit->taskName()->setText("Weekly scan");
    static_cast<SCOmbrixWindowController*>(edit)->scanSelection()->setStringValue(
        root.systemRoot());
    edit->show();
    // close is refused in every row because the sheet is asked first. Whether the editor closes
    // afterwards depends on the answer, which is checked after settle.
    QVERIFY(!edit->close());
    settle();

    QCOMPARE(answers.asked().size(), size_t(1));
    const SCSheetRequest& sheet = answers.asked().front();
    QCOMPARE(sheet.title, QStringLiteral("Save Ombrix Scan Task"));
    QCOMPARE(sheet.defaultButton, QStringLiteral("Save"));
    QCOMPARE(sheet.alternateButton, QStringLiteral("Don't Save"));
    QCOMPARE(sheet.otherButton, QStringLiteral("Cancel"));
    QCOMPARE(sheet.message, QStringLiteral("Are you sure you want to Save this Task?"));
    // Save is the only answer that writes the task to the crontab.
    QCOMPARE(root.taskNames(), saved ? QStringList{"Weekly scan"} : QStringList());
    QCOMPARE(editorClosed(window), closed);
}

// Each row is a folder name under the root that contains a character the scan editor refuses,
// checked against the expected sheet title. The last row is refused for its length instead.
void tst_SCTaskEditors::unsafeScanTargetIsRefused_data() {
    QTest::addColumn<QString>("name"); // a folder name inside the root
    QTest::addColumn<QString>("sheet");
    const QString unsafe = QStringLiteral("The scan target cannot be scheduled.");
    QTest::newRow("double quote") << "say \"hi\"" << unsafe;
    QTest::newRow("backquote") << "`reboot`" << unsafe;
    QTest::newRow("dollar sign") << "$(reboot)" << unsafe;
    QTest::newRow("backslash") << "back\\slash" << unsafe;
    QTest::newRow("percent sign") << "100%" << unsafe;
    QTest::newRow("line break") << "two\nlines" << unsafe;
    QTest::newRow("tab") << "tab\there" << unsafe;
    QTest::newRow("escape character") << "esc\x1b[0m" << unsafe;
    // A 250-character folder name under the root, checked for the length sheet rather than the
    // character sheet.
    QTest::newRow("too long") << QString(250, QLatin1Char('x'))
                              << QStringLiteral("The scan target's path is too long.");
}

void tst_SCTaskEditors::unsafeScanTargetIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    auto* edit = static_cast<SCOmbrixWindowController*>(openNew(window, Editor::Scan));
    edit->taskName()->setText("Scan");
    // The folder is never created, yet the only sheet asked is the refusal, so this check comes
    // before any existence check.
    edit->scanSelection()->setStringValue(root.systemRoot() + u'/' + name);
    edit->doSave();
    settle();

    // Exactly one sheet, the expected refusal.
    QCOMPARE(answers.titles(), std::vector<QString>{sheet});
    QCOMPARE(root.tab(), QString());
    QVERIFY(!editorClosed(window));
    // The refused path stays in the field so the user can correct it.
    QCOMPARE(edit->scanSelection()->stringValue(), root.systemRoot() + u'/' + name);

    // A harmless path saves.
    QDir(root.systemRoot()).mkpath(QStringLiteral("Shared Files (2) & co."));
    edit->scanSelection()->setStringValue(root.systemRoot() + "/Shared Files (2) & co.");
    edit->doSave();
    settle();
    // The retry in the same editor saves exactly one task.
    QCOMPARE(root.taskNames(), QStringList{"Scan"});
}

// Runs the failure once for a new task and once for a stored one.
void tst_SCTaskEditors::failedCrontabWriteKeepsTheEditorOpen_data() {
    QTest::addColumn<bool>("existing");
    QTest::newRow("new task") << false;
    QTest::newRow("existing task") << true;
}

void tst_SCTaskEditors::failedCrontabWriteKeepsTheEditorOpen() {
    QFETCH(bool, existing);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kWeeklySnapshot;
    task.execPath = resolved(kDiskmatePath);
    if (existing) {
        // A new-task row leaves the crontab empty, so before is then empty as well.
        root.writeTasks({task});
    }
    const QString before = root.tab();
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    SCWindowControllerBase* edit = openSnapshotEditor(window, existing);
    QVERIFY(edit);
    edit->taskName()->setText(existing ? "Renamed" : "Nightly");
    edit->timeView()->setHour(5);

    // Makes the crontab install fail with this message, which the error sheet must include.
    root.crontab().FailInstall("crontab: disk full");
    edit->doSave();
    settle();
    QCOMPARE(answers.titles(), std::vector<QString>{"The task could not be saved."});
    QVERIFY(answers.asked().front().message.contains("crontab: disk full"));
    QVERIFY(!editorClosed(window));
    // The failed save leaves the crontab text exactly as it was.
    QCOMPARE(root.tab(), before);
    // The user's entries stay in the editor so the save can be tried again.
    QCOMPARE(edit->timeView()->selectedHour(), 5);
    // The table still shows the block as it is in the crontab.
    QCOMPARE(window.dataSource()->rowCount(), existing ? 1 : 0);

    // Cancelling leaves nothing behind that a later write would put into the crontab.
    if (existing) {
        // Cancelling the failed edit closes the editor without a sheet.
        edit->doCancel();
        QVERIFY(editorClosed(window));
        // Sets column 1 of the first row through the model. Then, once installs work again, the
        // whole table is written straight through SaveCrontabTasks, which must return 0 and leave
        // the crontab text as before.
        window.dataSource()->setData(window.dataSource()->index(0, 1), "Shown", Qt::EditRole);
        root.crontab().Heal();
        QVERIFY(SaveCrontabTasks(window.dataSource()->cronArray()) == 0);
        QCOMPARE(root.tab(), before);
        return;
    }
    // Saving again once the crontab can be written saves the task once.
    root.crontab().Heal();
    edit->doSave();
    settle();
    QVERIFY(editorClosed(window));
    QCOMPARE(root.taskNames(), QStringList{"Nightly"});
}

// Each row has: whether a stored task is edited, what another program changes meanwhile, the table
// names shown after the sheet, and the names saved after the retry. The second row repeats the
// first with the other CrontabKind. In the rename row the retry overwrites "Theirs" with
// "Renamed". A new task is added after the tasks already there.
void tst_SCTaskEditors::changeByAnotherProgramIsReloadedAndTheEntriesKept_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<OtherChange>("change");
    QTest::addColumn<QStringList>("shownAfterSheet");
    QTest::addColumn<QStringList>("savedAfterRetry");
    QTest::addColumn<CrontabKind>("crontab");
    // An edited task still there is the one saved again; one deleted meanwhile comes back as a
    // new task with the entries.
    QTest::newRow("edit, a task added")
        << true << OtherChange::AddTask << QStringList{"Snapshot", "Other"}
        << QStringList{"Renamed", "Other"} << CrontabKind::InMemory;
    QTest::newRow("edit, a task added, through the crontab command")
        << true << OtherChange::AddTask << QStringList{"Snapshot", "Other"}
        << QStringList{"Renamed", "Other"} << CrontabKind::StandInCommand;
    QTest::newRow("edit, the task renamed")
        << true << OtherChange::RenameFirst << QStringList{"Theirs"} << QStringList{"Renamed"}
        << CrontabKind::InMemory;
    QTest::newRow("edit, the task deleted") << true << OtherChange::DeleteFirst << QStringList{}
                                            << QStringList{"Renamed"} << CrontabKind::InMemory;
    QTest::newRow("new task, a task added")
        << false << OtherChange::AddTask << QStringList{"Snapshot", "Other"}
        << QStringList{"Snapshot", "Other", "Renamed"} << CrontabKind::InMemory;
}

void tst_SCTaskEditors::changeByAnotherProgramIsReloadedAndTheEntriesKept() {
    QFETCH(bool, existing);
    QFETCH(OtherChange, change);
    QFETCH(QStringList, shownAfterSheet);
    QFETCH(QStringList, savedAfterRetry);
    QFETCH(CrontabKind, crontab);
    TaskTestRoot root(crontab);
    root.installProducts(kAllProducts);
    TestTask task = kWeeklySnapshot;
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    SCWindowControllerBase* edit = openSnapshotEditor(window, existing);
    QVERIFY(edit);
    edit->taskName()->setText("Renamed");
    edit->timeView()->setHour(5);

    // The crontab changes after the editor opened, so the editor's save finds it changed.
    changeAsAnotherProgram(change);
    const QString theirs = root.tab();
    edit->doSave();
    settle();
    // The save is refused with one sheet, and the other program's text is left as it wrote it.
    QCOMPARE(answers.titles(), std::vector<QString>{"The tasks were changed by another program."});
    QCOMPARE(root.tab(), theirs);
    // The table has been reloaded from the changed crontab, while the editor keeps the user's
    // entries.
    QCOMPARE(tableNames(window), shownAfterSheet);
    QVERIFY(!editorClosed(window));
    QCOMPARE(edit->taskName()->text(), QStringLiteral("Renamed"));
    QCOMPARE(edit->timeView()->selectedHour(), 5);

    // The retry saves without a second sheet, and the table then matches the crontab.
    edit->doSave();
    settle();
    QCOMPARE(answers.titles().size(), size_t(1));
    QVERIFY(editorClosed(window));
    QCOMPARE(root.taskNames(), savedAfterRetry);
    QCOMPARE(tableNames(window), savedAfterRetry);
    if (existing) {
        // The edited task keeps minute 45 and day 3 with the new hour 5.
        QVERIFY(root.tab().contains(QStringLiteral(" 45 5 * * 3 ")));
    }
}

void tst_SCTaskEditors::longNameIsRefused() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    // QChar(0xE9) takes two bytes, which the byte count in the next comment relies on.
    SCWindowControllerBase* edit = openNew(window, Editor::Snapshot);
    // 63 two-byte letters are 126 bytes: the longest name a task keeps whole.
    edit->taskName()->setText(QString(63, QChar(0xE9)));
    edit->doSave();
    settle();
    QVERIFY(answers.asked().empty());
    QVERIFY(editorClosed(window));
    QCOMPARE(root.taskNames(), QStringList{QString(63, QChar(0xE9))});

    // Opens a second, new snapshot editor through the window.
    window.custorixWindow();
    edit = window.editTaskController();
    // 63 two-byte letters plus one ASCII letter make 127 bytes, one more than a task keeps whole.
    edit->taskName()->setText(QString(63, QChar(0xE9)) + QLatin1Char('x'));
    edit->doSave();
    settle();
    QCOMPARE(answers.titles(), std::vector<QString>{"The task name is too long."});
    QVERIFY(!editorClosed(window));
    // The refused name adds nothing, so only the first task remains.
    QCOMPARE(root.taskNames().size(), 1);
}

// With the clock at 10:30, a daily time strictly later today begins today. The same minute or an
// earlier time begins tomorrow.
void tst_SCTaskEditors::dailyNote_data() {
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("note");
    const QString today =
        QStringLiteral("Based on the current time setting, this task will begin today.");
    const QString tomorrow =
        QStringLiteral("Based on the current time setting, this task will begin tomorrow.");
    // The test's clock says 10:30.
    QTest::newRow("this very minute") << 10 << 30 << tomorrow;
    QTest::newRow("a minute later") << 10 << 31 << today;
    QTest::newRow("earlier this morning") << 9 << 59 << tomorrow;
    QTest::newRow("tonight") << 23 << 0 << today;
}

void tst_SCTaskEditors::dailyNote() {
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QString, note);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCMainWindowController window;
    SCWindowControllerBase* edit = openNew(window, Editor::Snapshot);
    // Index 2 is daily, the frequency that shows this note.
    edit->frequencyButton()->setCurrentIndex(2);
    edit->timeView()->setHour(hour);
    edit->timeView()->setMin(minute);
    // The clock tells the editor when the user changes the time.
    SCNotificationCenter::defaultCenter().post(ChangeDailyDayNotification, edit->timeView());
    // The note label must read as the row expects.
    QCOMPARE(edit->todayDate()->text(), note);
}

// The frame name is the key, with "NSWindow Frame " in front, under which the editor's position is
// stored in the user defaults.
void tst_SCTaskEditors::windowTitleAndFrame() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    SCWindowControllerBase* edit = openNew(window, Editor::Update);
    QCOMPARE(edit->windowTitle(), QStringLiteral("   Add Product Update Task"));
    QCOMPARE(edit->frameName(), QStringLiteral("Add Renovix Task2.0.1"));
    // A distinct position, so restoring it can be told apart from the default one.
    edit->move(140, 90);
    const QPoint inside = edit->geometry().topLeft();
    // Cancelling an unchanged editor closes it without a sheet and stores its frame.
    edit->doCancel();
    QVERIFY(editorClosed(window));
    QVERIFY(answers.asked().empty());
    QVERIFY(QorUserDefaults().StringForKey("NSWindow Frame Add Renovix Task2.0.1"));

    edit = openNew(window, Editor::Update);
    // A later editor of the same kind opens at the stored position.
    QCOMPARE(edit->geometry().topLeft(), inside);
}

void tst_SCTaskEditors::scanTargetByDropAndByPanel() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    // Sets up the media folder and the data volume that the panel and the drop use.
    SCTestVolumes volumes;
    SCScopedSheetAnswers answers({kSCSheetDefaultReturn});
    SCMainWindowController window;
    auto* edit = static_cast<SCOmbrixWindowController*>(openNew(window, Editor::Scan));
    edit->taskName()->setText("Backup disk");

    // Nothing chosen yet: the sheet's "Select" opens the panel.
    edit->doSave();
    settle();
    QCOMPARE(answers.titles(), std::vector<QString>{"No Scan Selection made."});
    QVERIFY(edit->scanTargetPanel());
    QCOMPARE(edit->scanTargetPanel()->windowTitle(), QStringLiteral("Select a scan target:"));
    // The media folder itself is no target; what is inside it is.
    edit->scanTargetPanel()->setDirectory(volumes.media());
    // Accepting the media folder itself leaves the panel open.
    edit->scanTargetPanel()->accept();
    QVERIFY(edit->scanTargetPanel()->isVisible());
    edit->scanTargetPanel()->setDirectory(volumes.dataVolume());
    // The file-name field of the Qt file dialog is found by its object name so a file can be typed
    // in.
    auto* name = edit->scanTargetPanel()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY(name);
    name->setText(QStringLiteral("report.txt"));
    edit->scanTargetPanel()->accept();
    // Waits until the panel is gone after it accepts the file.
    QTRY_VERIFY(!edit->scanTargetPanel());
    QCOMPARE(edit->scanSelection()->stringValue(), volumes.localFile());

    // A volume root dropped on the field shows by name and saves by path.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(volumes.dataVolume())});
    // The drag-enter event is sent before the drop, in the order a real drag delivers them.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit->scanSelection(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(edit->scanSelection(), &drop);
    // The field shows the volume's name, while the saved line below holds its full path.
    QCOMPARE(edit->scanSelection()->text(), QStringLiteral("Data"));
    edit->doSave();
    settle();
    QVERIFY(editorClosed(window));
    // The path is the last field on the line, quoted and followed by the line end.
    QVERIFY(root.tab().contains("\"path\" \"" + volumes.dataVolume() + "\"\n"));
}

void tst_SCTaskEditors::updateEditorProductMenu() {
    TaskTestRoot root;
    // Every product except kPalisade is installed. The menu below lists the six entries expected
    // with that set.
    root.installProducts(kAllProducts & ~kPalisade);
    TestTask task = kWeeklySnapshot;
    task.name = "Updates";
    // Kind 1 and the Renovix exec path make this an update task. The stored event data decides
    // which product the menu selects.
    task.kind = 1;
    task.execPath = resolved(kRenovixPath);
    task.eventData = "\"exAG\" \"-update RVtg\"";
    root.writeTasks({task});
    SCScopedSheetAnswers answers({kSCSheetAlternateReturn});
    SCMainWindowController window;
    QVERIFY(selectTask(window, "Updates"));
    window.editTask();
    auto* edit = qobject_cast<SCRenovixWindowController*>(window.editTaskController());
    QVERIFY(edit);
    QStringList rows;
    for (int i = 0; i < edit->productButton()->count(); ++i) {
        rows << edit->productButton()->itemText(i);
    }
    QCOMPARE(rows, (QStringList{"All Products", "Virus Definitions", "Tavrin Ombrix",
                                "Tavrin Gearbox", "Tavrin Veilguard", "Renovix"}));
    QCOMPARE(edit->productButton()->currentText(), QStringLiteral("Tavrin Gearbox"));
    // Loading the stored product does not count as a change.
    QVERIFY(!edit->shouldDisplaySavePrompt());
    edit->productButton()->setCurrentText(QStringLiteral("Renovix"));
    // A different product changes the event data, so closing asks the save sheet, which is
    // answered with Don't Save.
    QVERIFY(edit->isEventDataChanged());
    edit->show();
    QVERIFY(!edit->close());
    settle();
    QCOMPARE(answers.titles(), std::vector<QString>{"Save Product Update Task"});
}

// Builds six rows for each editor kind, 24 rows in all. Ctrl+S with entries saves at once. Ctrl+S
// untouched asks for a name. Ctrl+W or Escape with entries asks the kind's save sheet, whose
// Cancel keeps the editor open. Untouched, Ctrl+W and Escape close it without a sheet.
void tst_SCTaskEditors::keysInEveryEditor_data() {
    QTest::addColumn<Editor>("editor");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("entered");  // whether the user filled in the task before the key
    QTest::addColumn<QString>("sheet"); // the sheet the key brings up, answered with Cancel
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("closed");
    for (Editor kind : {Editor::Scan, Editor::Update, Editor::Snapshot, Editor::Defrag}) {
        const char* name = kEditorNames[int(kind)];
        // The save-sheet title differs for each kind.
        const QString save = kind == Editor::Scan       ? "Save Ombrix Scan Task"
                             : kind == Editor::Update   ? "Save Product Update Task"
                             : kind == Editor::Snapshot ? "Save Custorix Snapshot Task"
                                                        : "Save Defragment Files Task";
        QTest::addRow("%s, Ctrl+S with entries", name)
            << kind << "Ctrl+S" << true << "" << true << true;
        QTest::addRow("%s, Ctrl+S untouched", name)
            << kind << "Ctrl+S" << false << "No name entered for the Task." << false << false;
        QTest::addRow("%s, Ctrl+W with entries", name)
            << kind << "Ctrl+W" << true << save << false << false;
        QTest::addRow("%s, Ctrl+W untouched", name)
            << kind << "Ctrl+W" << false << "" << false << true;
        QTest::addRow("%s, Escape with entries", name)
            << kind << "Esc" << true << save << false << false;
        QTest::addRow("%s, Escape untouched", name)
            << kind << "Esc" << false << "" << false << true;
    }
}

void tst_SCTaskEditors::keysInEveryEditor() {
    QFETCH(Editor, editor);
    QFETCH(QString, key);
    QFETCH(bool, entered);
    QFETCH(QString, sheet);
    QFETCH(bool, saved);
    QFETCH(bool, closed);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers({kSCSheetOtherReturn});
    SCMainWindowController window;
    window.show();
    SCWindowControllerBase* edit = openNew(window, editor);
    if (entered) {
        enterTask(edit, editor, root.systemRoot());
    }
    QVERIFY(showActive(edit));
    // Parses texts such as "Ctrl+S" or "Esc" and splits the first combination into a key and
    // modifiers for keyClick.
    const QKeyCombination combination = QKeySequence(key)[0];
    // The key goes to the focused name field, as it would when typed in the active editor.
    QTest::keyClick(edit->taskName(), combination.key(), combination.keyboardModifiers());
    settle();

    QCOMPARE(answers.titles(),
             sheet.isEmpty() ? std::vector<QString>{} : std::vector<QString>{sheet});
    QCOMPARE(root.taskNames(), saved ? QStringList{"Keyboard task"} : QStringList());
    QCOMPARE(editorClosed(window), closed);
}

// Here the default answer is the sheet's Cancel and the alternate is Quit Without Saving. An
// untouched editor quits without asking.
void tst_SCTaskEditors::quitKeyInAnEditor_data() {
    QTest::addColumn<bool>("entered");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("quits");
    QTest::newRow("untouched") << false << kSCSheetDefaultReturn << false << true;
    QTest::newRow("entries, Cancel") << true << kSCSheetDefaultReturn << true << false;
    QTest::newRow("entries, Quit Without Saving")
        << true << kSCSheetAlternateReturn << true << true;
}

void tst_SCTaskEditors::quitKeyInAnEditor() {
    QFETCH(bool, entered);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, quits);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers({answer});
    SCMainWindowController window;
    int terminated = 0;
    // Counts terminate requests instead of ending the test process.
    window.setTerminateHandler([&] { ++terminated; });
    window.show();
    SCWindowControllerBase* edit = openNew(window, Editor::Snapshot);
    if (entered) {
        enterTask(edit, Editor::Snapshot, root.systemRoot());
    }
    QVERIFY(showActive(edit));
    // Ctrl+Q is sent to the editor, not to the main window.
    QTest::keyClick(edit->taskName(), Qt::Key_Q, Qt::ControlModifier);
    settle();
    QCOMPARE(answers.titles(),
             asks ? std::vector<QString>{"Task Editing in Progress"} : std::vector<QString>{});
    QCOMPARE(terminated, quits ? 1 : 0);
    // Quitting writes nothing, whatever the answer.
    QCOMPARE(root.tab(), QString());
}

// In this sheet the default answer is Cancel and the alternate is Save Anyway.
void tst_SCTaskEditors::missingScanTarget_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::newRow("Cancel") << kSCSheetDefaultReturn << false;
    QTest::newRow("Save Anyway") << kSCSheetAlternateReturn << true;
}

void tst_SCTaskEditors::missingScanTarget() {
    QFETCH(int, answer);
    QFETCH(bool, saved);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers({answer});
    SCMainWindowController window;
    auto* edit = static_cast<SCOmbrixWindowController*>(openNew(window, Editor::Scan));
    edit->taskName()->setText("Removable disk");
    // This folder is never created, so the target does not exist.
    const QString missing = root.systemRoot() + "/media/Backup";
    edit->scanSelection()->setStringValue(missing);
    edit->doSave();
    settle();

    QCOMPARE(answers.titles(),
             std::vector<QString>{"The scan target \u201C" + missing + "\u201D does not exist."});
    QCOMPARE(answers.asked().front().defaultButton, QStringLiteral("Cancel"));
    QCOMPARE(answers.asked().front().alternateButton, QStringLiteral("Save Anyway"));
    QVERIFY(answers.asked().front().message.startsWith("Save the task anyway?"));
    QCOMPARE(editorClosed(window), saved);
    QCOMPARE(root.taskNames(), saved ? QStringList{"Removable disk"} : QStringList());
    if (saved) {
        // The task is saved with the missing path as it was typed.
        QVERIFY(root.tab().contains("\"path\" \"" + missing + "\"\n"));
        // Editing the task later does not ask again about the target it already has.
        QVERIFY(selectTask(window, "Removable disk"));
        window.editTask();
        window.editTaskController()->taskName()->setText("Removable disk 2");
        window.editTaskController()->doSave();
        settle();
        // Still only the first sheet, although the target is still missing.
        QCOMPARE(answers.asked().size(), size_t(1));
        QCOMPARE(root.taskNames(), QStringList{"Removable disk 2"});
    }
}

SC_TEST_MAIN(tst_SCTaskEditors)
#include "tst_SCTaskEditors.moc"
