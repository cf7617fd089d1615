/*
 * Checks the scheduler application's windows for assistive use. The checks are: each visible
 * control has an accessible name and description and is reached by Tab; the task table and the
 * editors' day and time pickers work by keyboard alone; and each window keeps every label and
 * button whole under a doubled font with a high-contrast palette. Each test builds a private root
 * with the products installed, answers sheets through SCScopedSheetAnswers, and opens the main
 * window. It then brings up the window under test. visibleControls feeds both unnamed and
 * unreachable, and CHECK_NONE prints every control they list before failing.
 */
#include "SCAppTestSupport.h"
#include "SCTableColumns.h"
#include "SCCalendarMonthlyView.h"
#include "SCClockView.h"
#include "SCTestMain.h"
#include "SCWeekView.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QScopeGuard>
#include <QTableView>
#include <QToolBar>

using namespace SCTest;

// Every control of every window can be found, named, described and reached by keyboard: what a
// screen reader announces is what the accessibility interfaces answer.

namespace {

// A widget the user operates: it takes the focus by keyboard, or it is a button.
bool isControl(const QWidget* widget) {
    // Buttons count as controls even without Tab focus, so they must be named. Only Tab-focusable
    // ones have to be reached in unreachable.
    return (widget->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractButton*>(widget);
}

// Class name plus the quoted object name, e.g. QLineEdit "taskName", so a failure says which
// widget it means.
QString describe(const QWidget* widget) {
    return QStringLiteral("%1 \"%2\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName());
}

// The controls of window shown now, the window's own parts included.
QList<QWidget*> visibleControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // widget->window() == window leaves out children that are top-level windows of their own,
        // such as sheets. isVisibleTo drops widgets on hidden pages.
        if (widget->window() == window && widget->isVisibleTo(window) && isControl(widget)) {
            controls << widget;
        }
    }
    return controls;
}

// The controls among them that have no accessible name or no description.
QStringList unnamed(QWidget* window) {
    QStringList missing;
    for (QWidget* widget : visibleControls(window)) {
        // Without an interface, nothing else can be asked of the widget, so it is listed once and
        // skipped.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
        if (!face) {
            missing << describe(widget) + QStringLiteral(": no interface");
            continue;
        }
        // Trimmed, so a name or description of blanks only counts as missing.
        if (face->text(QAccessible::Name).trimmed().isEmpty()) {
            missing << describe(widget) + QStringLiteral(": no name");
        }
        if (face->text(QAccessible::Description).trimmed().isEmpty()) {
            missing << describe(widget) + QStringLiteral(": no description");
        }
    }
    return missing;
}

// The controls Tab never reaches, going once round the window's focus chain.
QStringList unreachable(QWidget* window) {
    QSet<QWidget*> reached;
    QWidget* start = QApplication::focusWidget();
    // The walk presses Tab from the current focus, so a window with no focused widget fails with a
    // single entry.
    if (!start) {
        return {QStringLiteral("nothing has the focus")};
    }
    // The walk stops when focus lands on a widget already reached, meaning the chain has come
    // round, or when nothing has focus; 200 caps the number of presses.
    for (int i = 0; i < 200; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || reached.contains(now)) {
            break;
        }
        reached.insert(now);
    }
    QStringList missing;
    for (QWidget* widget : visibleControls(window)) {
        // Disabled controls cannot take focus, so they are not expected in the chain.
        if ((widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() &&
            !reached.contains(widget)) {
            missing << describe(widget);
        }
    }
    return missing;
}

// Evaluates the list once, warns with each entry so every offender appears in the output, then
// fails through QVERIFY2. That returns from the calling test function, so it is used only in void
// test slots.
#define CHECK_NONE(list)                                                                           \
    do {                                                                                           \
        const QStringList found = (list);                                                          \
        for (const QString& item : found) {                                                        \
            qWarning("%s", qPrintable(item));                                                      \
        }                                                                                          \
        QVERIFY2(found.isEmpty(), "see the controls listed above");                                \
    } while (false)

// Returns false when the window never becomes active within QTest's wait, so callers can QVERIFY
// it.
bool showActive(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

} // namespace

class tst_SCAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Order matters: quietWindowWarnings forwards every other message to the handler that was
        // installed before it.
        SCTest::quietOffscreenWarnings();
        SCTest::quietWindowWarnings();
        // Turns accessibility on so the queried interfaces answer with names, descriptions and
        // states.
        QAccessible::setActive(true);
    }
    void everyControlIsNamedAndReachable_data();
    void everyControlIsNamedAndReachable();
    void tableByKeyboardAlone();
    void editorControlsByKeyboardAlone();
    void largeFontLeavesEveryWindowWhole_data();
    void largeFontLeavesEveryWindowWhole();
};

// largeFontLeavesEveryWindowWhole reuses these six rows, so its names must match the strings
// tested there.
void tst_SCAccessibility::everyControlIsNamedAndReachable_data() {
    QTest::addColumn<QString>("window");
    for (const char* window : {"main window", "new-task sheet", "scan editor", "update editor",
                               "snapshot editor", "defragmentation editor"}) {
        QTest::newRow(window) << window;
    }
}

void tst_SCAccessibility::everyControlIsNamedAndReachable() {
    QFETCH(QString, window);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = {QStringLiteral("Snapshot"), 3, 2, -1, 3, 22, 45, 1, QString(),
                     QStringLiteral("\"exAG\"  \"-d0\""), 0};
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    SCScopedSheetAnswers answers;
    SCMainWindowController main;
    // Shown so the toolbar's buttons are among the main window's controls.
    main.toolbar()->show();
    QVERIFY(showActive(&main));
    QWidget* shown = &main;
    if (window == "new-task sheet") {
        main.newTask();
        shown = main.newTaskSheet();
    } else if (window.endsWith("editor")) {
        if (window == "scan editor") {
            main.ombrixWindow();
        } else if (window == "update editor") {
            main.renovixWindow();
        } else if (window == "snapshot editor") {
            main.custorixWindow();
        } else {
            main.defragWindow();
        }
        shown = main.editTaskController();
    }
    QVERIFY(shown);
    QVERIFY(showActive(shown));

    CHECK_NONE(unnamed(shown));
    CHECK_NONE(unreachable(shown));
    // Only editors have frequency pages. Page 0 was checked above, so the loop starts at 1.
    if (auto* editor = qobject_cast<SCWindowControllerBase*>(shown)) {
        // Every frequency page, not only the first.
        for (int page = 1; page < editor->frequencyButton()->count(); ++page) {
            editor->frequencyButton()->setCurrentIndex(page);
            CHECK_NONE(unnamed(shown));
            // Focus is set back into the editor before each Tab walk, since unreachable starts
            // from whatever has focus.
            editor->taskName()->setFocus();
            CHECK_NONE(unreachable(shown));
        }
    }
}

void tst_SCAccessibility::tableByKeyboardAlone() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = {QStringLiteral("Snapshot"), 3, 2, -1, 3, 22, 45, 1, QString(),
                     QStringLiteral("\"exAG\"  \"-d0\""), 0};
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    SCScopedSheetAnswers answers;
    SCMainWindowController main;
    QVERIFY(showActive(&main));
    QTableView* table = main.taskTable();
    table->setFocus();
    // The keyboard is on the name; Space still switches the row's task.
    table->setCurrentIndex(table->model()->index(0, kSCNameColumn));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(table);
    QVERIFY(face && face->tableInterface());
    // The cell is asked for again on each use, so every check reads the state after the last key.
    auto box = [&] { return face->tableInterface()->cellAt(0, kSCEnabledColumn); };
    QCOMPARE(box()->text(QAccessible::Name), QStringLiteral("Snapshot is switched on"));
    QVERIFY(box()->state().checkable);
    QVERIFY(box()->state().checked);
    QVERIFY(!box()->text(QAccessible::Description).isEmpty());

    QTest::keyClick(table, Qt::Key_Space);
    QCOMPARE(box()->text(QAccessible::Name), QStringLiteral("Snapshot is switched off"));
    QVERIFY(!box()->state().checked);
    // A switched-off task stays in the crontab as the same line with a leading '#', e.g. "#45 22 *
    // * 3 "; switching it on again takes the '#' away.
    QVERIFY(root.tab().contains("\n#45 22 * * 3 "));
    QTest::keyClick(table, Qt::Key_Space);
    QVERIFY(box()->state().checked);
    QVERIFY(!root.tab().contains("\n#45 22 * * 3 "));

    // Enter opens the task.
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(main.editTaskController());
    QCOMPARE(main.editTaskController()->taskName()->text(), QStringLiteral("Snapshot"));
}

void tst_SCAccessibility::editorControlsByKeyboardAlone() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers;
    SCMainWindowController main;
    // No task was written, so the snapshot editor opens empty.
    main.custorixWindow();
    SCWindowControllerBase* edit = main.editTaskController();
    QVERIFY(showActive(edit));
    auto nameOf = [](QWidget* widget) {
        return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
    };

    // Weekday: the arrow keys choose, and the picker's name says which day.
    edit->frequencyButton()->setCurrentIndex(1);
    SCWeekView* week = edit->weekView();
    week->setFocus();
    week->restoreSelectedDay(2); // Monday
    QCOMPARE(nameOf(week), QStringLiteral("Weekday, Monday"));
    QTest::keyClick(week, Qt::Key_Right);
    QCOMPARE(week->selectedDay(), 2);
    QCOMPARE(nameOf(week), QStringLiteral("Weekday, Tuesday"));

    // Day of the month: the same.
    edit->frequencyButton()->setCurrentIndex(0);
    SCCalendarMonthlyView* month = edit->monthlyCalendarView();
    month->setFocus();
    const int day = month->selectedDay().date().day();
    // The direction keeps the day inside any month. Below 28 it moves right, e.g. 12 to 13; from
    // 28 on it moves left, e.g. 31 to 30.
    QTest::keyClick(month, day < 28 ? Qt::Key_Right : Qt::Key_Left);
    const int now = month->selectedDay().date().day();
    QCOMPARE(now, day < 28 ? day + 1 : day - 1);
    QCOMPARE(nameOf(month), QStringLiteral("Day of the month, %1").arg(now));

    // Clock: each cell is named, and Up and Down change it.
    SCClockView* clock = edit->timeView();
    QCOMPARE(nameOf(clock->hourCell()), QStringLiteral("Hour"));
    QCOMPARE(nameOf(clock->minuteCell()), QStringLiteral("Minute"));
    clock->minuteCell()->setFocus();
    const int minute = clock->selectedMinute();
    // Same idea for the minute: below 59 Up adds one, and 59 goes Down to 58.
    QTest::keyClick(clock->minuteCell(), minute < 59 ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(clock->selectedMinute(), minute < 59 ? minute + 1 : minute - 1);
    // The cell's accessible Value must follow the selection as a number.
    QCOMPARE(QAccessible::queryAccessibleInterface(clock->minuteCell())->text(QAccessible::Value)
                 .toInt(),
             clock->selectedMinute());
}

void tst_SCAccessibility::largeFontLeavesEveryWindowWhole_data() {
    everyControlIsNamedAndReachable_data();
}

void tst_SCAccessibility::largeFontLeavesEveryWindowWhole() {
    QFETCH(QString, window);
    // Font and palette are application-wide, so the scope guard puts them back even when a check
    // returns early; without it, later tests would run with the large font and dark palette.
    const QFont before = QApplication::font();
    const QPalette palette = QApplication::palette();
    QFont large = before;
    // Doubles the point size, e.g. 9 pt becomes 18 pt.
    large.setPointSizeF(before.pointSizeF() * 2);
    QApplication::setFont(large);
    // High contrast: light text on black.
    QPalette contrast;
    contrast.setColor(QPalette::Window, Qt::black);
    contrast.setColor(QPalette::Base, Qt::black);
    contrast.setColor(QPalette::WindowText, Qt::white);
    contrast.setColor(QPalette::Text, Qt::white);
    contrast.setColor(QPalette::ButtonText, Qt::white);
    contrast.setColor(QPalette::Button, Qt::black);
    contrast.setColor(QPalette::Highlight, Qt::yellow);
    contrast.setColor(QPalette::HighlightedText, Qt::black);
    QApplication::setPalette(contrast);
    auto restore = qScopeGuard([&] {
        QApplication::setFont(before);
        QApplication::setPalette(palette);
    });

    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers;
    SCMainWindowController main;
    main.toolbar()->show();
    QWidget* shown = &main;
    if (window == "new-task sheet") {
        main.newTask();
        shown = main.newTaskSheet();
    } else if (window == "scan editor") {
        main.ombrixWindow();
    } else if (window == "update editor") {
        main.renovixWindow();
    } else if (window == "snapshot editor") {
        main.custorixWindow();
    } else if (window == "defragmentation editor") {
        main.defragWindow();
    }
    if (window.endsWith("editor")) {
        shown = main.editTaskController();
    }
    // The main window is shown before the window under test. When the main window is the one under
    // test, it is simply shown twice.
    QVERIFY(showActive(&main));
    QVERIFY(showActive(shown));
    // Lets pending layout work run under the new font before sizes are read.
    QCoreApplication::processEvents();

    // Every text is shown whole: no label or button is smaller than its text needs, and none
    // reaches out of its window.
    QStringList cut;
    for (QWidget* widget : shown->findChildren<QWidget*>()) {
        if (widget->window() != shown || !widget->isVisibleTo(shown)) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(widget);
        const auto* button = qobject_cast<QAbstractButton*>(widget);
        // Only labels and buttons that show text are checked.
        if ((!label || label->text().isEmpty()) && (!button || button->text().isEmpty())) {
            continue;
        }
        // A word-wrapped label can trade width for lines, so only its height is checked: the
        // height it needs at its current width.
        const QSize needed = label && label->wordWrap()
                                 ? QSize(1, label->heightForWidth(label->width()))
                                 : widget->minimumSizeHint();
        // The widget's rectangle in the window's coordinates must lie wholly inside the window.
        const QRect inWindow(widget->mapTo(shown, QPoint(0, 0)), widget->size());
        if (widget->width() < needed.width() || widget->height() < needed.height() ||
            !shown->rect().contains(inWindow)) {
            cut << QStringLiteral("%1 (%2x%3, needs %4x%5)")
                       .arg(describe(widget))
                       .arg(widget->width())
                       .arg(widget->height())
                       .arg(needed.width())
                       .arg(needed.height());
        }
    }
    CHECK_NONE(cut);
}

SC_TEST_MAIN(tst_SCAccessibility)
#include "tst_SCAccessibility.moc"
