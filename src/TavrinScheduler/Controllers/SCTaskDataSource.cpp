/*
 * Serves the user's scheduled tasks as a six-column table model and keeps the crontab task block
 * they come from. The constructor opens the block, repairs it when the source is writable, and
 * reads the launch journal. readEntries rebuilds the rows from the block each time the add-row
 * notification arrives; each row is a snapshot of one task, with its last launch looked up by task
 * key. data answers the view's roles from those rows. setData writes a cell's value into its row
 * and saves the block at once, and saveBlock reports a failed write through crontabSaveFailed. A
 * read-only source never writes.
 */
#include "SCTaskDataSource.h"

#include "CrontabTasks.h"
#include "LaunchJournal.h"
#include "SCLastLaunchColumn.h"
#include "SCNextLaunchFormat.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"
#include "SCOSTypeConversions.h"
#include "SCTableColumns.h"
#include "SCTaskDataModel.h"
#include "TaskKey.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <unistd.h>

namespace {

// Room for a task's executable path and event data: more than a task can hold.
constexpr int16_t kFieldBufferSize = 2048;

// The task's next launch in local time, or an invalid date when the schedule library returns an
// error; the Next Launch cell then shows empty text.
QDateTime nextLaunchOf(ZQorScheduledTask* task) {
    ZQorScheduledTask::GenericTimeRec next = {};
    if (GetNextLaunchTime(task, nullptr, &next) != 0) {
        return QDateTime();
    }
    return QDateTime(QDate(next.year, next.month, next.day), QTime(next.hour, next.minute),
                     Qt::LocalTime);
}

// The last launch of every task the user's launch journal knows. A journal that cannot be
// read shows as no launches: the table is no place for its error.
QHash<QString, SCLastLaunch> readLastLaunches() {
    std::vector<QorLaunchRecord> records;
    // Only the current user's journal is read, matching the user whose crontab the block comes
    // from.
    if (QorReadLaunchJournal(getuid(), &records) != 0) {
        return {};
    }
    return SCLastLaunchesByTask(records);
}

} // namespace

SCTaskDataSource::SCTaskDataSource(Access access, QObject* parent)
    : QAbstractTableModel(parent), mAccess(access) {
    // Product paths are resolved before the block is repaired, since the repair judges each task
    // by whether its product is installed.
    loadExecutablePaths();
    int32_t status = 0;
    // A null block leaves the model empty for good; status is not looked at here.
    mCronArray = OpenCrontabTasks(&status);
    if (mCronArray && !isReadOnly()) {
        validateCronTab(mCronArray);
    }
    setupSortIndicatorArray();
    mSortDone = false;
    // The journal is read before any rows are built, because readEntries fills each row's last
    // launch from this table.
    mLastLaunches = readLastLaunches();
    // Every AddRowNotification posted anywhere rebuilds the rows through addRow; the destructor
    // removes the observer.
    SCNotificationCenter::defaultCenter().addObserver(this, &SCTaskDataSource::addRow,
                                                      AddRowNotification);
}

SCTaskDataSource::~SCTaskDataSource() {
    SCNotificationCenter::defaultCenter().removeObserver(this);
    // The rows are dropped before the block is closed, because each row holds a pointer to a task
    // inside the block.
    mCronEntries.clear();
    if (!mCronArray) {
        return;
    }
    if (isReadOnly()) {
        // A block read from a listing counts as changed; this one must never be written.
        mCronArray->SetDirtyFlag(false);
    }
    (void)CloseCrontabTasks(mCronArray);
    mCronArray = nullptr;
}

void SCTaskDataSource::setCronEntries(std::vector<Row> rows) {
    // This is a full model reset, so views lose their selection and current index; a caller that
    // needs them must keep them itself.
    beginResetModel();
    mCronEntries = std::move(rows);
    endResetModel();
}

std::vector<SCTaskDataSource::Row> SCTaskDataSource::readEntries() const {
    std::vector<Row> rows;
    // A null iterator yields no rows.
    QorTaskIterator* iterator = NewTaskIterator(mCronArray);
    if (!iterator) {
        return rows;
    }
    while (ZQorScheduledTask* task = NextTaskFromIterator(iterator)) {
        auto row = std::make_shared<SCTaskDataModel>();
        row->setmTask(task);
        row->setmName(QString::fromUtf8(GetTaskNamePtr(task)));
        row->setmFrequency(GetTaskScheduleType(task));
        row->setmEnabled(GetTaskEnabled(task));

        int16_t month = 0, day = 0, hour = 0, minute = 0;
        GetTaskScheduleTime(task, &month, &day, &hour, &minute);
        row->setmMinute(minute);
        row->setmHour(hour);
        row->setmDay(day);
        row->setmMonth(month);

        uint32_t event = 0, eventClass = 0, creator = 0;
        // The buffers start empty, so a getter that writes nothing leaves an empty string rather
        // than leftover bytes.
        char eventData[kFieldBufferSize] = "";
        char execPath[kFieldBufferSize] = "";
        int16_t length = 0;
        (void)GetEvent(task, &event, &eventClass, kFieldBufferSize, eventData, &length);
        (void)GetEventLauncher(task, &creator, kFieldBufferSize, execPath, &length);
        row->setmCreator(fourCharacterString(creator));
        // The executable path is decoded with the file-system encoding and the event data as
        // UTF-8.
        row->setmExecPath(QFile::decodeName(execPath));
        row->setmEvent(fourCharacterString(event));
        row->setmClass(fourCharacterString(eventClass));
        row->setmEventData(QString::fromUtf8(eventData));

        // The Task column shows the executable path.
        row->setmTaskName(row->mExecPath());
        row->setmNextLaunch(nextLaunchOf(task));
        // A task without a descriptor gets no task key and therefore no last launch;
        // reloadLastLaunches skips such rows.
        if (const ZMachOAppleEventDescriptor* descriptor = task->GetTaskDescriptor()) {
            row->setmTaskKey(QString::fromStdString(QorTaskKey(*descriptor)));
            row->setmLastLaunch(mLastLaunches.value(row->mTaskKey()));
        }
        rows.push_back(std::move(row));
    }
    DisposeTaskIterator(iterator);
    return rows;
}

void SCTaskDataSource::addRow(const SCNotification&) {
    // Every notification rebuilds all rows from the block, so the rows follow block order and drop
    // removed tasks.
    setCronEntries(readEntries());
}

void SCTaskDataSource::reloadLastLaunches() {
    mLastLaunches = readLastLaunches();
    // Only rows whose launch changed get a dataChanged, for their Last Launch cell alone. A task
    // missing from the journal gets a default SCLastLaunch.
    for (size_t i = 0; i < mCronEntries.size(); ++i) {
        SCTaskDataModel& row = *mCronEntries[i];
        const SCLastLaunch launch = mLastLaunches.value(row.mTaskKey());
        if (row.mTaskKey().isEmpty() || launch == row.mLastLaunch()) {
            continue;
        }
        row.setmLastLaunch(launch);
        const QModelIndex cell = index(int(i), kSCLastLaunchColumn);
        emit dataChanged(cell, cell);
    }
}

int32_t SCTaskDataSource::saveBlock() {
    // Nothing is written, and 0 is returned, when the source is read-only or has no block.
    if (isReadOnly() || !mCronArray) {
        return 0;
    }
    const int32_t status = SaveCrontabTasks(mCronArray);
    if (status != 0) {
        // setData ignores the returned status, so this signal is the only report of a failed save
        // after a cell edit.
        emit crontabSaveFailed(status);
    }
    return status;
}

void SCTaskDataSource::postAddRow() {
    SCNotificationCenter::defaultCenter().post(AddRowNotification);
}

QFont SCTaskDataSource::tableFont() {
    // The small system font: eleven thirteenths of the normal one, but never below 7 points.
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.pointSizeF() > 0) {
        // Example: a 13-point system font becomes 11 points, and a 7.5-point one (about 6.3 after
        // scaling) is raised to 7. A font sized in pixels reports a point size of -1 and is
        // returned unchanged.
        font.setPointSizeF(std::max(font.pointSizeF() * 11.0 / 13.0, 7.0));
    }
    return font;
}

int SCTaskDataSource::rowCount(const QModelIndex& parent) const {
    // The table is flat: only the invalid root has rows, one per task.
    return parent.isValid() ? 0 : int(mCronEntries.size());
}

int SCTaskDataSource::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSCColumnCount;
}

QVariant SCTaskDataSource::displayValue(const SCTaskDataModel& row, int column) const {
    switch (column) {
    case kSCNameColumn:
        return row.mName();
    case kSCTaskNameColumn:
        return row.mTaskName();
    case kSCFrequencyColumn:
        return row.mFrequency();
    case kSCNextLaunchColumn:
        if (!row.mNextLaunch().isValid()) {
            return QString();
        }
        return SCFormatDateTime(SCNextLaunchFormat(row), row.mNextLaunch());
    case kSCLastLaunchColumn:
        return SCLastLaunchCellText(row);
    default:
        return QVariant(); // the check box shows no text
    }
}

QVariant SCTaskDataSource::foreground(const SCTaskDataModel& row, int column) const {
    if (column == kSCEnabledColumn) {
        return QVariant();
    }
    const QPalette palette = QGuiApplication::palette();
    // Rows of tasks that are switched off are greyed in every text column; only the value 1 counts
    // as on here.
    return row.mEnabled() == 1 ? palette.color(QPalette::Active, QPalette::Text)
                               : palette.color(QPalette::Disabled, QPalette::Text);
}

QVariant SCTaskDataSource::data(const QModelIndex& index, int role) const {
    // checkIndex rejects rows and columns out of range, which keeps the vector indexing below
    // within bounds.
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return QVariant();
    }
    const SCTaskDataModel& row = *mCronEntries[size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        return displayValue(row, column);
    case Qt::CheckStateRole:
        if (column != kSCEnabledColumn) {
            return QVariant();
        }
        return row.mEnabled() != 0 ? Qt::Checked : Qt::Unchecked;
    case ValueRole:
        // The raw row property behind the cell, found by the column's identifier; for example,
        // column 3 reads mFrequency.
        return row.valueForKey(QLatin1String(kSCColumnIdentifiers[column]));
    case Qt::DecorationRole:
        if (column != kSCLastLaunchColumn) {
            return QVariant();
        }
        return SCLaunchMarkIcon(row.mLastLaunch().mark());
    case Qt::ToolTipRole:
        if (column != kSCLastLaunchColumn) {
            return QVariant();
        }
        return SCLastLaunchToolTip(row);
    case Qt::FontRole:
        // Every cell, in every column, uses the small font.
        return tableFont();
    case Qt::ForegroundRole:
        return foreground(row, column);
    case Qt::TextAlignmentRole:
        if (column == kSCEnabledColumn) {
            return int(Qt::AlignCenter);
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::AccessibleTextRole:
        // The check box shows no text; assistive technology says what it switches.
        if (column != kSCEnabledColumn) {
            return QVariant();
        }
        return row.mEnabled() != 0 ? tr("%1 is switched on").arg(row.mName())
                                   : tr("%1 is switched off").arg(row.mName());
    case Qt::AccessibleDescriptionRole:
        if (column == kSCLastLaunchColumn) {
            return SCLastLaunchToolTip(row);
        }
        if (column != kSCEnabledColumn) {
            return QVariant();
        }
        return tr("Space switches the task on or off.");
    default:
        return QVariant();
    }
}

bool SCTaskDataSource::setData(const QModelIndex& index, const QVariant& value, int role) {
    // A read-only source refuses every edit; flags also withholds ItemIsUserCheckable, so its
    // check boxes do not react.
    if (isReadOnly() || !index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return false;
    }
    const int rowNumber = index.row();
    const int column = index.column();
    // The rows may be built anew while the click is handled; the value still goes to this row.
    const Row row = mCronEntries[size_t(rowNumber)];
    QVariant stored = value;
    if (column == kSCEnabledColumn) {
        if (role != Qt::CheckStateRole) {
            return false;
        }
        // Whoever acts on the click reads the row's value from before it.
        emit enabledSwitchClicked(rowNumber);
        // The check state is stored as the 1 or 0 kept in mEnabled; partially checked is stored as
        // 0.
        stored = Qt::CheckState(value.toInt()) == Qt::Checked ? 1 : 0;
    } else if (role != Qt::EditRole) {
        return false;
    }
    row->setValueForKey(QLatin1String(kSCColumnIdentifiers[column]), stored);
    (void)saveBlock();
    // A handler of enabledSwitchClicked may have rebuilt the rows, which already reset the views;
    // dataChanged is sent only when the same row still sits at the same place.
    if (size_t(rowNumber) < mCronEntries.size() && mCronEntries[size_t(rowNumber)] == row) {
        emit dataChanged(this->index(rowNumber, 0), this->index(rowNumber, kSCColumnCount - 1));
    }
    return true;
}

Qt::ItemFlags SCTaskDataSource::flags(const QModelIndex& index) const {
    if (!index.isValid() || !checkIndex(index, CheckIndexOption::ParentIsInvalid)) {
        return Qt::NoItemFlags;
    }
    // No cell is editable through a view: only the enabled column can be checked, and only when
    // the source is writable.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == kSCEnabledColumn && !isReadOnly()) {
        flags |= Qt::ItemIsUserCheckable;
    }
    return flags;
}

QVariant SCTaskDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only the horizontal headers of the six columns answer; row headers get nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= kSCColumnCount) {
        return QVariant();
    }
    switch (role) {
    case Qt::DisplayRole:
        switch (section) {
        case kSCEnabledColumn:
            return tr("On");
        case kSCNameColumn:
            return tr("Name");
        case kSCTaskNameColumn:
            return tr("Task");
        case kSCFrequencyColumn:
            return tr("Frequency");
        case kSCLastLaunchColumn:
            return tr("Last Launch");
        // The default case covers the Next Launch column, the only one not named above.
        default:
            return tr("Next Launch");
        }
    case Qt::ToolTipRole:
        if (section == kSCEnabledColumn) {
            return tr("Only the tasks that are switched on run at their time.");
        }
        // Every column except the enabled one shows this sorting hint.
        return tr("Click to sort the tasks by this column; click again to reverse the order.");
    case Qt::TextAlignmentRole:
        if (section == kSCEnabledColumn) {
            return int(Qt::AlignCenter);
        }
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return QVariant();
    }
}
