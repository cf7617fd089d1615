// The main window's work on tasks: the new-task sheet, the enabled check box, deleting, and
// quitting while an edit is in progress.

#include "CrontabTasks.h"
#include "PreferencesArguments.h"
#include "QorScheduleErr.h"
#include "SCLocalizedString.h"
#include "SCMainWindowController.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"
#include "SCProductPaths.h"
#include "SCSheet.h"
#include "SCStringKeys.h"
#include "SCTaskDataModel.h"
#include "SCTaskDataSource.h"
#include "SCWindowControllerBase.h"
#include "ui_NewTaskSheet.h"

#include <QLabel>
#include <QLayout>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

// Builds and runs the main window's new-task sheet, and carries out the task commands that change
// the crontab. setUpNewTaskSheet creates the window-modal sheet once, wires each of the four
// choice buttons to its newXXTask slot and scales the hand-placed row to fit its text. newTask
// then deletes the choices whose program path is unset, spreads the rest evenly and opens the
// sheet. Toggling a task on or off and deleting a task both change the data source's task block,
// then save it with SaveCrontabTasks and pass any nonzero status to showCrontabFailedSheet. That
// method's mCrontabSheetUp flag keeps at most one failure sheet open. attemptQuit stores the
// toolbar's visibility, then quits or first asks about an unsaved edit.
void SCMainWindowController::setUpNewTaskSheet() {
    mNewTaskSheet = new QDialog(this);
    Ui::NewTaskSheet form;
    form.setupUi(mNewTaskSheet);
    mNewTaskSheet->setWindowModality(Qt::WindowModal);
    mNewOMButton = form.newOMButton;
    mNewOMLabel = form.newOMLabel;
    mNewRVButton = form.newRVButton;
    mNewRVLabel = form.newRVLabel;
    mNewCXButton = form.newCXButton;
    mNewCXLabel = form.newCXLabel;
    mNewDNButton = form.newDNButton;
    mNewDNLabel = form.newDNLabel;

    // Each entry ties a button and its label to the string key used for the tooltip, accessible
    // name and label text, and to the slot its click calls; the member pointer lets one loop
    // connect all four.
    struct Choice {
        QToolButton* button;
        QLabel* label;
        const char* key;
        QString description;
        const char* icon;
        void (SCMainWindowController::*action)();
    };
    // Built after the mNew fields are taken from the form, so each entry holds the sheet's own
    // widgets.
    const Choice choices[] = {
        {mNewOMButton, mNewOMLabel, kSCOmbrixScanKey, tr("Click to schedule an Ombrix scan."),
         ":/icons/omb_app_icon.svg", &SCMainWindowController::newOBTask},
        {mNewRVButton, mNewRVLabel, kSCProductUpdateKey,
         tr("Click to schedule a Tavrin product update."), ":/icons/RV_app_icon.svg",
         &SCMainWindowController::newRVTask},
        {mNewCXButton, mNewCXLabel, kSCCustorixSnapshotKey,
         tr("Click to schedule a Custorix Snapshot task."), ":/icons/CX_app_icon.svg",
         &SCMainWindowController::newCXTask},
        {mNewDNButton, mNewDNLabel, kSCDefragmentFilesKey,
         tr("Click to schedule volume defragmentation."), ":/icons/DN_app_icon.svg",
         &SCMainWindowController::newDNTask},
    };
    for (const Choice& choice : choices) {
        choice.button->setIcon(QIcon(QLatin1String(choice.icon)));
        choice.button->setToolTip(SCLocalizedString(choice.key));
        // The button shows only its icon; its label is the text beside it.
        choice.button->setAccessibleName(SCLocalizedString(choice.key));
        choice.button->setAccessibleDescription(choice.description);
        choice.label->setText(SCLocalizedString(choice.key));
        connect(choice.button, &QToolButton::clicked, this, choice.action);
    }
    // Runs after the loop has set the localized label texts, because it measures those texts.
    fitChoicesToText(form.buttonContainer, {mNewOMLabel, mNewRVLabel, mNewCXLabel, mNewDNLabel});
    connect(form.cancelNewTaskButton, &QPushButton::clicked, this,
            &SCMainWindowController::cancelNewTask);
    // Escape or closing only hides the sheet, so the dialog and its widgets stay alive for the
    // next newTask.
    connect(mNewTaskSheet, &QDialog::rejected, this, [this] { mNewTaskSheet->hide(); });
}

void SCMainWindowController::fitChoicesToText(QWidget* container, const QList<QLabel*>& labels) {
    // The choices are placed by hand (see newTask), for the usual font size. A larger font or a
    // longer translation spreads the whole row by the same factor, so that every word of a
    // label fits its width; then the labels grow down as far as their lines need.
    double factor = 1.0;
    for (const QLabel* label : labels) {
        const QFontMetrics metrics(label->font());
        for (const QString& word : label->text().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // For a word 92 pixels wide in a label 80 wide, (92 + 8) / 80 gives 1.25; the factor
            // starts at 1, so the row can only grow.
            factor = std::max(factor, (metrics.horizontalAdvance(word) + 8.0) / label->width());
        }
    }
    auto scaled = [factor](const QRect& rect) {
        return QRect(qRound(rect.x() * factor), qRound(rect.y() * factor),
                     qRound(rect.width() * factor), qRound(rect.height() * factor));
    };
    int bottom = 0;
    // Only direct children are moved; each rectangle's position and size are scaled about the
    // container's origin, so the gaps grow with the widgets.
    for (QWidget* child : container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QRect place = scaled(child->geometry());
        if (auto* label = qobject_cast<QLabel*>(child)) {
            // heightForWidth gives the wrapped text's height at the new width; the larger of that
            // and the scaled height is kept.
            place.setHeight(std::max(place.height(), label->heightForWidth(place.width())));
        }
        child->setGeometry(place);
        bottom = std::max(bottom, place.bottom() + 1);
    }
    // Equal minimum and maximum pin the container to this size; the height keeps 4 pixels below
    // the lowest child, or the scaled minimum when that is larger.
    const QSize size(qRound(container->minimumWidth() * factor),
                     std::max(qRound(container->minimumHeight() * factor), bottom + 4));
    container->setMinimumSize(size);
    container->setMaximumSize(size);
}

void SCMainWindowController::newTask() {
    struct Choice {
        // References to the controller's own fields let the loop below null a field when it
        // deletes that widget.
        QToolButton*& button;
        QLabel*& label;
        bool present;
    };
    std::vector<Choice> choices = {
        {mNewOMButton, mNewOMLabel, bool(gScanExecPath)},
        {mNewRVButton, mNewRVLabel, bool(gRenovixExecPath)},
        {mNewCXButton, mNewCXLabel, bool(gDiskmateExecPath)},
        {mNewDNButton, mNewDNLabel, bool(gDensorExecPath)},
    };
    bool anyMissing = false;
    for (Choice& choice : choices) {
        if (choice.present) {
            continue;
        }
        anyMissing = true;
        // The widget is gone for good; its field stays null, so a later call skips this choice
        // even if the program path is set by then.
        delete choice.button;
        choice.button = nullptr;
        delete choice.label;
        choice.label = nullptr;
    }
    if (anyMissing) {
        // The remaining buttons share the row evenly, each label under its button.
        std::vector<Choice*> remaining;
        for (Choice& choice : choices) {
            if (choice.button) {
                remaining.push_back(&choice);
            }
        }
        if (!remaining.empty()) {
            // Activating the layout first makes the container's width current before it is
            // measured.
            mNewTaskSheet->layout()->activate();
            QWidget* container = remaining.front()->button->parentWidget();
            const int n = int(remaining.size());
            const int containerWidth = container->width();
            const int buttonWidth = remaining.front()->button->width();
            // With a container 400 wide and 3 buttons 80 wide, gap = (400 - 240) / 4 = 40, so the
            // buttons go to x = 40, 160 and 280, and 40 pixels remain after the last one.
            const int gap = (containerWidth - n * buttonWidth) / (n + 1);
            for (int i = 0; i < n; ++i) {
                QToolButton* button = remaining[size_t(i)]->button;
                const int x = i * buttonWidth + (i + 1) * gap;
                // The label moves by the same dx, so it keeps its offset from its button.
                const int dx = x - button->x();
                button->move(x, button->y());
                if (QLabel* label = remaining[size_t(i)]->label) {
                    label->move(label->x() + dx, label->y());
                }
            }
        }
    }
    // open shows the sheet window-modal without blocking; each choice slot and cancel then hide
    // it.
    mNewTaskSheet->open();
}

void SCMainWindowController::closeTheNewTaskSheet() {
    mNewTaskSheet->hide();
}

void SCMainWindowController::cancelNewTask() {
    closeTheNewTaskSheet();
}

void SCMainWindowController::newOBTask() {
    closeTheNewTaskSheet();
    ombrixWindow();
}

void SCMainWindowController::newRVTask() {
    closeTheNewTaskSheet();
    renovixWindow();
}

void SCMainWindowController::newCXTask() {
    closeTheNewTaskSheet();
    custorixWindow();
}

void SCMainWindowController::newDNTask() {
    closeTheNewTaskSheet();
    defragWindow();
}

void SCMainWindowController::onOff(int row) {
    const auto& rows = mDataSource->cronEntries();
    ZQorScheduledTaskArray* block = mDataSource->cronArray();
    // A row outside the list, or no task block, changes nothing.
    if (row < 0 || size_t(row) >= rows.size() || !block) {
        return;
    }
    const SCTaskDataModel& clicked = *rows[size_t(row)];
    // Any nonzero enabled value counts as on and becomes 0; a value of 0 becomes 1.
    SetTaskEnabled(clicked.mTask(), clicked.mEnabled() == 0 ? 1 : 0);
    const int32_t status = SaveCrontabTasks(block);
    if (status != 0) {
        showCrontabFailedSheet(status);
    }
    // Repaints even after a failed save, since the task stays changed in memory and the failure
    // sheet says so.
    mTaskTable->viewport()->update();
}

void SCMainWindowController::deleteTask() {
    // The row is kept until the confirmation sheet ends; with no selection, no sheet is shown.
    mRowToDelete = selectedRow();
    if (!mRowToDelete) {
        return;
    }
    // "Delete" is the alternate button, the only answer that removes the task.
    SCBeginSheet(this,
                 {tr("Delete Task"), tr("Don't Delete"), tr("Delete"), QString(),
                  tr("Are you sure you want to delete this task?")},
                 [this](int returnCode) { didEndShouldCloseSheet(returnCode); });
}

void SCMainWindowController::didEndShouldCloseSheet(int returnCode) {
    // Moving the row out and resetting the field clears it before any return, so a later deletion
    // starts clean.
    std::shared_ptr<SCTaskDataModel> row = std::move(mRowToDelete);
    mRowToDelete.reset();
    ZQorScheduledTaskArray* block = mDataSource->cronArray();
    // "Don't Delete", a missing row or a missing block only clears the stored row.
    if (returnCode != kSCSheetAlternateReturn || !row || !block) {
        return;
    }
    RemoveScheduledTask(row->mTask());
    const int32_t status = SaveCrontabTasks(block);
    // Posted whether or not the save worked, since the task is gone from the block either way.
    SCNotificationCenter::defaultCenter().post(AddRowNotification);
    if (status != 0) {
        showCrontabFailedSheet(status);
    }
}

void SCMainWindowController::showCrontabFailedSheet(int32_t status) {
    // A change and the retry of the data source can fail together; one sheet says it.
    if (mCrontabSheetUp) {
        return;
    }
    // reloadBlock runs only for this status; when it succeeds, the list shows the reloaded tasks
    // and the user is asked to repeat the change.
    if (status == kQorSchedErrBlockChanged && mDataSource->reloadBlock()) {
        mCrontabSheetUp = true;
        SCBeginSheet(this,
                     {tr("The tasks were changed by another program."), tr("OK"), QString(),
                      QString(),
                      tr("The list now shows the tasks as they are in your crontab: make your "
                         "change again.")},
                     [this](int) { mCrontabSheetUp = false; });
        return;
    }
    mCrontabSheetUp = true;
    // The crontab's own message is preferred; when it is empty, the status number is shown
    // instead.
    QString said = QString::fromStdString(QorLastCrontabMessage()).trimmed();
    if (said.isEmpty()) {
        said = tr("error %1").arg(status);
    }
    SCBeginSheet(this,
                 {tr("Your crontab could not be written."), tr("OK"), QString(), QString(),
                  tr("The change is shown here but is not in your crontab yet (%1). It is "
                     "written with your next change, or when you quit.")
                      .arg(said)},
                 [this](int) { mCrontabSheetUp = false; });
}

void SCMainWindowController::attemptQuit() {
    QorUserDefaults defaults;
    // Stored before any prompt, so the visibility is kept even when the user then cancels the
    // quit.
    defaults.SetBool(kToolbarVisibleKey, !mToolbar->isHidden());
    (void)defaults.Synchronize();
    // With no editor open, or nothing in it to save, the app quits at once.
    if (!mEditTaskController || !mEditTaskController->shouldDisplaySavePrompt()) {
        terminate();
        return;
    }
    SCBeginSheet(this,
                 {tr("Task Editing in Progress"), tr("Cancel"), tr("Quit Without Saving"),
                  QString(), tr("Are you sure you want to quit without saving?")},
                 [this](int returnCode) { didEndShouldQuitSheet(returnCode); });
}

void SCMainWindowController::didEndShouldQuitSheet(int returnCode) {
    // "Quit Without Saving" is the alternate return; "Cancel" brings the editor back to the front
    // to go on editing.
    if (returnCode == kSCSheetAlternateReturn) {
        terminate();
    } else if (mEditTaskController) {
        mEditTaskController->raise();
        mEditTaskController->activateWindow();
    }
}
