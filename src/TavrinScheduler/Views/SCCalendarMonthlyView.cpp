/*
 * Implements the monthly frequency's day picker on five rows of cells. The first mLastDay cells
 * show the days 1 to mLastDay and the rest are blank, whatever month is shown. Choosing a cell
 * turns it into the first real date on or after the shown month that has that day. After that, the
 * chosen date is emitted and a text-change notification is posted.
 */
#include "SCCalendarMonthlyView.h"

#include "SCCalendarDayCell.h"
#include "SCCurrentDate.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"

#include <QToolButton>

namespace {

// Days every month has; a task stored on a later day shows the long days too.
constexpr int kDays = 28;
constexpr int kLongestMonth = 31;
// Five rows give 35 cells, enough for 31 days.
constexpr int kRows = 5;

QDateTime startOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

} // namespace

SCCalendarMonthlyView::SCCalendarMonthlyView(QWidget* parent)
    : SCCalendarGrid(kRows, false, parent) {
    setAccessibleTitle(tr("Day of the month"));
    const QDate today = SCToday();
    // The picker starts on the 1st of the current month; refreshCalendar then selects tag 0, and
    // choseDay sends that date out.
    setSelectedDay(startOfDay(QDate(today.year(), today.month(), 1)));
    refreshCalendar();
    choseDay();
}

void SCCalendarMonthlyView::refreshCalendar() {
    const QDate chosen = selectedDay().date();
    setTitle(QDate(chosen.year(), chosen.month(), 1));
    setStartOffset(0);
    for (int tag = 0; tag < cellCount(); ++tag) {
        // Tags below mLastDay become days tag + 1: after restoreSelectedDay raises mLastDay to 31,
        // tags 28 to 30 show 29 to 31.
        if (tag < mLastDay) {
            showDay(cell(tag), tag + 1);
        } else {
            showBlank(cell(tag));
        }
    }
    // A chosen day beyond the days offered leaves no cell selected.
    selectCellWithTag(chosen.day() <= mLastDay ? chosen.day() - 1 : -1);
}

void SCCalendarMonthlyView::choseDay() {
    const int tag = selectedTag();
    if (tag < 0) {
        return; // no day cell is selected
    }
    // A long day the shown month lacks is chosen in the next month that has it, where the
    // task runs first.
    QDate first = selectedDay().date();
    first = QDate(first.year(), first.month(), 1);
    // Tag 30 (day 31) with April shown moves on to May, which has 31 days; tag 28 (day 29) with
    // February of a non-leap year shown moves on to March.
    while (first.daysInMonth() < tag + 1) {
        first = first.addMonths(1);
    }
    const QDateTime day = startOfDay(QDate(first.year(), first.month(), tag + 1));
    setSelectedDay(day);
    emit didChangeToDate(day);
    SCNotificationCenter::defaultCenter().post(ControlTextDidChangeNotification);
}

void SCCalendarMonthlyView::monthChanged(QAbstractButton* button) {
    const QDate chosen = selectedDay().date();
    const int step = button == nextMonthButton() ? 1 : -1;
    // Going back or forward resets the chosen date to the 1st of the new month, so day 1 is chosen
    // after the refresh.
    setSelectedDay(startOfDay(firstOfMonth(chosen.year(), chosen.month(), step)));
    refreshCalendar();
    choseDay();
    SCNotificationCenter::defaultCenter().post(ControlTextDidChangeNotification);
}

void SCCalendarMonthlyView::restoreSelectedDay(int day) {
    // Only a day from 29 to 31 above the current limit raises the limit to 31; the limit never
    // drops back.
    if (day > mLastDay && day <= kLongestMonth) {
        mLastDay = kLongestMonth;
        for (int tag = kDays; tag < kLongestMonth; ++tag) {
            showDay(cell(tag), tag + 1);
        }
    }
    // The cell is checked without calling choseDay, so the chosen date is left as it is and
    // nothing is emitted.
    if (day >= 1 && day <= mLastDay) {
        selectCellWithTag(day - 1);
    }
}
