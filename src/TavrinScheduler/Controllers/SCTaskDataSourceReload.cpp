#include "CrontabTasks.h"
#include "SCTaskDataModel.h"
#include "SCTaskDataSource.h"
#include "ZQorScheduledTaskArray.h"

#include <algorithm>

bool SCTaskDataSource::reloadBlock() {
    if (isReadOnly() || !mCronArray) {
        return false;
    }
    int32_t status = 0;
    ZQorScheduledTaskArray* fresh = OpenCrontabTasks(&status);
    if (!fresh) {
        return false;
    }
    // The old block's changes were refused: they must never be written over the other
    // program's. Its tasks live on until every holder of an old row has rebound it.
    ZQorScheduledTaskArray* old = mCronArray;
    old->SetDirtyFlag(false);
    mCronArray = fresh;
    mReplacedRows = mCronEntries;
    setCronEntries(readEntries());
    emit blockReloaded();
    mReplacedRows.clear();
    (void)CloseCrontabTasks(old);
    postAddRow(); // the table sorts the new rows as it sorted the old ones
    return true;
}

SCTaskDataSource::Row SCTaskDataSource::rowAfterReload(const Row& old) const {
    if (!old || old->mTaskKey().isEmpty()) {
        return nullptr;
    }
    std::vector<Row> same;
    std::copy_if(mCronEntries.begin(), mCronEntries.end(), std::back_inserter(same),
                 [&old](const Row& row) { return row->mTaskKey() == old->mTaskKey(); });
    if (same.size() > 1) {
        std::vector<Row> named;
        std::copy_if(same.begin(), same.end(), std::back_inserter(named),
                     [&old](const Row& row) { return row->mName() == old->mName(); });
        if (!named.empty()) {
            same = std::move(named);
        }
    }
    if (same.empty()) {
        return nullptr;
    }
    // Identical twins: the one at the place the old row had.
    const auto was = std::find(mReplacedRows.begin(), mReplacedRows.end(), old);
    if (same.size() > 1 && was != mReplacedRows.end()) {
        const size_t place = size_t(was - mReplacedRows.begin());
        if (place < mCronEntries.size() &&
            std::find(same.begin(), same.end(), mCronEntries[place]) != same.end()) {
            return mCronEntries[place];
        }
    }
    return same.front();
}
