/*
 * Implements the task row's derived texts, sort keys and named property access. setmFrequency
 * stores a localized schedule word, and the frequencyIs tests compare the stored text with the
 * localized word for each key. Every ascend comparator returns -1, 0 or 1, text through a
 * case-insensitive compare and dates with rows that have no date first. valueForKey and
 * setValueForKey map property names onto the fields and the setters, so a set goes through the
 * same conversions as a direct call.
 */
#include "SCTaskDataModel.h"

#include "SCLocalizedString.h"
#include "SCStringKeys.h"

namespace {

// QString::compare and differences of ints may return any magnitude; this reduces them to -1, 0 or
// 1 so negation gives the descending order.
int sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

int compareText(const QString& a, const QString& b) {
    return sign(QString::compare(a, b, Qt::CaseInsensitive));
}

// A row without a next launch sorts before every row with one.
int compareDates(const QDateTime& a, const QDateTime& b) {
    if (!a.isValid() || !b.isValid()) {
        return int(a.isValid()) - int(b.isValid());
    }
    return a < b ? -1 : a > b ? 1 : 0;
}

} // namespace

SCTaskDataModel::SCTaskDataModel() {
    // Runs the same setters an edited row uses, with schedule type 0 and an empty path.
    setmFrequency(0);
    setmTaskName(QString());
}

void SCTaskDataModel::setmFrequency(int scheduleType) {
    // Annually is the fallback, covering 0 and any value other than 1, 2 or 3.
    const char* key = kSCAnnuallyKey;
    switch (scheduleType) {
    case 1:
        key = kSCMonthlyKey;
        break;
    case 2:
        key = kSCWeeklyKey;
        break;
    case 3:
        key = kSCDailyKey;
        break;
    default:
        break;
    }
    mFields.frequency = SCLocalizedString(key);
}

bool SCTaskDataModel::frequencyIsMonthly() const {
    return mFields.frequency == SCLocalizedString(kSCMonthlyKey);
}

bool SCTaskDataModel::frequencyIsWeekly() const {
    return mFields.frequency == SCLocalizedString(kSCWeeklyKey);
}

bool SCTaskDataModel::frequencyIsDaily() const {
    return mFields.frequency == SCLocalizedString(kSCDailyKey);
}

// The one-time test checks the Annually text that schedule type 0 stores.
bool SCTaskDataModel::frequencyIsOneTime() const {
    return mFields.frequency == SCLocalizedString(kSCAnnuallyKey);
}

int SCTaskDataModel::ascendEnabled(const SCTaskDataModel& other) const {
    // With enabled at 1 or 0, the difference is -1, 0 or 1; for example, 0 against 1 gives -1, so
    // disabled rows sort first.
    return sign(mFields.enabled - other.mFields.enabled);
}

int SCTaskDataModel::ascendName(const SCTaskDataModel& other) const {
    return compareText(mFields.name, other.mFields.name);
}

int SCTaskDataModel::ascendTaskName(const SCTaskDataModel& other) const {
    return compareText(mFields.taskName, other.mFields.taskName);
}

int SCTaskDataModel::ascendFrequency(const SCTaskDataModel& other) const {
    return compareText(mFields.frequency, other.mFields.frequency);
}

int SCTaskDataModel::ascendNextLaunch(const SCTaskDataModel& other) const {
    return compareDates(mFields.nextLaunch, other.mFields.nextLaunch);
}

int SCTaskDataModel::ascendLastLaunch(const SCTaskDataModel& other) const {
    // A task that has not run has an invalid time, so compareDates places it before every task
    // that has.
    return compareDates(mFields.lastLaunch.time, other.mFields.lastLaunch.time);
}

QVariant SCTaskDataModel::valueForKey(const QString& key) const {
    if (key == u"mEnabled") {
        return mFields.enabled;
    }
    if (key == u"mName") {
        return mFields.name;
    }
    if (key == u"mTaskName") {
        return mFields.taskName;
    }
    if (key == u"mFrequency") {
        return mFields.frequency;
    }
    if (key == u"mNextLaunch") {
        return mFields.nextLaunch;
    }
    if (key == u"mLastLaunch") {
        // Gives only the launch's time; the rest of the last launch is reached through
        // mLastLaunch().
        return mFields.lastLaunch.time;
    }
    if (key == u"mExecPath") {
        return mFields.execPath;
    }
    if (key == u"mEventData") {
        return mFields.eventData;
    }
    return QVariant();
}

// mLastLaunch is readable but has no branch here, so setting it returns false.
// setValueForKey("mFrequency", 2) stores the Weekly text, and "mTaskName" takes a path and
// rebuilds the description from it.
bool SCTaskDataModel::setValueForKey(const QString& key, const QVariant& value) {
    if (key == u"mEnabled") {
        setmEnabled(value.toInt());
    } else if (key == u"mName") {
        setmName(value.toString());
    } else if (key == u"mTaskName") {
        setmTaskName(value.toString());
    } else if (key == u"mFrequency") {
        setmFrequency(value.toInt());
    } else if (key == u"mNextLaunch") {
        setmNextLaunch(value.toDateTime());
    } else if (key == u"mExecPath") {
        setmExecPath(value.toString());
    } else if (key == u"mEventData") {
        setmEventData(value.toString());
    } else {
        return false;
    }
    return true;
}
