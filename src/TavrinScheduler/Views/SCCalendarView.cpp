/*
 * Implements the date picker for a single start date, shown as a six-row grid that starts on
 * Sunday. Dates can be chosen from today up to the same month one year ahead. The overridden
 * setSelectedDay enables or disables the month buttons and disables the days outside that range.
 * refreshCalendar rebuilds the cells with every day enabled, so each path that rebuilds the cells
 * then applies the limits again through setSelectedDay, disablePastDays or disableFutureDays.
 */
#include "SCCalendarView.h"

#include "SCCalendarDayCell.h"
#include "SCCurrentDate.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"

#include <QEvent>
#include <QToolButton>

namespace {

// Six rows of seven cells hold any month, including a 31-day month that starts on a Saturday.
constexpr int kCells = 42;

QDateTime startOfDay(const QDate& date) {
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

bool isSameMonth(const QDate& a, const QDate& b) {
    return a.year() == b.year() && a.month() == b.month();
}

// The month one year after today's.
bool isLastMonth(const QDate& date, const QDate& today) {
    // The date counts as the last month when it has today's month and a later year; the forward
    // button only moves a month at a time, so that month is one year after today's.
    return date.month() == today.month() && date.year() > today.year();
}

} // namespace

SCCalendarView::SCCalendarView(QWidget* parent) : SCCalendarGrid(6, true, parent) {
    setAccessibleTitle(tr("Date"));
    // The base setter is called here, so the arrow and disabling steps of the override do not run
    // yet; they run through choseDay and disablePastDays once the grid is built.
    SCCalendarGrid::setSelectedDay(startOfDay(SCToday()));
    // The picker opens on the current month: nothing to go back to.
    setBackArrow(false);
    setForwardArrow(true);
    refreshCalendar();
    choseDay();
    disablePastDays();
}

void SCCalendarView::setSelectedDay(const QDateTime& date) {
    SCCalendarGrid::setSelectedDay(date);
    const QDate today = SCToday();
    const QDate chosen = date.date();
    // In the month one year ahead, the days from today's day number on are disabled and only the
    // back button works. In any other month than today's, the back button is enabled. In today's
    // month (in a year that is not later), the days before today are disabled.
    if (isLastMonth(chosen, today)) {
        disableFutureDays();
        setBackArrow(true);
        setForwardArrow(false);
    } else if (chosen.month() != today.month()) {
        setBackArrow(true);
    } else {
        disablePastDays();
    }
}

void SCCalendarView::refreshCalendar() {
    const QDate chosen = selectedDay().date();
    const QDate first(chosen.year(), chosen.month(), 1);
    setTitle(first);
    const int days = first.daysInMonth();
    // QDate counts Monday 1 to Sunday 7, so Sunday maps to 0. For example, a month that starts on
    // a Wednesday has its 1st at tag 3.
    setStartOffset(first.dayOfWeek() % 7); // Sunday 0
    const QString tip = tr("Click a day to start your event.");
    for (int tag = 0; tag < kCells; ++tag) {
        SCCalendarDayCell* dayCell = cell(tag);
        if (tag < startOffset() || tag >= startOffset() + days) {
            showBlank(dayCell);
        } else {
            showDay(dayCell, tag - startOffset() + 1);
            dayCell->setToolTip(tip);
        }
    }
    // The chosen day's cell is found by adding the offset; for example, the 14th with an offset of
    // 3 is tag 16.
    selectCellWithTag(chosen.day() + startOffset() - 1);
    highlightTodayIfVisible();
}

void SCCalendarView::highlightTodayIfVisible() {
    const QDate today = SCToday();
    const QDate chosen = selectedDay().date();
    for (int tag = 0; tag < kCells; ++tag) {
        cell(tag)->setMarkedToday(false);
    }
    // Today is outlined only when it is in the shown month and is not itself the chosen day,
    // because the chosen day already has the fill.
    if (isSameMonth(chosen, today) && chosen != today) {
        if (SCCalendarDayCell* todayCell = cell(today.day() + startOffset() - 1)) {
            todayCell->setMarkedToday(true);
        }
    }
}

void SCCalendarView::disablePastDays() {
    const QDate today = SCToday();
    const QString tip =
        tr("These days are currently disabled because you cannot schedule events in the past.");
    int todayTag = -1;
    // Today's cell is taken to be the first cell whose text is today's day number. Every cell
    // before it, including the leading blanks, is disabled, and the day cells among them get the
    // reason as a tool tip.
    for (int tag = 0; tag < kCells && todayTag < 0; ++tag) {
        if (cell(tag)->text() == QString::number(today.day())) {
            todayTag = tag;
        }
    }
    for (int tag = 0; tag < todayTag; ++tag) {
        cell(tag)->setEnabled(false);
        if (cell(tag)->isBordered()) {
            cell(tag)->setToolTip(tip);
        }
    }
}

void SCCalendarView::disableFutureDays() {
    const QDate today = SCToday();
    const QString tip = tr("These days are currently disabled because you cannot schedule events "
                           "more than one year in the future.");
    // Cells from today's day number in the shown month onward are disabled. For example, with
    // today the 15th and an offset of 3, tags 17 to 41 are disabled.
    for (int tag = std::max(0, today.day() + startOffset() - 1); tag < kCells; ++tag) {
        cell(tag)->setEnabled(false);
        if (cell(tag)->isBordered()) {
            cell(tag)->setToolTip(tip);
        }
    }
}

void SCCalendarView::setBackArrow(bool enabled) {
    lastMonthButton()->setEnabled(enabled);
    lastMonthButton()->setToolTip(enabled ? tr("Click to go back a month.")
                                          : tr("This button is currently disabled because you "
                                               "cannot schedule events in the past."));
}

void SCCalendarView::setForwardArrow(bool enabled) {
    nextMonthButton()->setEnabled(enabled);
    nextMonthButton()->setToolTip(enabled ? tr("Click to go forward a month.")
                                          : tr("This button is currently disabled because you "
                                               "cannot schedule events more than one year in the "
                                               "future."));
}

void SCCalendarView::choseDay() {
    const int tag = selectedTag();
    const QDate chosen = selectedDay().date();
    // The cell's day number is tag minus the offset plus one, in the chosen date's month; for a
    // blank cell outside the month, the date is invalid.
    const QDate date(chosen.year(), chosen.month(), tag - startOffset() + 1);
    if (tag < 0 || !date.isValid()) {
        return; // no day cell is selected
    }
    const QDateTime day = startOfDay(date);
    // This goes through the override, so the arrows and the disabled days follow the new date.
    setSelectedDay(day);
    highlightTodayIfVisible();
    emit didChangeToDate(day);
    SCNotificationCenter::defaultCenter().post(ControlTextDidChangeNotification);
}

void SCCalendarView::monthChanged(QAbstractButton* button) {
    const QDate today = SCToday();
    const QDate chosen = selectedDay().date();
    const bool forward = button == nextMonthButton();
    // The buttons are set before the new date is stored: a move enables the opposite button, and
    // arriving in today's month or in the last month disables the button that would leave the
    // range.
    const QDate first = firstOfMonth(chosen.year(), chosen.month(), forward ? 1 : -1);
    if (forward) {
        setBackArrow(true);
    } else {
        setForwardArrow(true);
    }
    const bool currentMonth = isSameMonth(first, today);
    const bool lastMonth = isLastMonth(first, today);
    if (currentMonth) {
        setBackArrow(false);
    }
    if (lastMonth) {
        setForwardArrow(false);
    }
    setSelectedDay(startOfDay(first));
    refreshCalendar();
    choseDay();
    // These run after refreshCalendar has rebuilt the cells with every day enabled, so the limits
    // are applied again.
    if (currentMonth) {
        disablePastDays();
    }
    if (lastMonth) {
        disableFutureDays();
    }
    SCNotificationCenter::defaultCenter().post(ControlTextDidChangeNotification);
}

void SCCalendarView::retranslate() {
    // Tooltips are set by the steps that change a cell's state; replaying the current state
    // puts them up again in the new language.
    const bool back = lastMonthButton()->isEnabled();
    const bool forward = nextMonthButton()->isEnabled();
    setBackArrow(back);
    setForwardArrow(forward);
    const QDateTime chosen = selectedDay();
    // The rebuild writes the day tool tips again, and setSelectedDay then disables the
    // out-of-range days again with their reasons.
    refreshCalendar();
    setSelectedDay(chosen);
}

void SCCalendarView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // This retranslation runs before the base grid's own retranslation, which keeps the tool
        // tips set here.
        retranslate();
    }
    SCCalendarGrid::changeEvent(event);
}
