// Sorting the rows by a column, with a remembered direction per column, keeping the selection.

#include "SCSwitchColumn.h"
#include "SCTableColumns.h"
#include "SCTaskDataModel.h"
#include "SCTaskDataSource.h"

#include <QHash>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <algorithm>
#include <set>

namespace {

using Comparator = int (SCTaskDataModel::*)(const SCTaskDataModel&) const;

// Each column has one pair of comparators, and sortTable picks one by the direction remembered for
// that column. A negative result puts the row the comparator is called on before the row it is
// given.
struct ColumnComparators {
    Comparator ascending;
    Comparator descending;
};

// This table is indexed by column number, so its entries must follow the column order of
// kSCColumnIdentifiers; sortTable reads kComparators[column] directly from the result of columnOf.
constexpr ColumnComparators kComparators[kSCColumnCount] = {
    {&SCTaskDataModel::ascendEnabled, &SCTaskDataModel::descendEnabled},
    {&SCTaskDataModel::ascendName, &SCTaskDataModel::descendName},
    {&SCTaskDataModel::ascendTaskName, &SCTaskDataModel::descendTaskName},
    {&SCTaskDataModel::ascendFrequency, &SCTaskDataModel::descendFrequency},
    {&SCTaskDataModel::ascendNextLaunch, &SCTaskDataModel::descendNextLaunch},
    {&SCTaskDataModel::ascendLastLaunch, &SCTaskDataModel::descendLastLaunch},
};

// The column of a known identifier, or -1.
int columnOf(const QString& identifier) {
    for (int column = 0; column < kSCColumnCount; ++column) {
        if (identifier == QLatin1String(kSCColumnIdentifiers[column])) {
            return column;
        }
    }
    return -1;
}

// recoverPreSortSelection uses this to decide whether every marked row is selected again or only
// the first one.
bool allowsSeveralRows(const QTableView* table) {
    const auto mode = table->selectionMode();
    return mode == QAbstractItemView::MultiSelection ||
           mode == QAbstractItemView::ExtendedSelection ||
           mode == QAbstractItemView::ContiguousSelection;
}

} // namespace

int SCTaskDataSource::tableIdentifierToIndex(const QString& identifier) {
    const int column = columnOf(identifier);
    // An unknown identifier falls back to the name column instead of -1, so the result can index
    // mSortAscending without a further check.
    return column < 0 ? kSCNameColumn : column;
}

void SCTaskDataSource::setupSortIndicatorArray() {
    mSortAscending.fill(true);
}

void SCTaskDataSource::setIndicatorUp(QTableView* table, int column) {
    if (table) {
        table->horizontalHeader()->setSortIndicatorShown(true);
        table->horizontalHeader()->setSortIndicator(column, Qt::AscendingOrder);
    }
}

void SCTaskDataSource::setIndicatorDown(QTableView* table, int column) {
    if (table) {
        table->horizontalHeader()->setSortIndicatorShown(true);
        table->horizontalHeader()->setSortIndicator(column, Qt::DescendingOrder);
    }
}

void SCTaskDataSource::attachToTable(QTableView* table) {
    table->setModel(this);
    table->setItemDelegateForColumn(kSCEnabledColumn,
                                    new SCSwitchColumn(static_cast<QAbstractItemView*>(table)));
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    QHeaderView* header = table->horizontalHeader();
    header->setSectionsClickable(true);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(-1, Qt::AscendingOrder); // nothing sorted yet
    // The connection lasts as long as the table, which is its context object, and the QPointer
    // drops any click that arrives after this source is destroyed.
    QPointer<SCTaskDataSource> self(this);
    connect(header, &QHeaderView::sectionClicked, table, [self, table](int section) {
        if (self) {
            self->tableViewDidClickTableColumn(table, section);
        }
    });
}

void SCTaskDataSource::tableViewDidClickTableColumn(QTableView* table, int column) {
    if (column < 0 || column >= kSCColumnCount) {
        return;
    }
    const QString identifier = QLatin1String(kSCColumnIdentifiers[column]);
    const int index = tableIdentifierToIndex(identifier);
    // Only a second click on the same column flips its direction. For example, clicking Name,
    // Name, Frequency, Name sorts Name ascending, then Name descending, then Frequency ascending,
    // then Name descending again, because Name keeps its flipped direction.
    if (identifier == mLastColumnSortId) {
        mSortAscending[size_t(index)] = !mSortAscending[size_t(index)];
    }
    // The column is remembered only when the sort succeeds, so a failed sort does not change how
    // the next click decides whether to toggle.
    if (sortTable(table, identifier)) {
        mLastColumnSortId = identifier;
    }
}

bool SCTaskDataSource::sortTable(QTableView* table, const QString& identifier) {
    mSortDone = true;
    // The selection is taken down before the rows move and put back afterwards, and this also
    // happens when the identifier is unknown.
    markSelectBeforeSort(table);
    const int column = columnOf(identifier);
    if (column < 0) {
        recoverPreSortSelection(table);
        return false;
    }
    const bool ascending = mSortAscending[size_t(column)];
    const Comparator compare =
        ascending ? kComparators[column].ascending : kComparators[column].descending;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Row> sorted = mCronEntries;
    // stable_sort keeps equal rows in their previous order, so sorting by a second column keeps
    // the first column's order among the ties.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [compare](const Row& a, const Row& b) { return ((*a).*compare)(*b) < 0; });
    // Each row object is mapped to its new position, so every persistent index can follow its row
    // after the sort.
    QHash<const SCTaskDataModel*, int> newRows;
    for (size_t i = 0; i < sorted.size(); ++i) {
        newRows.insert(sorted[i].get(), int(i));
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before) {
        // The old row number is looked up in the old vector, so this has to run before
        // mCronEntries is replaced.
        const int row = newRows.value(mCronEntries[size_t(old.row())].get());
        after.append(index(row, old.column()));
    }
    // The vector is swapped before the persistent indexes are moved and layoutChanged is emitted,
    // so views that read the model after the signal see the new order.
    mCronEntries = std::move(sorted);
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);

    if (ascending) {
        setIndicatorUp(table, column);
    } else {
        setIndicatorDown(table, column);
    }
    recoverPreSortSelection(table);
    return true;
}

void SCTaskDataSource::markSelectBeforeSort(QTableView* table) {
    QItemSelectionModel* selection = table ? table->selectionModel() : nullptr;
    if (!selection || selection->model() != this) {
        return;
    }
    // The marks are kept on the row objects rather than on row numbers, because the numbers change
    // with the sort. The set merges the several selected indexes of one row, one per column.
    std::set<int> rows;
    for (const QModelIndex& index : selection->selectedIndexes()) {
        rows.insert(index.row());
    }
    for (int row : rows) {
        mCronEntries[size_t(row)]->setmSelectedPreSort(true);
    }
    selection->clearSelection();
}

void SCTaskDataSource::recoverPreSortSelection(QTableView* table) {
    QItemSelectionModel* selection = table ? table->selectionModel() : nullptr;
    const bool usable = selection && selection->model() == this;
    const bool several = usable && allowsSeveralRows(table);
    bool selectedOne = false;
    // When the table allows only one selected row, only the first marked row in the new order is
    // selected again. If the selection model cannot be used, the marks are only cleared.
    for (size_t row = 0; row < mCronEntries.size(); ++row) {
        SCTaskDataModel& entry = *mCronEntries[row];
        if (!entry.mSelectedPreSort()) {
            continue;
        }
        entry.setmSelectedPreSort(false); // every mark goes, also those not selected again
        if (!usable || (selectedOne && !several)) {
            continue;
        }
        selection->select(index(int(row), 0),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        selectedOne = true;
    }
}
