/*
 * Drives an editor window for one scheduled task. It loads a form named after the module, looks up
 * its child widgets by name, and keeps the frequency menu and the stacked pages on the same index.
 * For an existing task, populateFields copies the task into the views; saveTask writes the views
 * into a task record, adds a new record to the data source's block, saves the crontab, and
 * restores the record if any step fails. Closing always passes through closeEvent, which may ask
 * through sheets whether to save, while mClosing and the sheet counter stop a save or close from
 * running twice. initWithModuleName must succeed before anything else runs, and setMainTable must
 * be called before any save.
 */
#include "SCWindowControllerBase.h"

#include "CrontabTasks.h"
#include "QorScheduleErr.h"
#include "QorTaskKind.h"
#include "SCCalendarMonthlyView.h"
#include "SCCalendarView.h"
#include "SCClockView.h"
#include "SCCurrentDate.h"
#include "SCEditorForms.h"
#include "SCLocalizedString.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"
#include "SCSheet.h"
#include "SCStringKeys.h"
#include "SCTaskDataModel.h"
#include "SCTaskDataSource.h"
#include "SCTaskRecordSnapshot.h"
#include "SCWeekView.h"
#include "SCWindowFrame.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>

#include <optional>

namespace {

// Menu index (= page index) of each frequency; the schedule type is the index plus one.
constexpr int kMonthlyIndex = 0;
// The weekly, daily and annual indexes give schedule types 2, 3 and 4; monthly gives 1.
constexpr int kWeeklyIndex = 1;
constexpr int kDailyIndex = 2;
constexpr int kAnnualIndex = 3;

// This is compared with the "identifier" property of the current page, not with the menu text.
constexpr char kDailyTabIdentifier[] = "Daily";

// The longest name a task keeps whole, in UTF-8 bytes.
template <class Widget> Widget* outlet(QWidget* window, const char* name) {
    // findChild searches the whole widget tree by object name and returns null when nothing
    // matches, so every caller checks the result.
    return window->findChild<Widget*>(QLatin1String(name));
}

} // namespace

SCWindowControllerBase::SCWindowControllerBase(QWidget* parent) : QDialog(parent) {
    // The Window flag makes the dialog a top-level window of its own, and because it is not modal
    // the main window stays usable while it is open.
    setWindowFlag(Qt::Window);
    setModal(false);
}

SCWindowControllerBase::~SCWindowControllerBase() {
    // The observer is removed so that ChangeDailyDayNotification never reaches a destroyed window.
    SCNotificationCenter::defaultCenter().removeObserver(this);
}

bool SCWindowControllerBase::initWithModuleName(const QString& moduleName) {
    mModuleName = moduleName;
    // The form is named after the module plus "Window". If loading fails, or any required widget
    // is missing, the controller is left only partly set up and must not be used.
    if (!SCLoadEditorForm(moduleName + QStringLiteral("Window"), this)) {
        return false;
    }
    mTabView = outlet<QStackedWidget>(this, "tabView");
    mCalendarView = outlet<SCCalendarView>(this, "calendarView");
    mMonthlyCalendarView = outlet<SCCalendarMonthlyView>(this, "monthlyCalendarView");
    mTodayDate = outlet<QLabel>(this, "todayDate");
    mTaskName = outlet<QLineEdit>(this, "taskName");
    mTimeView = outlet<SCClockView>(this, "timeView");
    mWeekView = outlet<SCWeekView>(this, "weekView");
    mFrequencyButton = outlet<QComboBox>(this, "frequencyButton");
    mSaveButton = outlet<QPushButton>(this, "saveButton");
    mCancelButton = outlet<QPushButton>(this, "cancelButton");
    if (!mTabView || !mCalendarView || !mMonthlyCalendarView || !mTodayDate || !mTaskName ||
        !mTimeView || !mWeekView || !mFrequencyButton || !mSaveButton || !mCancelButton) {
        return false;
    }

    // The menu's titles are the schedule texts the task list shows, in the order of the pages:
    // a task's schedule text selects its item.
    mFrequencyButton->clear();
    // populateFields selects an item with findText on the task's frequency, so these titles must
    // equal the stored frequency texts exactly.
    mFrequencyButton->addItems({SCLocalizedString(kSCMonthlyKey), SCLocalizedString(kSCWeeklyKey),
                                SCLocalizedString(kSCDailyKey), SCLocalizedString(kSCAnnuallyKey)});
    if (auto* title = outlet<QLabel>(this, "productTitle")) {
        QFont font = title->font();
        font.setBold(true);
        // This scales the title font by 1.25, so 12 pt becomes 15 pt.
        font.setPointSizeF(font.pointSizeF() * 1.25);
        title->setFont(font);
    }

    (void)SCRestoreWindowFrame(this, frameName());
    // Both strings start empty; saveTask writes them into the record as the event data and the
    // launcher path.
    mEventDataText = QString();
    mExecPathText = QString();
    mTaskName->setFocus(Qt::OtherFocusReason);
    // A change of menu index switches the page, and the page change then resizes the window and
    // refreshes the daily text through tabViewDidSelectTabViewItem.
    connect(mFrequencyButton, &QComboBox::currentIndexChanged, mTabView,
            &QStackedWidget::setCurrentIndex);
    connect(mTabView, &QStackedWidget::currentChanged, this,
            &SCWindowControllerBase::tabViewDidSelectTabViewItem);
    connect(mSaveButton, &QPushButton::clicked, this, &SCWindowControllerBase::doSave);
    connect(mCancelButton, &QPushButton::clicked, this, &SCWindowControllerBase::doCancel);
    SCNotificationCenter::defaultCenter().addObserver(
        this, &SCWindowControllerBase::verifyDailyString, ChangeDailyDayNotification);
    addFileShortcuts();
    // This runs last, after the connections, so that the page switch and the notification it
    // triggers reach their slots.
    awakeFromNib();
    return true;
}

void SCWindowControllerBase::addFileShortcuts() {
    // The menu bar belongs to the main window, and its shortcuts only reach that window: an
    // editor window carries the File menu's Save, Close and Quit itself.
    // The same keys as the menu's items.
    auto add = [this](const char* name, QKeyCombination key, auto slot) {
        // Each action belongs to this window and is added to it, so its shortcut fires only while
        // this window is active.
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(QKeySequence(key));
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
    };
    // Save goes through doSave's checks, Close goes through closeEvent's prompt, and Quit is left
    // to whoever receives quitRequested.
    add("saveShortcut", Qt::CTRL | Qt::Key_S, [this] { doSave(); });
    add("closeShortcut", Qt::CTRL | Qt::Key_W, [this] { close(); });
    add("quitShortcut", Qt::CTRL | Qt::Key_Q, [this] { emit quitRequested(); });
}

void SCWindowControllerBase::awakeFromNib() {
    if (auto* label = outlet<QLabel>(this, "tabLabel")) {
        // In line with the first row of the page beside it.
        label->setContentsMargins(0, 6, 0, 0);
    }
    // setCurrentIndex emits nothing when the index is already the same, so fitToPage is called
    // directly as well.
    mTabView->setCurrentIndex(mFrequencyButton->currentIndex());
    fitToPage(mTabView->currentIndex());
    SCNotificationCenter::defaultCenter().post(ChangeDailyDayNotification, mTimeView);
}

void SCWindowControllerBase::setMainTable(QTableView* table) {
    mMainTable = table;
    if (SCTaskDataSource* source = dataSource()) {
        connect(source, &SCTaskDataSource::blockReloaded, this,
                &SCWindowControllerBase::rebindExistingTask);
    }
}

// This runs on blockReloaded, while reloadBlock still holds the old rows in mReplacedRows, so
// rowAfterReload can find the old row's place. It matches the row by task key, then by name, then
// by position.
void SCWindowControllerBase::rebindExistingTask() {
    SCTaskDataSource* source = dataSource();
    if (!mExistingTask || !source) {
        return;
    }
    mExistingTask = source->rowAfterReload(mExistingTask);
    if (!mExistingTask) {
        // If no new row matches, the task now counts as new: the title says Add, and saveTask
        // creates a fresh record.
        setWindowTitleWithUIName(mTaskUIName); // "Add": Save now makes a new task
    }
}

void SCWindowControllerBase::setExistingTask(std::shared_ptr<SCTaskDataModel> task) {
    // Setting the task refreshes nothing by itself. Call this before setWindowTitleWithUIName and
    // populateFields, because both of them read mExistingTask.
    mExistingTask = std::move(task);
}

SCTaskDataSource* SCWindowControllerBase::dataSource() const {
    // This returns null when there is no table or when the table shows another model; saveTask
    // then fails with kQorSchedErrBadTaskArray.
    return mMainTable ? qobject_cast<SCTaskDataSource*>(mMainTable->model()) : nullptr;
}

QString SCWindowControllerBase::frameName() const {
    // Add and Edit windows of one module share a single frame name; for module "Mail" it is "Add
    // Mail Task2.0.1".
    return QStringLiteral("%1 %2 %3")
        .arg(QStringLiteral("Add"), mModuleName, QStringLiteral("Task2.0.1"));
}

void SCWindowControllerBase::setProductIcon(const QString& resource) {
    if (auto* icon = outlet<QLabel>(this, "productIcon")) {
        // The pixmap is made at the label's maximum size and the screen's pixel ratio, so it stays
        // sharp on high-density displays.
        icon->setPixmap(QIcon(resource).pixmap(icon->maximumSize(), devicePixelRatioF()));
    }
}

void SCWindowControllerBase::populateFields() {
    if (!mExistingTask) {
        return;
    }
    const SCTaskDataModel& task = *mExistingTask;
    const QDateTime nextLaunch = task.mNextLaunch();
    if (nextLaunch.isValid()) {
        mCalendarView->setSelectedDay(nextLaunch);
    }
    mTaskName->setText(task.mName());
    // If the stored frequency text is not in the menu, the menu keeps its current item.
    const int frequency = mFrequencyButton->findText(task.mFrequency());
    if (frequency >= 0) {
        mFrequencyButton->setCurrentIndex(frequency);
    }
    const QString title = selectedFrequencyTitle();
    if (title == SCLocalizedString(kSCMonthlyKey)) {
        // The stored day, 29-31 included, shown in the month of its next launch.
        mMonthlyCalendarView->restoreSelectedDay(task.mDay());
        if (nextLaunch.isValid()) {
            mMonthlyCalendarView->setSelectedDay(nextLaunch);
            mMonthlyCalendarView->refreshCalendar();
        }
    } else if (title == SCLocalizedString(kSCWeeklyKey)) {
        mWeekView->restoreSelectedDay(task.mDay() + 1);
    }
    mCalendarView->refreshCalendar();
    mCalendarView->choseDay();
    mTimeView->setMin(task.mMinute());
    mTimeView->setHour(task.mHour());
    // This brings the page back in line with the menu, even when the menu's index did not change
    // and so emitted nothing.
    mTabView->setCurrentIndex(mFrequencyButton->currentIndex());
}

void SCWindowControllerBase::setupHackForClockUpdate() {
    SCNotificationCenter::defaultCenter().post(ChangeDailyDayNotification, mTimeView);
}

void SCWindowControllerBase::setWindowTitleWithUIName(const QString& uiName) {
    // The name is kept so that rebindExistingTask and the save prompt can use it again. A task
    // being edited in module "Mail" gets the title "   Edit Mail Task".
    mTaskUIName = uiName;
    setWindowTitle(QStringLiteral("%1 %2 %3")
                       .arg(mExistingTask ? tr("   Edit") : tr("   Add"), uiName, tr("Task")));
    if (auto* title = outlet<QLabel>(this, "productTitle")) {
        title->setText(uiName);
    }
}

// The tab label is empty for Daily, "Date:" for Annually and "Day:" for every other page, chosen
// by page identifier.
void SCWindowControllerBase::fitToPage(int index) {
    // The window is as tall as the page shown needs, not as the tallest page.
    if (QWidget* page = mTabView->widget(index)) {
        mTabView->setFixedHeight(page->sizeHint().height());
    }
    if (auto* label = outlet<QLabel>(this, "tabLabel")) {
        const QString identifier = currentTabIdentifier();
        label->setText(identifier == QLatin1String(kDailyTabIdentifier) ? QString()
                       : identifier == QLatin1String("Annually")        ? tr("Date:")
                                                                        : tr("Day:"));
    }
}

QString SCWindowControllerBase::selectedFrequencyTitle() const {
    return mFrequencyButton->currentText();
}

QString SCWindowControllerBase::currentTabIdentifier() const {
    const QWidget* page = mTabView->currentWidget();
    return page ? page->property("identifier").toString() : QString();
}

void SCWindowControllerBase::tabViewDidSelectTabViewItem(int index) {
    fitToPage(index);
    if (currentTabIdentifier() == QLatin1String(kDailyTabIdentifier)) {
        SCNotificationCenter::defaultCenter().post(ChangeDailyDayNotification, mTimeView);
    }
}

void SCWindowControllerBase::verifyDailyString(const SCNotification&) {
    if (currentTabIdentifier() != QLatin1String(kDailyTabIdentifier)) {
        return;
    }
    // "Tomorrow" is chosen when the chosen time is not later than now. At 14:30, choosing 14:30 or
    // 9:00 gives tomorrow, and 14:31 gives today.
    const QTime now = SCNow().time();
    const int hour = mTimeView->selectedHour();
    const int minute = mTimeView->selectedMinute();
    const bool tomorrow = hour < now.hour() || (hour == now.hour() && now.minute() >= minute);
    mTodayDate->setText(
        tomorrow ? tr("Based on the current time setting, this task will begin tomorrow.")
                 : tr("Based on the current time setting, this task will begin today."));
}

// An event type of -1 leaves that field of the record untouched, and schedule arguments are
// applied only when mSchedArgs is set.
void SCWindowControllerBase::setDescriptor(const QorKindDescriptor& descriptor) {
    mAEClass = descriptor.aeClass;
    mAEEventID = descriptor.aeEventID;
    mEventType1 = descriptor.eventType1;
    mEventType2 = descriptor.eventType2;
    mCreator = descriptor.creator;
    mSchedArgs = descriptor.schedArgs;
}

// This returns 0 on success or a status code. An existing record is changed in place, so every
// failure after the first change must undo it.
int32_t SCWindowControllerBase::saveTask() {
    const int16_t hour = int16_t(mTimeView->selectedHour());
    const int16_t minute = int16_t(mTimeView->selectedMinute());
    SCTaskDataSource* source = dataSource();
    ZQorScheduledTaskArray* block = source ? source->cronArray() : nullptr;
    if (!block) {
        return kQorSchedErrBadTaskArray;
    }

    int32_t status = 0;
    const bool isNew = !mExistingTask;
    ZQorScheduledTask* record = isNew ? NewScheduledTask(&status) : mExistingTask->mTask();
    if (!record) {
        return status != 0 ? status : kQorSchedErrBadTask;
    }
    std::optional<SCTaskRecordSnapshot> before;
    if (!isNew) {
        // The snapshot is taken before any field is written, so that undo can put back exactly the
        // stored state.
        before.emplace(record);
    }
    // A failed save leaves the block as it was: an edited record gets its old fields back, a new
    // one goes away again. The user still has every entry in the window.
    auto undo = [&] {
        if (before) {
            before->restore();
        } else {
            RemoveScheduledTask(record);
        }
    };

    const int index = mFrequencyButton->currentIndex();
    // The value -1 marks a field the frequency does not use: Daily leaves both at -1, Monthly and
    // Weekly set only the day, and Annual sets month and day.
    int16_t month = -1;
    int16_t day = -1;
    switch (index) {
    case kMonthlyIndex:
        day = int16_t(mMonthlyCalendarView->selectedDay().date().day());
        break;
    case kWeeklyIndex:
        day = int16_t(mWeekView->selectedDay());
        break;
    case kAnnualIndex:
        month = int16_t(mCalendarView->selectedDay().date().month());
        day = int16_t(mCalendarView->selectedDay().date().day());
        break;
    default:
        break;
    }

    // Saving always enables the task.
    SetTaskEnabled(record, 1);
    if (mEventType1 != -1) {
        SetTaskEventType(record, mEventType1);
    }
    if (mEventType2 != -1) {
        SetTaskEventType2(record, mEventType2);
    }
    const QByteArray name = mTaskName->text().toUtf8();
    const QByteArray eventData = mEventDataText.toUtf8();
    const QByteArray execPath = QFile::encodeName(mExecPathText);
    // The length is counted in UTF-8 bytes, not in characters: "Café" passes 5.
    status = SetTaskName(record, name.constData(), int16_t(name.size()), 1);
    if (status == 0) {
        status = SetEvent(record, mAEEventID, mAEClass, eventData.constData());
    }
    if (status == 0) {
        status = SetEventLauncher(record, mCreator, execPath.constData());
    }
    if (status == 0 && mSchedArgs) {
        status = SetSchedArgs(record, mSchedArgs);
    }
    // The record is undone only when one of the checked setters fails; the schedule type and time
    // that follow are set without checking.
    if (status != 0) {
        undo();
        return status;
    }
    // The schedule type is the menu index plus one, so Weekly at index 1 is stored as type 2.
    SetTaskScheduleType(record, int16_t(index + 1));
    SetTaskScheduleTime(record, &month, &day, &hour, &minute);

    if (isNew) {
        status = AddScheduledTask(block, record, 0);
        if (status != 0) {
            return status; // the block gave the record up
        }
    }
    // A kQorSchedErrBlockChanged result from here makes showSaveFailedSheet reload the block.
    status = SaveCrontabTasks(block);
    if (status != 0) {
        undo();
        return status;
    }
    // The row notification is posted only after the crontab has been written.
    SCNotificationCenter::defaultCenter().post(AddRowNotification);
    return 0;
}

void SCWindowControllerBase::beginSheet(const SCSheetRequest& request,
                                        std::function<void(int)> didEnd) {
    // The counter goes up before the sheet opens. If the window is destroyed before the sheet
    // ends, the QPointer stops both the decrement and didEnd.
    ++mSheetsUp;
    QPointer<SCWindowControllerBase> self(this);
    SCBeginSheet(this, request, [self, didEnd](int returnCode) {
        if (!self) {
            return;
        }
        --self->mSheetsUp;
        if (didEnd) {
            didEnd(returnCode);
        }
    });
}

bool SCWindowControllerBase::isTaskDataValid() {
    const QString name = mTaskName->text();
    // With an empty name, the Don't Save answer closes the window without saving, and any other
    // answer returns focus to the name field.
    if (name.isEmpty()) {
        beginSheet({tr("No name entered for the Task."), tr("Enter Name"), tr("Don't Save"),
                    QString(), tr("You must enter a task name to Save the task.")},
                   [this](int returnCode) { didEndCloseNoNameSheet(returnCode); });
        return false;
    }
    // The name is checked in the same UTF-8 encoding that saveTask stores.
    if (QorCheckTaskName(name.toStdString()) == QorNameProblem::kTooLong) {
        // The task would keep only the start of the name.
        beginSheet({tr("The task name is too long."), tr("Enter Name"), QString(), QString(),
                    tr("Shorten the task name to save the task.")},
                   [this](int) { mTaskName->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    // A false result means a sheet may now be open, and its answer decides what happens next.
    return isEventDataValid();
}

bool SCWindowControllerBase::isEventDataValid() {
    // The base class accepts any event data and reports none as changed.
    return true;
}

bool SCWindowControllerBase::isEventDataChanged() const {
    return false;
}

QString SCWindowControllerBase::entries() const {
    const QDate annual = mCalendarView->selectedDay().date();
    // Every page's values are included, also those of hidden pages. A NUL character joins them so
    // that differently split fields can never produce the same string.
    return QStringList{mTaskName->text(),
                       QString::number(mFrequencyButton->currentIndex()),
                       QString::number(mMonthlyCalendarView->selectedDay().date().day()),
                       QString::number(mWeekView->selectedDay()),
                       QString::number(annual.month()),
                       QString::number(annual.day()),
                       QString::number(mTimeView->selectedHour()),
                       QString::number(mTimeView->selectedMinute()),
                       productEntries()}
        .join(QChar(0));
}

void SCWindowControllerBase::rememberInitialEntries() {
    // Call this once the fields hold their starting values; shouldDisplaySavePrompt compares a new
    // task's entries with this string.
    mInitialEntries = entries();
}

bool SCWindowControllerBase::shouldDisplaySavePrompt() const {
    if (!mExistingTask) {
        // An untouched new task loses nothing: closing it (also by Escape) asks nothing.
        return entries() != mInitialEntries;
    }
    // An existing task is compared with its stored fields, not with mInitialEntries.
    if (mTaskName->text() != mExistingTask->mName() ||
        selectedFrequencyTitle() != mExistingTask->mFrequency()) {
        return true;
    }
    return isDateChanged() || isFrequencyFieldsChanged() || isTimeChanged() || isEventDataChanged();
}

bool SCWindowControllerBase::isDateChanged() const {
    const QDate chosen = mCalendarView->selectedDay().date();
    const QDate next = mExistingTask->mNextLaunch().date();
    // Only month and day are compared, so the same day in another year counts as unchanged; this
    // check runs for every frequency.
    return !(chosen.month() == next.month() && chosen.day() == next.day());
}

bool SCWindowControllerBase::isTimeChanged() const {
    return !(mTimeView->selectedHour() == mExistingTask->mHour() &&
             mTimeView->selectedMinute() == mExistingTask->mMinute());
}

bool SCWindowControllerBase::isFrequencyFieldsChanged() const {
    switch (mFrequencyButton->currentIndex()) {
    case kMonthlyIndex:
        return mMonthlyCalendarView->selectedDay().date().day() != mExistingTask->mDay();
    case kWeeklyIndex:
        return mWeekView->selectedDay() != mExistingTask->mDay();
    case kAnnualIndex: {
        const QDate chosen = mCalendarView->selectedDay().date();
        return chosen.day() != mExistingTask->mDay() || chosen.month() != mExistingTask->mMonth();
    }
    default:
        // Daily has no fields of its own beyond the time.
        return false;
    }
}

void SCWindowControllerBase::doSave() {
    // Saving is ignored while a sheet is open or the window is closing, which stops a second save
    // from the keyboard shortcut.
    if (isSheetUp() || mClosing) {
        return;
    }
    if (!isTaskDataValid()) {
        return;
    }
    const int32_t status = saveTask();
    if (status != 0) {
        showSaveFailedSheet(status);
        return;
    }
    SCSaveWindowFrame(this, frameName());
    // On success the frame is saved and the window closes without a prompt.
    closeAndNotify();
}

void SCWindowControllerBase::doCancel() {
    if (isSheetUp() || mClosing) {
        return;
    }
    SCSaveWindowFrame(this, frameName());
    // closeAndNotify sets mClosing first, so Cancel closes without asking anything.
    closeAndNotify();
}

// This returns true only when there is nothing to save. Otherwise it opens a sheet and returns
// false, and the sheet's answer may close the window later.
bool SCWindowControllerBase::windowShouldClose() {
    if (isSheetUp()) {
        return false;
    }
    if (!shouldDisplaySavePrompt()) {
        postEditButtonNotification();
        return true;
    }
    if (!isTaskDataValid()) {
        return false;
    }
    beginSheet({tr("Save ") + mTaskUIName + tr(" Task"), tr("Save"), tr("Don't Save"), tr("Cancel"),
                tr("Are you sure you want to Save this Task?")},
               [this](int returnCode) { didEndShouldCloseSheet(returnCode); });
    return false;
}

void SCWindowControllerBase::didEndShouldCloseSheet(int returnCode) {
    // The default answer saves, the alternate answer discards, and any other answer (Cancel) keeps
    // the window open.
    if (returnCode == kSCSheetDefaultReturn) {
        const int32_t status = saveTask();
        if (status != 0) {
            showSaveFailedSheet(status);
            return;
        }
        closeAndNotify();
    } else if (returnCode == kSCSheetAlternateReturn) {
        closeAndNotify();
    }
}

void SCWindowControllerBase::didEndCloseNoNameSheet(int returnCode) {
    if (returnCode == kSCSheetAlternateReturn) {
        closeAndNotify();
    } else {
        mTaskName->setFocus(Qt::OtherFocusReason);
    }
}

void SCWindowControllerBase::showSaveFailedSheet(int32_t status) {
    // reloadBlock emits blockReloaded, which rebinds mExistingTask before this sheet is shown; if
    // the reload fails, the general crontab message below is shown instead.
    if (status == kQorSchedErrBlockChanged) {
        SCTaskDataSource* source = dataSource();
        if (source && source->reloadBlock()) {
            beginSheet({tr("The tasks were changed by another program."), tr("OK"), QString(),
                        QString(),
                        tr("The list now shows the tasks as they are in your crontab, and your "
                           "entries are still here: save again to make your change.")},
                       nullptr);
            return;
        }
    }
    // For these statuses the text is the crontab command's own last message instead of a number.
    const bool crontab = status == kQorSchedErrCrontabSave || status == kQorSchedErrCrontabList ||
                         status == kQorSchedErrNoAccount || status == kQorSchedErrBlockChanged ||
                         status == kQorSchedErrUnwritableTask;
    QString message;
    if (crontab) {
        QString said = QString::fromStdString(QorLastCrontabMessage()).trimmed();
        if (said.isEmpty()) {
            said = tr("the crontab command gave no reason");
        }
        message = tr("Your crontab could not be changed (%1). Your entries are still here: save "
                     "again, or cancel to leave the task as it was.")
                      .arg(said);
    } else {
        message = tr("The task could not be stored (error %1). Your entries are still here: "
                     "change them and save again, or cancel to leave the task as it was.")
                      .arg(status);
    }
    beginSheet({tr("The task could not be saved."), tr("OK"), QString(), QString(), message},
               nullptr);
}

void SCWindowControllerBase::postEditButtonNotification() {
    // The flag lets the notification go out at most once per window, although both
    // windowShouldClose and closeAndNotify call this.
    if (mPostedEditButton) {
        return;
    }
    mPostedEditButton = true;
    SCNotificationCenter::defaultCenter().post(EditButtonNotification, this);
}

void SCWindowControllerBase::closeAndNotify() {
    // mClosing is set before close() runs, so closeEvent accepts without prompting; the
    // notification goes out after the window has closed.
    mClosing = true;
    close();
    postEditButtonNotification();
}

void SCWindowControllerBase::windowWillClose() {
    SCSaveWindowFrame(this, frameName());
}

void SCWindowControllerBase::closeEvent(QCloseEvent* event) {
    // Not QDialog's: it would take the close box for Cancel.
    if (mClosing || windowShouldClose()) {
        // Once a close is accepted, every later doSave or doCancel call is ignored, and
        // windowWillClose saves the frame.
        mClosing = true;
        windowWillClose();
        event->accept();
    } else {
        event->ignore();
    }
}

void SCWindowControllerBase::reject() {
    // Escape: as the close box, so that a new task's entries are not lost without a question.
    (void)close();
}
