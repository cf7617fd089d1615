/*
 * Shows a weekday picker made of seven SCCalendarDayCell buttons in an exclusive QButtonGroup,
 * numbered Sunday 0 to Saturday 6. mSelectedDay mirrors the checked button. Clicks and the Left
 * and Right keys go through choseDay, which emits selectedDayChanged only when the day actually
 * changes. setSelectedDay and restoreSelectedDay choose a day without emitting. The view's
 * accessible name always includes the chosen day.
 */
#include "SCWeekView.h"

#include "SCCalendarDayCell.h"
#include "SCCurrentDate.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

namespace {

constexpr int kDays = 7;

} // namespace

SCWeekView::SCWeekView(QWidget* parent) : QWidget(parent), mGroup(new QButtonGroup(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    for (int day = 0; day < kDays; ++day) {
        auto* button = new SCCalendarDayCell(this);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The button id is the day number, so button(day) and idClicked both speak in days.
        mGroup->addButton(button, day);
        layout->addWidget(button);
    }
    // The view itself takes the focus, so it handles the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    mGroup->setExclusive(true);
    // Names the buttons before anything reads them; announceSelection here uses the initial
    // mSelectedDay.
    retranslate();
    connect(mGroup, &QButtonGroup::idClicked, this, &SCWeekView::choseDay);
    // Qt counts Monday 1 ... Sunday 7; this view counts Sunday 0 ... Saturday 6.
    setSelectedDay(SCToday().dayOfWeek() % kDays);
}

QAbstractButton* SCWeekView::dayButton(int day) const {
    return mGroup->button(day);
}

void SCWeekView::retranslate() {
    const QString titles[kDays] = {tr("Sun"), tr("Mon"), tr("Tue"), tr("Wed"),
                                   tr("Thu"), tr("Fri"), tr("Sat")};
    const QLocale locale;
    // Set before the loop, because each button copies this description.
    setAccessibleDescription(tr("The Left and Right arrow keys choose another day."));
    int widest = 0;
    for (int day = 0; day < kDays; ++day) {
        dayButton(day)->setText(titles[day]);
        // The whole name is said, not the abbreviation; Qt counts Monday 1 ... Sunday 7.
        dayButton(day)->setAccessibleName(locale.standaloneDayName(day == 0 ? 7 : day));
        dayButton(day)->setAccessibleDescription(accessibleDescription());
        widest = std::max(widest, dayButton(day)->fontMetrics().horizontalAdvance(titles[day]));
    }
    // Equal buttons, each wide enough for the longest title.
    for (int day = 0; day < kDays; ++day) {
        // Adds 16 pixels of padding to the widest title.
        dayButton(day)->setMinimumWidth(widest + 16);
    }
    announceSelection();
}

void SCWeekView::paintEvent(QPaintEvent*) {
    // The seven days sit in one field, like the segments of a single control.
    QPainter painter(this);
    QStyleOptionFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    option.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

void SCWeekView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Left || key == Qt::Key_Right) {
        // The choice stops at the ends instead of wrapping: Left on Sunday gives -1, which is
        // skipped. The key is accepted either way, so it does not reach the parent.
        const int next = mSelectedDay + (key == Qt::Key_Left ? -1 : 1);
        if (next >= 0 && next < kDays) {
            choseDay(next);
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SCWeekView::focusInEvent(QFocusEvent* event) {
    // The view, not the button, holds the focus, so the chosen button is repainted explicitly.
    dayButton(mSelectedDay)->update();
    QWidget::focusInEvent(event);
}

void SCWeekView::focusOutEvent(QFocusEvent* event) {
    dayButton(mSelectedDay)->update();
    QWidget::focusOutEvent(event);
}

void SCWeekView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void SCWeekView::setSelectedDay(int day) {
    if (day < 0 || day >= kDays) {
        return; // a weekday the picker cannot show must not become the task's weekday
    }
    mSelectedDay = day;
    dayButton(day)->setChecked(true);
    announceSelection();
}

void SCWeekView::announceSelection() {
    // The keyboard focus stays on the picker, so its name carries the chosen day.
    const QString name =
        QStringLiteral("%1, %2").arg(tr("Weekday"), dayButton(mSelectedDay)->accessibleName());
    // Posts the accessibility event only when the text really changes, for example to "Weekday,
    // Monday".
    if (name != accessibleName()) {
        setAccessibleName(name);
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void SCWeekView::restoreSelectedDay(int day) {
    // For example, a stored 1 chooses Sunday (0) and a stored 7 chooses Saturday (6), while 0
    // gives -1 and changes nothing.
    setSelectedDay(day - 1);
}

void SCWeekView::choseDay(int column) {
    const int previous = mSelectedDay;
    // On a click the group has already checked the button; this call brings mSelectedDay into line
    // with it. Clicking the chosen day again emits nothing.
    setSelectedDay(column);
    if (mSelectedDay != previous) {
        emit selectedDayChanged(mSelectedDay);
    }
}
