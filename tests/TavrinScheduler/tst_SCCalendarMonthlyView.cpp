/*
 * Exercises the monthly calendar grid that picks a day for a task. A fake today fixes the starting
 * month, the month buttons step through months, and each grid cell picks one day; a cell is
 * addressed by a zero-based tag. The helpers check what every cell shows. The tests check how
 * clicks, restoreSelectedDay, and setSelectedDay followed by refreshCalendar move the selected
 * date, the selected tag and the didChangeToDate signal. Days 1 to 28 are offered in every month,
 * while days 29 to 31 appear only after a long day is restored.
 */
#include "SCCalendarDayCell.h"
#include "SCCalendarMonthlyView.h"
#include "SCFakeToday.h"
#include "SCTestMain.h"

#include <QLabel>
#include <QSignalSpy>
#include <QToolButton>

namespace {

// Builds a local-time midnight, the form selectedDay returns, so one QCOMPARE checks the date, the
// time and the time spec together.
QDateTime midnight(int year, int month, int day) {
    return QDateTime(QDate(year, month, day), QTime(0, 0), Qt::LocalTime);
}

// The first lastDay cells show their day, enabled and without a tooltip; the rest are blank.
bool offersDaysUpTo(const SCCalendarMonthlyView& view, int lastDay) {
    // A grid with fewer than 31 cells fails at once, since every month view must have room for
    // days 29 to 31.
    if (view.cellCount() < 31) {
        return false;
    }
    for (int tag = 0; tag < view.cellCount(); ++tag) {
        const SCCalendarDayCell* c = view.cell(tag);
        // Tag t shows day t + 1. With lastDay 28, tag 27 must show "28", and tag 28 must be empty,
        // disabled and unbordered.
        const bool offered = tag < lastDay;
        if (c->text() != (offered ? QString::number(tag + 1) : QString()) ||
            c->isEnabled() != offered || c->isBordered() != offered || !c->toolTip().isEmpty()) {
            return false;
        }
    }
    return true;
}

bool offersTheFirst28Days(const SCCalendarMonthlyView& view) {
    return offersDaysUpTo(view, 28);
}

} // namespace

class tst_SCCalendarMonthlyView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SCTest::quietOffscreenWarnings(); }
    void offersDays1To28InEveryMonth();
    void choosingADay();
    void restoreSelectedDay_data();
    void restoreSelectedDay();
    void longDayIsChosenInAMonthThatHasIt();
};

void tst_SCCalendarMonthlyView::offersDays1To28InEveryMonth() {
    SCFakeToday today(QDate(2003, 12, 10));
    SCCalendarMonthlyView view;
    QCOMPARE(view.selectedDay(), midnight(2003, 12, 1));
    QCOMPARE(view.selectedTag(), 0);
    QCOMPARE(view.startOffset(), 0);
    QVERIFY(offersTheFirst28Days(view));

    QDate expected(2003, 12, 1);
    for (int step = 0; step < 14; ++step) { // past February of a leap year, no limit
        view.nextMonthButton()->click();
        // Day 1 exists in every month, so addMonths never clamps the day and the expected
        // selection stays the first.
        expected = expected.addMonths(1);
        QCOMPARE(view.selectedDay(), QDateTime(expected, QTime(0, 0), Qt::LocalTime));
        QVERIFY(offersTheFirst28Days(view));
        QVERIFY(view.lastMonthButton()->isEnabled());
        QVERIFY(view.nextMonthButton()->isEnabled());
    }
    QCOMPARE(view.monthName()->text(), QStringLiteral("February 2005"));

    // Fifteen steps back from the fourteen steps forward end one month before the fake today's
    // month, so the view can move into the past.
    for (int step = 0; step < 15; ++step) {
        view.lastMonthButton()->click();
    }
    QCOMPARE(view.monthName()->text(), QStringLiteral("November 2003"));
    QCOMPARE(view.selectedDay(), midnight(2003, 11, 1));
}

void tst_SCCalendarMonthlyView::choosingADay() {
    SCFakeToday today(QDate(2004, 2, 10));
    SCCalendarMonthlyView view;
    QSignalSpy chosen(&view, &SCCalendarMonthlyView::didChangeToDate);
    // Tag 27 is the 28th of the fake today's month, and a single click emits didChangeToDate
    // exactly once.
    view.cell(27)->click();
    QCOMPARE(view.selectedDay(), midnight(2004, 2, 28));
    QCOMPARE(chosen.count(), 1);

    // A date the grid has no cell for selects nothing; the date itself stands.
    view.setSelectedDay(midnight(2004, 1, 31));
    view.refreshCalendar();
    QCOMPARE(view.selectedTag(), -1);
    // With no selected tag, choseDay neither changes the date nor emits, so the signal count stays
    // at the earlier click's one.
    view.choseDay();
    QCOMPARE(view.selectedDay(), midnight(2004, 1, 31));
    QCOMPARE(chosen.count(), 1);
}

void tst_SCCalendarMonthlyView::restoreSelectedDay_data() {
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("tag");
    QTest::newRow("1st") << 1 << 0;
    QTest::newRow("28th") << 28 << 27;
    // Days outside 1 to 31 leave tag 4, selected by the earlier click, in place.
    QTest::newRow("0: no cell") << 0 << 4;
    QTest::newRow("32: no cell") << 32 << 4;
    // A task stored on a long day: the days 29-31 are offered and its day is selected.
    QTest::newRow("29th") << 29 << 28;
    QTest::newRow("31st") << 31 << 30;
}

void tst_SCCalendarMonthlyView::restoreSelectedDay() {
    QFETCH(int, day);
    QFETCH(int, tag);
    SCFakeToday today(QDate(2003, 12, 10));
    SCCalendarMonthlyView view;
    // Clicking cell 4 selects the 5th, which gives a known tag for the rows where
    // restoreSelectedDay must not move the selection.
    view.cell(4)->click();
    view.restoreSelectedDay(day);
    QCOMPARE(view.selectedTag(), tag);
    QCOMPARE(view.selectedDay(), midnight(2003, 12, 5)); // only the selection moves
    // Only a restored day from 29 to 31 widens the grid to 31 offered days; 0 and 32 keep it at
    // 28.
    QVERIFY(offersDaysUpTo(view, day > 28 && day <= 31 ? 31 : 28));
}

void tst_SCCalendarMonthlyView::longDayIsChosenInAMonthThatHasIt() {
    SCFakeToday today(QDate(2003, 12, 10));
    SCCalendarMonthlyView view;
    // Restoring day 31 offers cells for days 29 to 31 before the month changes.
    view.restoreSelectedDay(31);
    view.lastMonthButton()->click();   // November: 30 days
    QVERIFY(offersDaysUpTo(view, 31)); // still offered in a shorter month
    QSignalSpy chosen(&view, &SCCalendarMonthlyView::didChangeToDate);
    // November has no 31st, so choosing day 31 there lands on the 31st of the following month,
    // which has one.
    view.cell(30)->click();
    QCOMPARE(view.selectedDay(), midnight(2003, 12, 31));
    view.setSelectedDay(midnight(2004, 2, 1));
    view.cell(29)->click();
    // Worked case: February 2004 has 29 days, so day 30 moves on to March 30, while day 29 below
    // stays in February.
    QCOMPARE(view.selectedDay(), midnight(2004, 3, 30));
    view.setSelectedDay(midnight(2004, 2, 1));
    view.cell(28)->click();
    QCOMPARE(view.selectedDay(), midnight(2004, 2, 29));
    // Three clicks, three signals; none of the setSelectedDay calls emit.
    QCOMPARE(chosen.count(), 3);
}

SC_TEST_MAIN(tst_SCCalendarMonthlyView)
#include "tst_SCCalendarMonthlyView.moc"
