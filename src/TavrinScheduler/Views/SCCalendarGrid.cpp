/*
 * Implements the parts shared by both month pickers: a header with back and forward buttons around
 * the month title, an optional row of weekday names, and an exclusive button group of day cells
 * tagged in order row by row. Subclasses supply refreshCalendar, choseDay and monthChanged. The
 * grid sends cell clicks to choseDay, sends arrow-key moves to choseDay, and sends Page Up and
 * Page Down to the month buttons. After every change of selection, the grid rewrites its own
 * accessible name, because the keyboard focus stays on the grid and never moves to a cell.
 */
#include "SCCalendarGrid.h"

#include "SCCalendarDayCell.h"

#include <QAccessible>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kColumns = 7;

// The month buttons never take the focus, so that focus stays on the grid.
QToolButton* makeMonthButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus); // Page Up and Page Down do the same from the grid
    return button;
}

} // namespace

SCCalendarGrid::SCCalendarGrid(int rows, bool weekdayHeader, QWidget* parent)
    : QWidget(parent), mLastMonthButton(makeMonthButton(Qt::LeftArrow, this)),
      mMonthName(new QLabel(this)), mNextMonthButton(makeMonthButton(Qt::RightArrow, this)),
      mCells(new QButtonGroup(this)), mGrid(new QGridLayout), mWeekdayHeader(weekdayHeader) {
    QFont titleFont = mMonthName->font();
    titleFont.setBold(true);
    mMonthName->setFont(titleFont);
    mMonthName->setAlignment(Qt::AlignCenter);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->addWidget(mLastMonthButton);
    header->addWidget(mMonthName, 1);
    header->addWidget(mNextMonthButton);

    mGrid->setContentsMargins(0, 0, 0, 0);
    mGrid->setSpacing(0);
    // With the weekday header, the labels take row 0 and the day cells start at row 1.
    const int firstRow = weekdayHeader ? 1 : 0;
    if (weekdayHeader) {
        // Sunday first, like the grid; the names come from the locale.
        for (int column = 0; column < kColumns; ++column) {
            auto* name = new QLabel(this);
            name->setAlignment(Qt::AlignCenter);
            name->setForegroundRole(QPalette::PlaceholderText);
            QFont small = name->font();
            small.setPointSizeF(small.pointSizeF() * 0.9);
            name->setFont(small);
            mGrid->addWidget(name, 0, column);
        }
    }
    // Tag t goes to row firstRow + t / 7 and column t % 7. For example, tag 9 is at column 2 of
    // the second row of cells.
    for (int tag = 0; tag < rows * kColumns; ++tag) {
        auto* dayCell = new SCCalendarDayCell(this);
        mCells->addButton(dayCell, tag);
        mGrid->addWidget(dayCell, firstRow + tag / kColumns, tag % kColumns);
    }
    // The group is exclusive, so at most one cell is checked at a time; selectCellWithTag gets
    // around this when it needs to clear the selection.
    mCells->setExclusive(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(header);
    layout->addLayout(mGrid);

    setFocusPolicy(Qt::StrongFocus);
    // A click first lets the subclass take the new date and then announces the new name. The slot
    // lambdas call the virtual methods only after construction has finished.
    connect(mCells, &QButtonGroup::idClicked, this, [this] {
        choseDay();
        announceSelection();
    });
    connect(mLastMonthButton, &QToolButton::clicked, this,
            [this] { monthChanged(mLastMonthButton); });
    connect(mNextMonthButton, &QToolButton::clicked, this,
            [this] { monthChanged(mNextMonthButton); });
    // This fills in the weekday labels; it does nothing when the grid has no header.
    showWeekdayNames();
    retranslate();
}

void SCCalendarGrid::retranslate() {
    mLastMonthButton->setAccessibleName(tr("Previous month"));
    mNextMonthButton->setAccessibleName(tr("Next month"));
    // Tool tips, not descriptions: a calendar that limits the months puts its reasons there.
    if (mLastMonthButton->toolTip().isEmpty()) {
        mLastMonthButton->setToolTip(tr("Shows the month before."));
    }
    if (mNextMonthButton->toolTip().isEmpty()) {
        mNextMonthButton->setToolTip(tr("Shows the month after."));
    }
    const QString hint = tr("The arrow keys choose another day, Page Up and Page Down another "
                            "month.");
    setAccessibleDescription(hint);
    // Every cell gets the keyboard hint; it is used as a cell's description only while that cell
    // has no tool tip.
    for (QAbstractButton* button : mCells->buttons()) {
        static_cast<SCCalendarDayCell*>(button)->setAccessibleHint(hint);
    }
    announceSelection();
}

void SCCalendarGrid::setAccessibleTitle(const QString& title) {
    mAccessibleTitle = title;
    announceSelection();
}

void SCCalendarGrid::announceSelection() {
    // The keyboard focus stays on the grid, so its name carries the chosen day.
    QString name = mAccessibleTitle;
    // The name is the title followed by the chosen cell's text, plus the month title in the grid
    // that has weekday names. For example, "Day of the month" with cell "14" gives "Day of the
    // month, 14". When no cell is chosen or the title is empty, the title is used as it is.
    if (const QAbstractButton* chosen = mCells->checkedButton(); chosen && !name.isEmpty()) {
        // The month matters only to the grid of dates; a day of the month is in every month.
        name = mWeekdayHeader && !mMonthName->text().isEmpty()
                   ? QStringLiteral("%1, %2 %3").arg(name, chosen->text(), mMonthName->text())
                   : QStringLiteral("%1, %2").arg(name, chosen->text());
    }
    // No NameChanged event is sent when the trimmed name has not changed.
    if (name.trimmed() == accessibleName()) {
        return;
    }
    setAccessibleName(name.trimmed());
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void SCCalendarGrid::setSelectedDay(const QDateTime& date) {
    mSelectedDay = date;
}

int SCCalendarGrid::cellCount() const {
    return int(mCells->buttons().size());
}

SCCalendarDayCell* SCCalendarGrid::cell(int tag) const {
    return static_cast<SCCalendarDayCell*>(mCells->button(tag));
}

int SCCalendarGrid::selectedTag() const {
    return mCells->checkedId();
}

// A tag with no cell, such as -1 or a tag past the last cell, clears the selection instead of
// choosing a cell.
void SCCalendarGrid::selectCellWithTag(int tag) {
    if (SCCalendarDayCell* target = cell(tag)) {
        target->setChecked(true);
        announceSelection();
        return;
    }
    // An exclusive group cannot uncheck its last checked button.
    if (QAbstractButton* checked = mCells->checkedButton()) {
        mCells->setExclusive(false);
        checked->setChecked(false);
        mCells->setExclusive(true);
    }
}

void SCCalendarGrid::setTitle(const QDate& date) {
    // Month name and four-digit year.
    const QLocale locale;
    // The title is the locale's standalone month name, a space, and the year.
    mMonthName->setText(locale.standaloneMonthName(date.month()) + u' ' +
                        QString::number(date.year()));
}

void SCCalendarGrid::showDay(SCCalendarDayCell* dayCell, int day) {
    dayCell->setBordered(true);
    dayCell->setEnabled(true);
    dayCell->setText(QString::number(day));
    dayCell->setMarkedToday(false);
    // An empty accessible name lets assistive technology read the cell's number. The tool tip is
    // left as it was; the caller sets it.
    dayCell->setAccessibleName(QString()); // its number
}

void SCCalendarGrid::showBlank(SCCalendarDayCell* dayCell) {
    dayCell->setBordered(false);
    // Blank cells are disabled, so a click cannot choose them and moveSelection stops at them.
    // Their tool tip is cleared as well.
    dayCell->setEnabled(false);
    dayCell->setText(QString());
    dayCell->setMarkedToday(false);
    dayCell->setToolTip(QString());
    dayCell->setAccessibleName(tr("No day"));
}

QDate SCCalendarGrid::firstOfMonth(int year, int month, int step) {
    // The date is the 1st of the month, moved by step months across year ends; for example, month
    // 12 with step 1 gives the 1st of January of the next year.
    return QDate(year, month, 1).addMonths(step);
}

// Moves the selection by delta tags. Because tags run row by row, Right on the last column moves
// to the first column of the next row. The move does nothing when no cell is selected, when the
// target tag has no cell (for example, Up from tag 3 gives -4), or when the target cell is
// disabled.
void SCCalendarGrid::moveSelection(int delta) {
    const int target = selectedTag() + delta;
    SCCalendarDayCell* next = cell(target);
    if (selectedTag() < 0 || !next || !next->isEnabled()) {
        return;
    }
    next->setChecked(true);
    choseDay();
    announceSelection();
}

void SCCalendarGrid::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Left:
        moveSelection(-1);
        break;
    case Qt::Key_Right:
        moveSelection(1);
        break;
    case Qt::Key_Up:
        moveSelection(-kColumns);
        break;
    case Qt::Key_Down:
        moveSelection(kColumns);
        break;
    case Qt::Key_PageUp:
        // Page Up and Page Down only act when the month button is enabled, so the limits on month
        // buttons also apply from the keyboard.
        if (mLastMonthButton->isEnabled()) {
            mLastMonthButton->click();
        }
        break;
    case Qt::Key_PageDown:
        if (mNextMonthButton->isEnabled()) {
            mNextMonthButton->click();
        }
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only the keys handled above are accepted; any other key goes to the base class.
    event->accept();
}

// The chosen cell shows the keyboard focus of the grid.
void SCCalendarGrid::focusInEvent(QFocusEvent* event) {
    // The chosen cell is repainted so that its focus ring appears or disappears.
    if (QAbstractButton* checked = mCells->checkedButton()) {
        checked->update();
    }
    QWidget::focusInEvent(event);
}

void SCCalendarGrid::focusOutEvent(QFocusEvent* event) {
    if (QAbstractButton* checked = mCells->checkedButton()) {
        checked->update();
    }
    QWidget::focusOutEvent(event);
}

void SCCalendarGrid::showWeekdayNames() {
    // Without a header there are no labels in row 0, so the lookup below would find no label to
    // fill.
    if (!mWeekdayHeader) {
        return;
    }
    const QLocale locale;
    for (int column = 0; column < kColumns; ++column) {
        // Qt counts Monday 1 ... Sunday 7.
        const int qtDay = column == 0 ? 7 : column;
        // The item at row 0 of each column is the weekday label created in the constructor.
        auto* name = static_cast<QLabel*>(mGrid->itemAtPosition(0, column)->widget());
        name->setText(locale.standaloneDayName(qtDay, QLocale::ShortFormat));
    }
}

void SCCalendarGrid::changeEvent(QEvent* event) {
    // A change of locale only rewrites the weekday names; a change of language runs the grid's own
    // retranslation.
    if (event->type() == QEvent::LocaleChange) {
        showWeekdayNames();
    } else if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
