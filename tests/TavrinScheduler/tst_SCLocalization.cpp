/*
 * Checks that installing translators for a locale changes the texts of the week, calendar and
 * clock controls. Texts without a translation fall back to their English source, and controls
 * already built retranslate when the language changes at run time. SCInstallTranslators reports
 * whether a catalogue was found, and cleanup removes the translators so each test starts in
 * English. The fake today fixes the shown month, which makes the calendar's back button state, and
 * so its tooltip, predictable.
 */
#include "SCAMPMText.h"
#include "SCCalendarView.h"
#include "SCClockView.h"
#include "SCFakeToday.h"
#include "SCLocalization.h"
#include "SCTestMain.h"
#include "SCWeekView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolButton>

class tst_SCLocalization : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SCTest::quietOffscreenWarnings(); }
    void cleanup() { SCRemoveTranslators(); }
    void germanTranslatesTheControls();
    void frenchTranslatesTheControls();
    void untranslatedTextsShowInEnglish();
    void controlsFollowALanguageChange();
};

void tst_SCLocalization::germanTranslatesTheControls() {
    // An Austrian German locale still gets the German texts.
    QVERIFY(SCInstallTranslators(QLocale(QLocale::German, QLocale::Austria)));
    SCFakeToday today(QDate(2003, 12, 10));

    SCWeekView week;
    QCOMPARE(week.dayButton(0)->text(), QStringLiteral("So"));
    QCOMPARE(week.dayButton(6)->text(), QStringLiteral("Sa"));

    SCCalendarView calendar;
    // Today's month is shown, so going back is disabled and the tooltip gives the reason.
    QCOMPARE(calendar.lastMonthButton()->toolTip(),
             QStringLiteral("Diese Schaltfläche ist zurzeit deaktiviert, weil Sie keine "
                            "Ereignisse in der Vergangenheit planen können."));

    SCClockView clock(QStringLiteral("%I:%M %p"));
    // Hour 15 is afternoon, so the 12-hour format shows the translated PM marker.
    clock.setHour(15);
    QCOMPARE(clock.ampmText()->text(), QStringLiteral("nachm."));
}

void tst_SCLocalization::frenchTranslatesTheControls() {
    // Any French-speaking region takes the French texts.
    QVERIFY(SCInstallTranslators(QLocale(QLocale::French, QLocale::Canada)));
    SCFakeToday today(QDate(2003, 12, 10));

    SCWeekView week;
    QCOMPARE(week.dayButton(0)->text(), QStringLiteral("dim."));
    SCCalendarView calendar;
    QCOMPARE(calendar.lastMonthButton()->toolTip(),
             QStringLiteral("Ce bouton est désactivé, car vous ne pouvez pas planifier "
                            "d’événements dans le passé."));
    SCClockView clock(QStringLiteral("%H:%M"));
    // The 24-hour clock still has an hour cell, and that cell's accessible name is translated too.
    QCOMPARE(clock.hourCell()->accessibleName(), QStringLiteral("Heure"));
}

void tst_SCLocalization::untranslatedTextsShowInEnglish() {
    QVERIFY(SCInstallTranslators(QLocale(QLocale::German, QLocale::Germany)));
    // A text missing from the German catalogue comes back as its source text.
    QCOMPARE(QCoreApplication::translate("SCWeekView", "A text no one translated."),
             QStringLiteral("A text no one translated."));

    // A language the application has no translation for keeps every text as written.
    QVERIFY(!SCInstallTranslators(QLocale(QLocale::English, QLocale::UnitedStates)));
    QCOMPARE(QCoreApplication::translate("SCWeekView", "Sun"), QStringLiteral("Sun"));
    QVERIFY(!SCInstallTranslators(QLocale(QLocale::Japanese, QLocale::Japan)));
    QCOMPARE(QCoreApplication::translate("SCWeekView", "Sun"), QStringLiteral("Sun"));
}

void tst_SCLocalization::controlsFollowALanguageChange() {
    SCFakeToday today(QDate(2003, 12, 10));
    SCWeekView week;
    SCClockView clock(QStringLiteral("%I:%M %p"));
    clock.setHour(9);
    SCCalendarView calendar;
    // Moving ahead a month enables the back button, so after the change its tooltip is the enabled
    // one.
    calendar.nextMonthButton()->click();

    QVERIFY(SCInstallTranslators(QLocale(QLocale::German, QLocale::Germany)));
    QCoreApplication::processEvents(); // the language change reaches the widgets
    QCOMPARE(week.dayButton(3)->text(), QStringLiteral("Mi"));
    QCOMPARE(clock.ampmText()->text(), QStringLiteral("vorm."));
    QCOMPARE(clock.hourCell()->accessibleName(), QStringLiteral("Stunde"));
    QCOMPARE(calendar.lastMonthButton()->toolTip(),
             QStringLiteral("Klicken Sie hier, um einen Monat zurückzugehen."));
    QVERIFY(calendar.lastMonthButton()->isEnabled()); // the state stays as it was

    // Removing the translators also sends a language change, which returns every control to
    // English.
    SCRemoveTranslators();
    QCoreApplication::processEvents();
    QCOMPARE(week.dayButton(3)->text(), QStringLiteral("Wed"));
    QCOMPARE(clock.ampmText()->text(), QStringLiteral("AM"));
}

SC_TEST_MAIN(tst_SCLocalization)
#include "tst_SCLocalization.moc"
