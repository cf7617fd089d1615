/*
 * Drives the scheduler's main window against a TaskTestRoot, which installs products and holds a
 * crontab. The tests cover the toolbar, the new-task sheet, the one-editor rule, the enable
 * switch, deletion, failed crontab writes, changes by another program, quitting, the saved sort,
 * sheet width and column title widths. SCScopedSheetAnswers answers each confirmation sheet with a
 * queued button and records what was asked, so tests can check titles and messages without a user.
 * Tests that click table cells or header sections first show the window and wait until it is
 * exposed.
 */
#include "SCAppTestSupport.h"
#include "SCLocalization.h"
#include "SCTableColumns.h"
#include "SCTestMain.h"

#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace SCTest;

namespace {

// A daily task at 12:00, as its cron line "0 12 * * *" shows, with two quoted arguments and no
// program. Tests copy it and set execPath to an installed product before writing.
const TestTask kDailySnapshot = {
    QStringLiteral("Snapshot"),          3, 3, -1, -1, 12, 0, 1, QString(),
    QStringLiteral("\"exAG\"  \"-d0\""), 0};

// The cron line of the task's entry (the line after its comment).
QString cronLineOf(const QString& tab, const QString& name) {
    // A task's comment line starts with "# Enc=1 Name=<name> ", and the trailing space keeps a
    // name from matching a longer one. The loop stops before the last line because the cron line
    // follows the comment. An empty string means no such entry.
    const QStringList lines = tab.split(QLatin1Char('\n'));
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i].startsWith(QStringLiteral("# Enc=1 Name=%1 ").arg(name))) {
            return lines[i + 1];
        }
    }
    return QString();
}

QStringList toolbarItems(SCMainWindowController& window) {
    QStringList items;
    for (QAction* action : window.toolbar()->actions()) {
        // Separators become "|", so the expected lists alternate item identifiers and separators.
        items << (action->isSeparator() ? QStringLiteral("|") : action->objectName());
    }
    return items;
}

// Clicks the enabled check box of row, as the user does.
void clickSwitch(SCMainWindowController& window, int row) {
    QTableView* table = window.taskTable();
    // Clicks the centre of the Enabled cell, so the table's own check-box editing and the crontab
    // write it triggers both run.
    const QRect cell = table->visualRect(table->model()->index(row, kSCEnabledColumn));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// The two changes the main window writes at once, a row each: "enable" (the switch of the first
// row) and "delete" (of the first row).
void addImmediateChangeRows() {
    QTest::addColumn<QString>("change");
    QTest::newRow("enable") << "enable";
    QTest::newRow("delete") << "delete";
}

void makeImmediateChange(SCMainWindowController& window, const QString& change) {
    if (change == "enable") {
        clickSwitch(window, 0);
    } else {
        // Deletes the selected first row. Like the switch, it writes the crontab with no editor in
        // between.
        window.taskTable()->selectRow(0);
        window.deleteTask();
    }
}

} // namespace

class tst_SCMainWindowController : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        SCTest::quietOffscreenWarnings();
        SCTest::quietWindowWarnings();
    }
    void toolbarHoldsTheInstalledProducts_data();
    void toolbarHoldsTheInstalledProducts();
    void toolbarVisibilityIsRememberedByQuitting();
    void newTaskSheetSpreadsTheRemainingChoices_data();
    void newTaskSheetSpreadsTheRemainingChoices();
    void oneEditorAtATime();
    void enableCheckBoxTogglesTheTask();
    void deleteAsksFirst_data();
    void deleteAsksFirst();
    void failedCrontabWritesAreShown_data();
    void failedCrontabWritesAreShown();
    void changeByAnotherProgramIsReloaded_data();
    void changeByAnotherProgramIsReloaded();
    void quittingAsksOnlyWithUnsavedChanges_data();
    void quittingAsksOnlyWithUnsavedChanges();
    void quitWithoutSavingEndsTheEventLoop();
    void sortArrowAgreesWithTheRowsAfterARestart_data();
    void sortArrowAgreesWithTheRowsAfterARestart();
    void sheetsAreWideEnoughToRead();
    void columnTitlesAreNotCut_data();
    void columnTitlesAreNotCut();
};

void tst_SCMainWindowController::toolbarHoldsTheInstalledProducts_data() {
    QTest::addColumn<int>("products");
    QTest::addColumn<QStringList>("items");
    // Every installed product adds an item after the text item, and each item is followed by a
    // separator.
    QTest::newRow("all products") << int(kAllProducts)
                                  << QStringList{"Text Item Identifier",     "|",
                                                 "Ombrix Item Identifier",   "|",
                                                 "Renovix Item Identifier",  "|",
                                                 "Custorix Item Identifier", "|",
                                                 "Densor Item Identifier",   "|"};
    QTest::newRow("only the update application")
        << int(kRenovix)
        << QStringList{"Text Item Identifier", "|", "Renovix Item Identifier", "|"};
    QTest::newRow("nothing") << 0 << QStringList{"Text Item Identifier", "|"};
}

void tst_SCMainWindowController::toolbarHoldsTheInstalledProducts() {
    QFETCH(int, products);
    QFETCH(QStringList, items);
    TaskTestRoot root;
    root.installProducts(products);
    SCMainWindowController window;
    QCOMPARE(window.toolbar()->objectName(), QStringLiteral("Scheduler Toolbar Identifier"));
    QCOMPARE(toolbarItems(window), items);
    // itemCount counts product items only. With all products the list holds 10 entries, so 10 / 2
    // - 1 = 4; with nothing installed it is 2 / 2 - 1 = 0.
    QCOMPARE(window.itemCount(), int(items.size() / 2 - 1));
    for (QAction* item : window.toolbar()->actions()) {
        if (item->objectName() == "Renovix Item Identifier") {
            QCOMPARE(item->iconText(), QStringLiteral("Product Update"));
            QCOMPARE(item->toolTip(), QStringLiteral("Click to schedule a Tavrin product update."));
            QVERIFY(!item->icon().isNull());
            // Triggering the update item opens an editor titled for that product; the leading
            // spaces are part of the expected title.
            item->trigger();
            QVERIFY(window.editTaskController());
            QCOMPARE(window.editTaskController()->windowTitle(),
                     QStringLiteral("   Add Product Update Task"));
        }
    }
}

void tst_SCMainWindowController::toolbarVisibilityIsRememberedByQuitting() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    int terminated = 0;
    {
        SCMainWindowController window;
        window.show();
        // A first start shows no toolbar.
        QVERIFY(!window.toolbar()->isVisible());
        window.toolbar()->toggleViewAction()->trigger();
        // A terminate handler replaces ending the process, so each quit can be counted while the
        // test keeps running.
        window.setTerminateHandler([&] { ++terminated; });
        window.attemptQuit();
    }
    QCOMPARE(terminated, 1);
    // Quitting stores the toolbar's visibility in the user defaults, and the next window reads it
    // back.
    QVERIFY(QorUserDefaults().BoolForKey(kToolbarVisibleKey));
    SCMainWindowController window;
    window.show();
    QVERIFY(window.toolbar()->isVisible());
}

void tst_SCMainWindowController::newTaskSheetSpreadsTheRemainingChoices_data() {
    QTest::addColumn<int>("products");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<QList<int>>("xs");
    // The row is 500 wide and each choice 84: four keep their places; two share the width with
    // gaps of (500 - 2 * 84) / 3 = 110.
    QTest::newRow("all products") << int(kAllProducts)
                                  << QStringList{"newOMButton", "newRVButton", "newCXButton",
                                                 "newDNButton"}
                                  << QList<int>{32, 148, 264, 380};
    // Only two of the four choices remain, placed with the equal gaps worked out above.
    QTest::newRow("snapshot and defragmentation missing")
        << int(kSweeper | kRenovix) << QStringList{"newOMButton", "newRVButton"}
        << QList<int>{110, 304};
}

void tst_SCMainWindowController::newTaskSheetSpreadsTheRemainingChoices() {
    QFETCH(int, products);
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, xs);
    TaskTestRoot root;
    root.installProducts(products);
    SCMainWindowController window;
    window.show();
    window.newButton()->click();
    QDialog* sheet = window.newTaskSheet();
    QVERIFY(sheet->isVisible());
    QStringList shown;
    QList<int> shownXs;
    for (auto* button : sheet->findChildren<QToolButton*>()) {
        shown << button->objectName();
        shownXs << button->x();
        auto* label =
            sheet->findChild<QLabel*>(QString(button->objectName()).replace("Button", "Label"));
        QVERIFY(label);
        // Each label stays centred under its button.
        QCOMPARE(label->x() + label->width() / 2, button->x() + button->width() / 2);
    }
    QCOMPARE(shown, buttons);
    QCOMPARE(shownXs, xs);

    // A choice closes the sheet and opens its editor.
    sheet->findChild<QToolButton*>("newRVButton")->click();
    QVERIFY(!sheet->isVisible());
    QVERIFY(window.editTaskController());
    QCOMPARE(window.editTaskController()->moduleName(), QStringLiteral("Renovix"));
}

void tst_SCMainWindowController::oneEditorAtATime() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kDailySnapshot;
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    SCScopedSheetAnswers answers;
    SCMainWindowController window;
    window.show();
    QVERIFY(window.editButton()->isEnabled());
    QVERIFY(window.deleteButton()->isEnabled());

    // Opening a new-task editor disables new, edit and delete for as long as any editor is open.
    window.ombrixWindow();
    SCWindowControllerBase* first = window.editTaskController();
    QVERIFY(first);
    QVERIFY(!window.newButton()->isEnabled());
    QVERIFY(!window.editButton()->isEnabled());
    QVERIFY(!window.deleteButton()->isEnabled());
    QVERIFY(window.saveMenuItem()->isEnabled());
    // Resetting would delete the task being edited.
    QVERIFY(!window.resetMenuItem()->isEnabled());

    // Asking for another editor, or selecting a row, leaves the first editor in place and edit
    // still disabled.
    window.renovixWindow();
    window.editTask();
    window.taskTable()->selectRow(0);
    QCOMPARE(window.editTaskController(), first);
    QVERIFY(!window.editButton()->isEnabled());

    // Cancelling closes the editor and restores the buttons; edit and delete then follow the
    // selection again.
    first->doCancel();
    QVERIFY(editorClosed(window));
    QVERIFY(window.newButton()->isEnabled());
    QVERIFY(window.editButton()->isEnabled());
    QVERIFY(window.deleteButton()->isEnabled());
    QVERIFY(!window.saveMenuItem()->isEnabled());
    QVERIFY(window.resetMenuItem()->isEnabled());
    window.taskTable()->clearSelection();
    QVERIFY(!window.editButton()->isEnabled());
    QVERIFY(!window.deleteButton()->isEnabled());
}

void tst_SCMainWindowController::enableCheckBoxTogglesTheTask() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kDailySnapshot;
    task.execPath = resolved(kDiskmatePath);
    task.enabled = 0;
    root.writeTasks({task});
    SCMainWindowController window;
    window.resize(700, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A disabled task's cron line has "#" where an enabled one has a leading space, so both forms
    // keep the same width.
    QVERIFY(cronLineOf(root.tab(), "Snapshot").startsWith("#0 12 * * * "));

    // Each click writes the crontab at once, toggling between the two forms.
    clickSwitch(window, 0);
    QVERIFY(cronLineOf(root.tab(), "Snapshot").startsWith(" 0 12 * * * "));
    QCOMPARE(window.taskTable()->model()->index(0, kSCEnabledColumn).data(Qt::CheckStateRole),
             QVariant(Qt::Checked));
    clickSwitch(window, 0);
    QVERIFY(cronLineOf(root.tab(), "Snapshot").startsWith("#0 12 * * * "));
    QCOMPARE(window.taskTable()->model()->index(0, kSCEnabledColumn).data(Qt::CheckStateRole),
             QVariant(Qt::Unchecked));
}

void tst_SCMainWindowController::deleteAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("left");
    // The default button keeps the task, and the alternate button deletes it.
    QTest::newRow("Don't Delete") << kSCSheetDefaultReturn << QStringList{"First", "Second"};
    QTest::newRow("Delete") << kSCSheetAlternateReturn << QStringList{"First"};
}

void tst_SCMainWindowController::deleteAsksFirst() {
    QFETCH(int, answer);
    QFETCH(QStringList, left);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask first = kDailySnapshot, second = kDailySnapshot;
    first.name = "First", second.name = "Second";
    first.execPath = second.execPath = resolved(kDiskmatePath);
    root.writeTasks({first, second});
    SCScopedSheetAnswers answers({answer});
    SCMainWindowController window;
    QVERIFY(selectTask(window, "Second"));
    window.deleteButton()->click();
    // settle runs before the checks, so the queued answer to the sheet has taken effect.
    settle();
    QCOMPARE(answers.asked().size(), size_t(1));
    const SCSheetRequest& sheet = answers.asked().front();
    QCOMPARE(sheet.title, QStringLiteral("Delete Task"));
    QCOMPARE(sheet.defaultButton, QStringLiteral("Don't Delete"));
    QCOMPARE(sheet.alternateButton, QStringLiteral("Delete"));
    QCOMPARE(sheet.message, QStringLiteral("Are you sure you want to delete this task?"));
    // Deleting Second leaves First; "Don't Delete" leaves both, in the crontab and in the model.
    QCOMPARE(root.taskNames(), left);
    QCOMPARE(window.dataSource()->rowCount(), int(left.size()));
}

void tst_SCMainWindowController::failedCrontabWritesAreShown_data() {
    addImmediateChangeRows();
}

void tst_SCMainWindowController::failedCrontabWritesAreShown() {
    QFETCH(QString, change);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kDailySnapshot;
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    const QString before = root.tab();
    SCScopedSheetAnswers answers({kSCSheetAlternateReturn});
    SCMainWindowController window;
    window.resize(700, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Crontab installs fail with this message until Heal, so the immediate write of the change
    // fails.
    root.crontab().FailInstall("crontab: permission denied");
    makeImmediateChange(window, change);
    settle();
    std::vector<QString> titles = answers.titles();
    QCOMPARE(titles.back(), QStringLiteral("Your crontab could not be written."));
    QVERIFY(answers.asked().back().message.contains("crontab: permission denied"));
    // The failure is shown once, not once per attempt.
    QCOMPARE(std::count(titles.begin(), titles.end(), titles.back()), 1);
    QCOMPARE(root.tab(), before);

    // The change is written with the next one that succeeds.
    root.crontab().Heal();
    // The change stays in the data source's task array, so saving after Heal writes it.
    QCOMPARE(SaveCrontabTasks(window.dataSource()->cronArray()), 0);
    QVERIFY(root.tab() != before);
}

void tst_SCMainWindowController::changeByAnotherProgramIsReloaded_data() {
    addImmediateChangeRows();
}

void tst_SCMainWindowController::changeByAnotherProgramIsReloaded() {
    QFETCH(QString, change);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kDailySnapshot;
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    SCScopedSheetAnswers answers({kSCSheetAlternateReturn});
    SCMainWindowController window;
    window.resize(700, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // An editor of the same task is open with unsaved entries.
    QVERIFY(selectTask(window, task.name));
    window.editTask();
    SCWindowControllerBase* edit = window.editTaskController();
    QVERIFY(edit);
    edit->taskName()->setText("Renamed");

    // Another program adds a task named Other. The window's next write then finds the crontab
    // changed and reloads instead of overwriting it.
    changeAsAnotherProgram(OtherChange::AddTask);
    const QString theirs = root.tab();
    makeImmediateChange(window, change);
    settle();
    QCOMPARE(answers.titles().back(), QStringLiteral("The tasks were changed by another program."));
    // Their crontab stays as they wrote it, and the window's own change is dropped; the switch
    // still reads as checked.
    QCOMPARE(root.tab(), theirs);
    const QStringList both{task.name, "Other"};
    QCOMPARE(tableNames(window), both);
    QCOMPARE(window.dataSource()->data(window.dataSource()->index(0, kSCEnabledColumn),
                                       Qt::CheckStateRole),
             QVariant(Qt::Checked));

    // The editor now edits the task as it was read again.
    QCOMPARE(edit->taskName()->text(), QStringLiteral("Renamed"));
    // Saving from the reloaded editor writes the rename, and Other is kept.
    edit->doSave();
    QVERIFY(editorClosed(window));
    QCOMPARE(root.taskNames(), (QStringList{"Renamed", "Other"}));
}

void tst_SCMainWindowController::quittingAsksOnlyWithUnsavedChanges_data() {
    QTest::addColumn<QString>("editor"); // "", "unchanged", "changed"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<bool>("quits");
    QTest::newRow("no editor") << "" << kSCSheetDefaultReturn << false << true;
    QTest::newRow("editor without changes")
        << "unchanged" << kSCSheetDefaultReturn << false << true;
    // The default button, Cancel, keeps the application running; the alternate button quits.
    QTest::newRow("changes, Cancel") << "changed" << kSCSheetDefaultReturn << true << false;
    QTest::newRow("changes, Quit Without Saving")
        << "changed" << kSCSheetAlternateReturn << true << true;
}

void tst_SCMainWindowController::quittingAsksOnlyWithUnsavedChanges() {
    QFETCH(QString, editor);
    QFETCH(int, answer);
    QFETCH(bool, asks);
    QFETCH(bool, quits);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask task = kDailySnapshot;
    task.execPath = resolved(kDiskmatePath);
    root.writeTasks({task});
    SCScopedSheetAnswers answers({answer});
    SCMainWindowController window;
    int terminated = 0;
    window.setTerminateHandler([&] { ++terminated; });
    window.show();
    if (!editor.isEmpty()) {
        window.taskTable()->selectRow(0);
        window.editTask();
        QVERIFY(window.editTaskController());
        if (editor == "changed") {
            window.editTaskController()->taskName()->setText("Changed");
        }
    }
    // The close box quits; the window itself never closes.
    QVERIFY(!window.close());
    settle();
    QVERIFY(window.isVisible());
    // Only an editor with changes asks; an untouched editor lets the application quit without a
    // sheet.
    QCOMPARE(answers.titles(),
             asks ? std::vector<QString>{"Task Editing in Progress"} : std::vector<QString>{});
    if (asks) {
        QCOMPARE(answers.asked().front().defaultButton, QStringLiteral("Cancel"));
        QCOMPARE(answers.asked().front().alternateButton, QStringLiteral("Quit Without Saving"));
        QCOMPARE(answers.asked().front().message,
                 QStringLiteral("Are you sure you want to quit without saving?"));
    }
    QCOMPARE(terminated, quits ? 1 : 0);
}

void tst_SCMainWindowController::quitWithoutSavingEndsTheEventLoop() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCScopedSheetAnswers answers({kSCSheetAlternateReturn});
    SCMainWindowController window;
    window.show();
    window.custorixWindow();
    window.editTaskController()->taskName()->setText("Unsaved");
    // Ending the application closes its windows; neither the main window nor the editor may
    // ask again and keep it running.
    QTimer::singleShot(0, &window, [&] { window.close(); });
    // If quitting leaves the loop running, this timer exits with 1 after five seconds and the
    // comparison fails.
    QTimer::singleShot(5000, &window, [] { QCoreApplication::exit(1); });
    // An exit code of 0 means the quit itself ended the loop.
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(answers.titles(), std::vector<QString>{"Task Editing in Progress"});
    QVERIFY(!window.editTaskController());
    // An empty tab shows the unsaved task was never written.
    QCOMPARE(root.tab(), QString());
}

void tst_SCMainWindowController::sortArrowAgreesWithTheRowsAfterARestart_data() {
    QTest::addColumn<bool>("sortedBefore"); // whether the last session sorted by name
    QTest::newRow("no sort saved") << false;
    QTest::newRow("sort by name saved") << true;
}

void tst_SCMainWindowController::sortArrowAgreesWithTheRowsAfterARestart() {
    QFETCH(bool, sortedBefore);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    TestTask second = kDailySnapshot;
    second.execPath = resolved(kDiskmatePath);
    TestTask first = second;
    first.name = QStringLiteral("Zebra");
    second.name = QStringLiteral("Aardvark");
    root.writeTasks({first, second});
    auto names = [](SCMainWindowController& window) {
        QStringList rows;
        QAbstractItemModel* model = window.taskTable()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            rows << model->index(row, kSCNameColumn).data().toString();
        }
        return rows;
    };
    {
        SCMainWindowController window;
        window.show();
        if (sortedBefore) {
            QHeaderView* header = window.taskTable()->horizontalHeader();
            QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(header->sectionViewportPosition(kSCNameColumn) + 5, 5));
            QCOMPARE(header->sortIndicatorSection(), kSCNameColumn);
            QCOMPARE(names(window), (QStringList{"Aardvark", "Zebra"}));
        }
        // savePosition runs while the window still exists, so what it stores is what the next
        // window reads.
        window.savePosition();
    }
    SCMainWindowController window;
    window.show();
    // Crontab order, and no arrow that claims otherwise.
    QCOMPARE(names(window), (QStringList{"Zebra", "Aardvark"}));
    // Section -1 means the sort indicator was cleared, which matches the unsorted crontab order.
    QCOMPARE(window.taskTable()->horizontalHeader()->sortIndicatorSection(), -1);
}

void tst_SCMainWindowController::sheetsAreWideEnoughToRead() {
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCMainWindowController window;
    window.show();
    // The longest message of the application's sheets.
    window.resetMenuItem()->trigger();
    QMessageBox* sheet = nullptr;
    // The sheet may appear only after the trigger returns, so it is polled for.
    QTRY_VERIFY((sheet = SCOpenSheet(&window)));
    const QSize size = sheet->sizeHint();
    // The sheet must be at least 40 average characters wide and wider than it is tall.
    QVERIFY2(size.width() >= 40 * sheet->fontMetrics().averageCharWidth(),
             qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
    QVERIFY(size.width() > size.height());
    QVERIFY(!sheet->iconPixmap().isNull());
    sheet->reject(); // Escape: "Don't Reset"
    settle();
    QVERIFY(!SCOpenSheet(&window));
}

void tst_SCMainWindowController::columnTitlesAreNotCut_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France);
}

void tst_SCMainWindowController::columnTitlesAreNotCut() {
    QFETCH(QLocale, locale);
    // The result is ignored because English has no catalogue, yet its row must still pass.
    SCInstallTranslators(locale);
    TaskTestRoot root;
    root.installProducts(kAllProducts);
    SCMainWindowController window;
    window.show();
    QHeaderView* header = window.taskTable()->horizontalHeader();
    // The last column stretches to the table's edge; the others start at fixed widths.
    for (int column = 0; column + 1 < header->count(); ++column) {
        const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
        // sectionSizeHint is the width the title needs, so in every language each column except
        // the last must be at least that wide.
        QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                 qPrintable(QStringLiteral("%1: %2 < %3")
                                .arg(title)
                                .arg(header->sectionSize(column))
                                .arg(header->sectionSizeHint(column))));
    }
    // Translators are removed here because this class has no cleanup slot.
    SCRemoveTranslators();
}

SC_TEST_MAIN(tst_SCMainWindowController)
#include "tst_SCMainWindowController.moc"
