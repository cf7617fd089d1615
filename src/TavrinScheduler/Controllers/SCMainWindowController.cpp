/*
 * Builds and runs the scheduler's main window. The constructor loads the form, ties each push
 * button to its action, and creates the read-write task data source on the table; awakeFromNib
 * then adds the toolbar, table columns, event handlers and notification observers, and finally Run
 * Now and the journal watcher are added. At most one task editor is open at a time, held in
 * mEditTaskController: while it exists New, Edit, Delete and Reset are off and Save is on, and the
 * EditButtonNotification it posts releases it and restores the actions. Closing the window goes
 * through attemptQuit; only terminate lets a close through.
 */
#include "SCMainWindowController.h"

#include "EventReceiver.h"
#include "PreferencesArguments.h"
#include "SCActivationToken.h"
#include "SCCustorixWindowController.h"
#include "SCDefragWindowController.h"
#include "SCLaunchCommands.h"
#include "SCLaunchJournalWatcher.h"
#include "SCLocalizedString.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"
#include "SCOmbrixWindowController.h"
#include "SCProductPaths.h"
#include "SCRenovixWindowController.h"
#include "SCStringKeys.h"
#include "SCTableColumns.h"
#include "SCTaskDataModel.h"
#include "SCTaskDataSource.h"
#include "SCWindowFrame.h"
#include "ui_MainWindow.h"
#include "ui_NewTaskSheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Keeps a push button in step with the action it stands for.
void bindButton(QPushButton* button, QAction* action) {
    // A click triggers the action, so the button and every menu item sharing that action run the
    // same slot.
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // QAction::changed fires on any property change, enabled included, so the button follows every
    // later enable or disable of the action wherever it is made.
    QObject::connect(action, &QAction::changed, button,
                     [button, action] { button->setEnabled(action->isEnabled()); });
    // changed only fires on later changes, so without this the button would keep the form's state
    // until the action next changes.
    button->setEnabled(action->isEnabled());
}

} // namespace

// mTerminate defaults to leaving the event loop; setTerminateHandler can replace it.
SCMainWindowController::SCMainWindowController(QorEventReceiver* receiver, QWidget* parent)
    : QMainWindow(parent), mReceiver(receiver), mTerminate([] { QCoreApplication::quit(); }) {
    // Runs before the form is built, and whether or not the data source later asks the application
    // to end at once.
    verifyAlias();

    // The form object lives only in the constructor; the widgets setupUi creates belong to this
    // window, so the member pointers taken from it stay valid afterwards.
    Ui::MainWindow form;
    form.setupUi(this);
    mTaskTable = form.taskTable;
    mNewButton = form.newButton;
    mEditButton = form.editButton;
    mDeleteButton = form.deleteButton;
    mTaskCount = form.taskCount;
    mNewAction = form.actionNewTask;
    mEditAction = form.actionEditTask;
    mDeleteAction = form.actionDeleteTask;
    mSaveMenuItem = form.actionSave;
    mResetMenuItem = form.actionResetTasks;
    setWindowIcon(QIcon(QStringLiteral(":/icons/TavrinScheduler.svg")));

    connect(mNewAction, &QAction::triggered, this, &SCMainWindowController::newTask);
    connect(mEditAction, &QAction::triggered, this, &SCMainWindowController::editTask);
    connect(mDeleteAction, &QAction::triggered, this, &SCMainWindowController::deleteTask);
    // With no editor open the triggered action does nothing.
    connect(mSaveMenuItem, &QAction::triggered, this, [this] {
        if (mEditTaskController) {
            mEditTaskController->doSave();
        }
    });
    connect(mResetMenuItem, &QAction::triggered, this,
            [this] { mDataSource->resetDefaults(this); });
    // Close acts on whichever top-level window is active, so it closes an open editor only; with
    // none active it closes this window, which closeEvent turns into an attempt to quit.
    connect(form.actionClose, &QAction::triggered, this, [this] {
        QWidget* active = QApplication::activeWindow();
        (active ? active : this)->close();
    });
    connect(form.actionQuit, &QAction::triggered, this, &SCMainWindowController::attemptQuit);
    connect(form.actionAbout, &QAction::triggered, this, &SCMainWindowController::showAbout);
    bindButton(mNewButton, mNewAction);
    bindButton(mEditButton, mEditAction);
    bindButton(mDeleteButton, mDeleteAction);

    // Must exist before awakeFromNib, which connects to its modelReset and reads its row count.
    mDataSource = new SCTaskDataSource(SCTaskDataSource::Access::ReadWrite, this);
    mDataSource->attachToTable(mTaskTable);
    connect(mDataSource, &SCTaskDataSource::enabledSwitchClicked, this,
            &SCMainWindowController::onOff);
    connect(mDataSource, &SCTaskDataSource::crontabSaveFailed, this,
            &SCMainWindowController::showCrontabFailedSheet);
    // A delete that waits for its answer deletes the re-read task (the old one is gone).
    connect(mDataSource, &SCTaskDataSource::blockReloaded, this,
            [this] { mRowToDelete = mDataSource->rowAfterReload(mRowToDelete); });
    // The window is still built in full after this; the caller reads shouldTerminateAtOnce to
    // decide whether to show it.
    mTerminateAtOnce = mDataSource->awakeFromNib();

    setUpNewTaskSheet();
    // Comes before the toolbar toggle below, because awakeFromNib (through setupToolbar) is what
    // creates mToolbar.
    awakeFromNib();
    if (auto* viewMenu = form.viewMenu) {
        viewMenu->addAction(mToolbar->toggleViewAction());
    }
    // Last, since it inserts Run Now before mDeleteAction and connects to the table's selection
    // model and the data source, which all exist by now.
    setUpLaunchCommands(form.taskMenu, form.viewMenu);
}

SCMainWindowController::~SCMainWindowController() {
    // Unregisters from the notification center and the event receiver first, so neither can call
    // into a window being destroyed.
    SCNotificationCenter::defaultCenter().removeObserver(this);
    if (mReceiver) {
        for (AEEventID id : kSCBringForwardIDs) {
            mReceiver->RemoveHandler(kSCBringForwardClass, id);
        }
    }
    // QPointer's data() is null when the editor is already gone, and deleting null does nothing.
    delete mEditTaskController.data();
}

void SCMainWindowController::awakeFromNib() {
    setupToolbar();
    // The window is not shown yet: the toolbar's own setting is what counts.
    const bool shown = !mToolbar->isHidden();
    // Flips the toolbar only when the default disagrees: a default of false with the toolbar not
    // hidden hides it.
    if (QorUserDefaults().BoolForKey(kToolbarVisibleKey) != shown) {
        mToolbar->setVisible(!shown);
    }

    // The state with no editor and no selection; selectionChanged at the end of this method turns
    // Edit and Delete on if a row gets selected.
    mNewAction->setEnabled(true);
    mEditAction->setEnabled(false);
    mDeleteAction->setEnabled(false);

    connect(mTaskTable, &QTableView::doubleClicked, this, &SCMainWindowController::editTask);
    // Enter on a row opens it, for the keyboard (not the view's "activated": on a desktop set to
    // open items with a single click, that would open the editor with every click).
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Qt::WidgetShortcut fires only while the table itself has focus, so Return and the
        // keypad's Enter elsewhere keep their usual meaning.
        auto* enter =
            new QShortcut(QKeySequence(key), mTaskTable, nullptr, nullptr, Qt::WidgetShortcut);
        connect(enter, &QShortcut::activated, this, &SCMainWindowController::editTask);
    }
    restoreTableColumns();

    if (mReceiver) {
        for (AEEventID id : kSCBringForwardIDs) {
            // One handler per product's event ID, all leading to myHandler; the destructor removes
            // the same IDs.
            mReceiver->InstallHandler(kSCBringForwardClass, id,
                                      [this](const AppleEvent& event) { myHandler(event); });
        }
    }

    mEditTaskController = nullptr;
    // Save stays off until setupAndStartEditTask opens an editor, and changeButtons turns it off
    // again when that editor reports it is done.
    mSaveMenuItem->setEnabled(false);

    SCNotificationCenter& center = SCNotificationCenter::defaultCenter();
    center.addObserver(this, &SCMainWindowController::updateDisplay, AddRowNotification);
    center.addObserver(this, &SCMainWindowController::changeButtons, EditButtonNotification);
    connect(mTaskTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SCMainWindowController::selectionChanged);
    // A model reset clears the selection without saying so.
    connect(mDataSource, &QAbstractItemModel::modelReset, this,
            &SCMainWindowController::selectionChanged);
    connect(mDataSource, &QAbstractItemModel::modelReset, this,
            &SCMainWindowController::updateTaskCount);
    // Frame and columns are saved as the application ends, whatever way it is quit.
    connect(qApp, &QCoreApplication::aboutToQuit, this, &SCMainWindowController::savePosition);

    // Scrolls so the second row is in view, then selects the first; with one row only the
    // selection is made, with none neither.
    if (mDataSource->rowCount() > 1) {
        mTaskTable->scrollTo(mDataSource->index(1, 0));
    }
    if (mDataSource->rowCount() > 0) {
        mTaskTable->selectRow(0);
    }
    // Called directly because an empty table emits no selection signal, yet the actions must still
    // match the state.
    selectionChanged();
    updateTaskCount();

    (void)SCRestoreWindowFrame(this, QLatin1String(kMainWindowFrameName));
}

void SCMainWindowController::applicationDidFinishLaunching() {
    // Only repaints the visible rows; no task is read again here.
    mTaskTable->viewport()->update();
}

// --- Toolbar -------------------------------------------------------------------------------

QStringList SCMainWindowController::toolbarDefaultItemIdentifiers() {
    // The text label comes first, then the products in the order setupToolbar adds them; the
    // allowed list also accepts a separator.
    return {kTextItemIdentifier, kOmbrixItemIdentifier, kRenovixItemIdentifier,
            kCustorixItemIdentifier, kDensorItemIdentifier};
}

QStringList SCMainWindowController::toolbarAllowedItemIdentifiers() {
    return {kTextItemIdentifier,    kCustorixItemIdentifier, kOmbrixItemIdentifier,
            kRenovixItemIdentifier, kDensorItemIdentifier,   QStringLiteral("Separator")};
}

void SCMainWindowController::setupToolbar() {
    mToolbar = new QToolBar(tr("Toolbar"), this);
    mToolbar->setObjectName(QLatin1String(kSchedulerToolbarIdentifier));
    mToolbar->setMovable(false);
    mToolbar->setFloatable(false);
    mToolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mToolbar->setIconSize(QSize(32, 32));
    addToolBar(Qt::TopToolBarArea, mToolbar);

    mToolbarText = new QLabel(tr("Schedule a task:"), mToolbar);
    mToolbarText->setMargin(6);
    mToolbarText->setMinimumWidth(130);
    mToolbarText->setMaximumWidth(215);
    QAction* text = mToolbar->addWidget(mToolbarText);
    text->setObjectName(QLatin1String(kTextItemIdentifier));
    mToolbar->addSeparator();

    // Reset because addProductItem uses the running count to place each menu entry after the
    // previous one.
    mItemCount = 0;
    // Each product gets an item only when its executable path global tests true; the order here is
    // the toolbar's order.
    if (gScanExecPath) {
        addProductItem(kOmbrixItemIdentifier, SCLocalizedString(kSCOmbrixScanKey),
                       tr("New Ombrix Scan Task…"), tr("Click to schedule an Ombrix scan."),
                       QStringLiteral(":/icons/omb_app_icon.svg"),
                       &SCMainWindowController::ombrixWindow);
    }
    if (gRenovixExecPath) {
        addProductItem(
            kRenovixItemIdentifier, SCLocalizedString(kSCProductUpdateKey),
            tr("New Product Update Task…"), tr("Click to schedule a Tavrin product update."),
            QStringLiteral(":/icons/RV_app_icon.svg"), &SCMainWindowController::renovixWindow);
    }
    if (gDiskmateExecPath) {
        addProductItem(
            kCustorixItemIdentifier, SCLocalizedString(kSCCustorixSnapshotKey),
            tr("New Custorix Snapshot Task…"), tr("Click to schedule a Custorix Snapshot task."),
            QStringLiteral(":/icons/CX_app_icon.svg"), &SCMainWindowController::custorixWindow);
    }
    if (gDensorExecPath) {
        addProductItem(
            kDensorItemIdentifier, SCLocalizedString(kSCDefragmentFilesKey),
            tr("New Defragmentation Task…"), tr("Click to schedule volume defragmentation."),
            QStringLiteral(":/icons/DN_app_icon.svg"), &SCMainWindowController::defragWindow);
    }
}

void SCMainWindowController::addProductItem(const char* identifier, const QString& label,
                                            const QString& menuText, const QString& toolTip,
                                            const QString& icon,
                                            void (SCMainWindowController::*action)()) {
    auto* item = new QAction(QIcon(icon), menuText, this);
    item->setObjectName(QLatin1String(identifier));
    item->setIconText(label);
    item->setToolTip(toolTip);
    item->setStatusTip(toolTip);
    connect(item, &QAction::triggered, this, action);
    mToolbar->addAction(item);
    mToolbar->addSeparator();
    // Counted before placing, so the first item goes right after New Task and each later one after
    // the item before it.
    ++mItemCount;
    // The same choices in the file menu, after New Task.
    if (QMenu* fileMenu = findChild<QMenu*>(QStringLiteral("fileMenu"))) {
        const QList<QAction*> actions = fileMenu->actions();
        // Example: New Task at index 2 and this the second item gives next 4, so the item is
        // inserted before the action at index 4; a next at or past the end gives null, which
        // appends.
        const qsizetype next = actions.indexOf(mNewAction) + mItemCount;
        fileMenu->insertAction(next < actions.size() ? actions.at(next) : nullptr, item);
    }
}

// --- Editors -------------------------------------------------------------------------------

template <class Editor>
void SCMainWindowController::openEditor(std::shared_ptr<SCTaskDataModel> task) {
    // A second request while an editor is open is ignored, keeping a single editor.
    if (mEditTaskController) {
        return;
    }
    // Read before the task is moved into the factory; a new task (null) gives a null path, so the
    // path is set only on editors of existing tasks.
    const QString execPath = task ? task->mExecPath() : QString();
    mEditTaskController =
        Editor::sharedInfoWindowControllerWithTable(mTaskTable, std::move(task), this);
    if (mEditTaskController && !execPath.isNull()) {
        mEditTaskController->setmExecPath(execPath);
    }
    if (mEditTaskController) {
        // A quit asked for from the editor follows the same path as the window's close box, asking
        // about unsaved changes.
        connect(mEditTaskController, &SCWindowControllerBase::quitRequested, this,
                &SCMainWindowController::attemptQuit);
    }
    // Returns at once when the factory gave no editor, leaving the actions as they were.
    setupAndStartEditTask();
}

void SCMainWindowController::ombrixWindow() {
    openEditor<SCOmbrixWindowController>(nullptr);
}

void SCMainWindowController::custorixWindow() {
    openEditor<SCCustorixWindowController>(nullptr);
}

void SCMainWindowController::renovixWindow() {
    openEditor<SCRenovixWindowController>(nullptr);
}

void SCMainWindowController::defragWindow() {
    openEditor<SCDefragWindowController>(nullptr);
}

std::shared_ptr<SCTaskDataModel> SCMainWindowController::selectedRow() const {
    const QModelIndexList rows = mTaskTable->selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return nullptr;
    }
    const auto& entries = mDataSource->cronEntries();
    // The first selected row's number indexes cronEntries; a number outside it gives null rather
    // than reading past the end.
    const size_t row = size_t(rows.first().row());
    return row < entries.size() ? entries[row] : nullptr;
}

void SCMainWindowController::editTask() {
    std::shared_ptr<SCTaskDataModel> row = selectedRow();
    if (!row || mEditTaskController) {
        return;
    }
    const QString& path = row->mExecPath();
    // The editor is chosen by the product whose path the task launches, first match in this order;
    // a task matching no product opens nothing.
    if (SCIsProductPath(gDiskmateExecPath, path)) {
        openEditor<SCCustorixWindowController>(row);
    } else if (SCIsProductPath(gScanExecPath, path)) {
        openEditor<SCOmbrixWindowController>(row);
    } else if (SCIsProductPath(gRenovixExecPath, path)) {
        openEditor<SCRenovixWindowController>(row);
    } else if (SCIsProductPath(gDensorExecPath, path)) {
        openEditor<SCDefragWindowController>(row);
    }
}

void SCMainWindowController::setupAndStartEditTask() {
    if (!mEditTaskController) {
        return;
    }
    // Stay off while the editor is open; changeButtons turns them back on when it reports it is
    // done.
    mNewAction->setEnabled(false);
    mEditAction->setEnabled(false);
    mDeleteAction->setEnabled(false);
    // Resetting deletes every task, the one being edited too.
    mResetMenuItem->setEnabled(false);
    mSaveMenuItem->setEnabled(true);
    mEditTaskController->show();
    mEditTaskController->raise();
    mEditTaskController->activateWindow();
}

// --- Notifications -------------------------------------------------------------------------

void SCMainWindowController::changeButtons(const SCNotification& notification) {
    if (mEditTaskController && notification.object == mEditTaskController.data()) {
        mSaveMenuItem->setEnabled(false);
        // The editor may still be inside the call that posted this.
        mEditTaskController->deleteLater();
        // Cleared at once so the checks below already see no editor, though the object lives until
        // deleteLater runs.
        mEditTaskController = nullptr;
        mResetMenuItem->setEnabled(true);
    }
    // Each action is flipped: an enabled one goes off, a disabled one comes on only with no editor
    // left. After an editor ends, New was off since setupAndStartEditTask, so it comes back on.
    if (mNewAction->isEnabled()) {
        mNewAction->setEnabled(false);
    } else if (!mEditTaskController) {
        mNewAction->setEnabled(true);
    }
    const bool rowSelected = mTaskTable->selectionModel()->hasSelection();
    // Edit and Delete also need a selected row to come back on.
    for (QAction* action : {mEditAction, mDeleteAction}) {
        if (action->isEnabled()) {
            action->setEnabled(false);
        } else if (!mEditTaskController && rowSelected) {
            action->setEnabled(true);
        }
    }
}

void SCMainWindowController::selectionChanged() {
    const bool rowSelected = mTaskTable->selectionModel()->hasSelection();
    // While an editor is open a selection never turns Edit and Delete on, but losing the selection
    // still turns them off.
    if (rowSelected && mEditTaskController) {
        return;
    }
    mEditAction->setEnabled(rowSelected);
    mDeleteAction->setEnabled(rowSelected);
}

void SCMainWindowController::updateDisplay(const SCNotification&) {
    if (!mDataSource->mLastColumnSort().isEmpty()) {
        (void)mDataSource->sortTable(mTaskTable, mDataSource->mLastColumnSort());
    }
    mTaskTable->viewport()->update();
    // After a sort the row numbers may point to other tasks, and selectedRow goes by row number,
    // so the selection is dropped.
    if (mDataSource->mSortHasBeenDone()) {
        mTaskTable->clearSelection();
    }
    updateTaskCount();
}

void SCMainWindowController::updateTaskCount() {
    mTaskCount->setText(tr("Tasks: %1").arg(mDataSource->rowCount()));
}

void SCMainWindowController::savePosition() {
    SCSaveWindowFrame(this, QLatin1String(kMainWindowFrameName));
    QorUserDefaults defaults;
    // Stored as base64 under the same key restoreTableColumns reads.
    defaults.SetString(std::string("NSTableView Columns ") + kTableAutosaveName,
                       mTaskTable->horizontalHeader()->saveState().toBase64().toStdString());
    (void)defaults.Synchronize();
}

void SCMainWindowController::restoreTableColumns() {
    QHeaderView* header = mTaskTable->horizontalHeader();
    // The enabled column cannot be resized by the user.
    header->setSectionResizeMode(kSCEnabledColumn, QHeaderView::Fixed);
    // As wide as its title needs in the language shown.
    header->resizeSection(kSCEnabledColumn,
                          std::max(34, header->sectionSizeHint(kSCEnabledColumn)));
    // The other columns start at their usual widths, but never narrower than their titles in
    // the language shown (some translations are longer than the English ones).
    const auto startWidth = [header](int column, int width) {
        header->resizeSection(column, std::max(width, header->sectionSizeHint(column)));
    };
    // These widths are the fallback; a saved header state restored below replaces them.
    startWidth(kSCNameColumn, 190);
    startWidth(kSCTaskNameColumn, 230);
    startWidth(kSCFrequencyColumn, 100);
    startWidth(kSCNextLaunchColumn, header->defaultSectionSize());
    // Row height follows the font: a 17-pixel font gives 27-pixel rows.
    mTaskTable->verticalHeader()->setDefaultSectionSize(mTaskTable->fontMetrics().height() + 10);
    const std::optional<std::string> saved =
        QorUserDefaults().StringForKey(std::string("NSTableView Columns ") + kTableAutosaveName);
    // restoreState leaves the header unchanged and returns false on unreadable data; the result is
    // not used.
    if (saved) {
        (void)header->restoreState(QByteArray::fromBase64(QByteArray::fromStdString(*saved)));
    }
    // The saved state brings back the arrow of the last session's sort, but the rows are in
    // crontab order until the user sorts: the arrow must say so.
    if (!mDataSource->mSortHasBeenDone()) {
        header->setSortIndicatorShown(true);
        // Section -1 shows the arrow on no column.
        header->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

void SCMainWindowController::setUpLaunchCommands(QMenu* taskMenu, QMenu* viewMenu) {
    // The selection is read through the callback each time it is used, so Run Now acts on the row
    // selected at that moment.
    mLaunchCommands = new SCLaunchCommands(this, [this] { return selectedRow(); });
    QAction* runNow = mLaunchCommands->runNowAction();
    // Run Now goes just above Delete in the task menu.
    taskMenu->insertAction(mDeleteAction, runNow);
    viewMenu->addSeparator();
    viewMenu->addAction(mLaunchCommands->notificationsAction());
    // The table's context menu: what can be done with the row under the pointer.
    mTaskTable->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The context menu lists Run Now, Edit and Delete in this order.
    mTaskTable->addActions({runNow, mEditAction, mDeleteAction});
    // Run Now is on whenever a task is selected, even while an editor is open, unlike Edit and
    // Delete.
    const auto followSelection = [this, runNow] { runNow->setEnabled(selectedRow() != nullptr); };
    connect(mTaskTable->selectionModel(), &QItemSelectionModel::selectionChanged, runNow,
            followSelection);
    connect(mDataSource, &QAbstractItemModel::modelReset, runNow, followSelection);
    followSelection();

    // A launch made while the window is open shows in its row as soon as it is journaled.
    mJournalWatcher = new SCLaunchJournalWatcher(QString(), this);
    // Each settled change of the journal makes the data source read the last launches again.
    connect(mJournalWatcher, &SCLaunchJournalWatcher::journalChanged, mDataSource,
            &SCTaskDataSource::reloadLastLaunches);
}

// --- Events --------------------------------------------------------------------------------

void SCMainWindowController::myHandler(const AppleEvent& event) {
    // Qt's Wayland window takes the token from there when it asks to be activated.
    const QByteArray token = SCActivationTokenOf(event);
    // The token is exported only on Wayland and only when the event carried one; elsewhere the
    // environment is left as it is.
    if (!token.isEmpty() && QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        qputenv("XDG_ACTIVATION_TOKEN", token);
    }
    if (isMinimized()) {
        // A minimized window would stay minimized with only raise and activateWindow.
        showNormal();
    }
    show();
    raise();
    activateWindow();
    emit broughtForward();
}

void SCMainWindowController::closeEvent(QCloseEvent* event) {
    // Ending the application closes every window; by then the question has been asked.
    if (mTerminating) {
        // Only while terminate is running does a close go through.
        event->accept();
        return;
    }
    attemptQuit();
    // Ignored so the window stays open; attemptQuit decides whether the application ends.
    event->ignore();
}

void SCMainWindowController::terminate() {
    // The user chose to quit: the editor goes without asking again, and the windows close.
    mTerminating = true;
    // Deleted directly, not through deleteLater, so the editor cannot ask about unsaved changes
    // again while the application ends.
    delete mEditTaskController.data();
    mEditTaskController = nullptr;
    if (mTerminate) {
        mTerminate();
    }
    // Reset after the handler returns, so any later close asks again.
    mTerminating = false;
}

void SCMainWindowController::showAbout() {
    auto* box = new QMessageBox(QMessageBox::NoIcon, tr("About Tavrin Scheduler"),
                                tr("Tavrin Scheduler"), QMessageBox::Ok, this);
    // open() shows the box without blocking, and WA_DeleteOnClose frees it when it is closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setIconPixmap(windowIcon().pixmap(64, 64));
    box->setInformativeText(tr("Schedules scans, updates, snapshots and defragmentation of the "
                               "Tavrin products. Your tasks are kept in your crontab."));
    box->open();
}
