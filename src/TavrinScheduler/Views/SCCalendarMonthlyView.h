#pragma once

#include "SCCalendarGrid.h"

/// The monthly frequency's day-of-month picker: rows of seven cells offering the days 1 to 28,
/// which every month has, whatever month is shown; the days 29 to 31 are offered too once a
/// task stored on one of them is shown, so that its day is shown and kept. No limits and no
/// disabled days.
class SCCalendarMonthlyView : public SCCalendarGrid {
    Q_OBJECT

public:
    /// A picker on the 1st of the current month.
    explicit SCCalendarMonthlyView(QWidget* parent = nullptr);

    void refreshCalendar() override;
    void choseDay() override;
    void monthChanged(QAbstractButton* button) override;

    /// Selects the cell of day (1-31; 29-31 offer the long days from then on) without changing
    /// the chosen date.
    void restoreSelectedDay(int day);

private:
    int mLastDay = 28; // the last day offered
};
