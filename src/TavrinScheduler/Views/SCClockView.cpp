/*
 * Shows a time of day as two typed cells, hour and minute, inside one frame, with a separator, an
 * AM/PM label on 12-hour clocks, and a stepper for changing values. mHour and mMinute hold the
 * value, and showHour and showMinute write it into the cells through the formatters. Selecting a
 * cell switches the stepper between the hour range 0-23 and the minute range 0-59, and mIsHourSet
 * records which of the two it holds. Typed edits update the value and the stepper while typing,
 * and ChangeDailyDayNotification is posted when an edit ends, a step happens or AM/PM toggles. On
 * 12-hour clocks the view also follows AM/PM notifications from the default center until it is
 * destroyed.
 */
#include "SCClockView.h"

#include "SCAMPMText.h"
#include "SCFormatPreferences.h"
#include "SCHourFormatter.h"
#include "SCMinuteFormatter.h"
#include "SCNotificationCenter.h"
#include "SCNotificationNames.h"
#include "SCStepper.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QValidator>

#include <functional>

namespace {

// What may stay in a cell while the user types: at most two digits, and only what the cell's
// formatter accepts as the beginning of a value.
class CellValidator : public QValidator {
public:
    CellValidator(std::function<bool(const QString&)> partialValid, QObject* parent)
        : QValidator(parent), mPartialValid(std::move(partialValid)) {}

    // A result of Invalid makes QLineEdit reject the keystroke, so a cell never holds a non-digit
    // or more than two characters: "123" and "1a" are refused by length and by digit before the
    // formatter is asked. Empty text skips both checks and is left to the formatter.
    State validate(QString& input, int&) const override {
        if (input.size() > 2) {
            return Invalid;
        }
        for (QChar c : input) {
            if (!c.isDigit()) {
                return Invalid;
            }
        }
        return mPartialValid(input) ? Acceptable : Invalid;
    }

private:
    std::function<bool(const QString&)> mPartialValid;
};

// The frame around both cells and the separator, drawn like one text field.
class ClockField : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The state is built by hand so the whole field, not a single cell, shows the sunken line-edit
    // look. It counts as focused while any widget inside it holds the focus.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QStyleOptionFrame option;
        option.initFrom(this);
        option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        if (isAncestorOf(QApplication::focusWidget())) {
            option.state |= QStyle::State_HasFocus;
        }
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
    }
};

// The cell has no frame of its own, because ClockField draws the only one. It fills its background
// so the Base colour set by updateSelectionLook shows. Its fixed width is two digits plus 6
// pixels, which leaves room for the 1-pixel margins on each side.
QLineEdit* makeCell(QWidget* parent, Qt::Alignment alignment) {
    auto* cell = new QLineEdit(parent);
    cell->setFrame(false);
    cell->setAlignment(alignment | Qt::AlignVCenter);
    cell->setAutoFillBackground(true);
    const int digitsWidth = cell->fontMetrics().horizontalAdvance(QStringLiteral("00"));
    cell->setFixedWidth(digitsWidth + 6);
    cell->setTextMargins(1, 0, 1, 0);
    return cell;
}

} // namespace

// Takes the clock style and separator from the user's time format.
SCClockView::SCClockView(QWidget* parent) : SCClockView(SCUserTimeFormat(), parent) {}

SCClockView::SCClockView(const QString& timeFormat, QWidget* parent)
    : QWidget(parent), mUse24HourClock(SCUses24HourClock(timeFormat)),
      mHourFormatter(new SCHourFormatter(mUse24HourClock, this)),
      mMinuteFormatter(std::make_unique<SCMinuteFormatter>()), mField(new ClockField(this)),
      mHourCell(makeCell(mField, Qt::AlignRight)), mSeparator(new QLabel(mField)),
      mMinuteCell(makeCell(mField, Qt::AlignLeft)), mAmpmText(new SCAMPMText(this)),
      mStepper(new SCStepper(this)) {
    // Each validator asks the view's formatter, through this, whether the text can begin a value.
    // The validators are parented to their cells.
    mHourCell->setValidator(new CellValidator(
        [this](const QString& text) { return mHourFormatter->isPartialStringValid(text); },
        mHourCell));
    mMinuteCell->setValidator(new CellValidator(
        [this](const QString& text) { return mMinuteFormatter->isPartialStringValid(text); },
        mMinuteCell));
    mSeparator->setText(SCTimeSeparator(timeFormat));
    mSeparator->setAlignment(Qt::AlignCenter);

    auto* fieldLayout = new QHBoxLayout(mField);
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    fieldLayout->setContentsMargins(frame + 2, frame, frame + 2, frame);
    fieldLayout->setSpacing(0);
    fieldLayout->addWidget(mHourCell);
    fieldLayout->addWidget(mSeparator);
    fieldLayout->addWidget(mMinuteCell);
    mField->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(mField);
    layout->addWidget(mAmpmText);
    layout->addWidget(mStepper);
    layout->addStretch(1);
    // Keeps the stepper exactly as tall as the framed cells.
    mStepper->setFixedHeight(mField->sizeHint().height());
    layout->setAlignment(mStepper, Qt::AlignVCenter);

    // Each cell reports its edits with its own Cell id, and its focus and arrow keys pass through
    // eventFilter.
    for (Cell cell : {HourCell, MinuteCell}) {
        QLineEdit* edit = cellWidget(cell);
        edit->installEventFilter(this);
        connect(edit, &QLineEdit::textEdited, this,
                [this, cell](const QString& text) { cellTextEdited(cell, text); });
        connect(edit, &QLineEdit::editingFinished, this,
                [this, cell] { cellEditingFinished(cell); });
    }
    connect(mStepper, &SCStepper::stepped, this, &SCClockView::arrowChanged);
    connect(mAmpmText, &SCAMPMText::clicked, this, &SCClockView::toggleAMPM);

    if (mUse24HourClock) {
        // No AM/PM on a 24-hour clock: the stepper takes the label's place.
        layout->removeWidget(mAmpmText);
        mAmpmText->hide();
    } else {
        auto& center = SCNotificationCenter::defaultCenter();
        // On a 24-hour clock these observers are never added, so switchToAM and switchToPM only
        // run for 12-hour clocks.
        center.addObserver(this, ChangeAMNotification, nullptr,
                           [this](const SCNotification&) { switchToAM(); });
        center.addObserver(this, ChangePMNotification, nullptr,
                           [this](const SCNotification&) { switchToPM(); });
    }

    retranslate();
    showHour(mHour);
    showMinute(mMinute);
    setPM(mHour > 11); // the label is right from the start, not only after the first display
    // Sets the hour range directly, because selectCell's setStepperToHour returns early if
    // mIsHourSet already starts true.
    mStepper->setRange(0, 23);
    mStepper->setValue(mHour);
    selectCell(HourCell);
    // Focusing the clock as a whole lands in the hour cell.
    setFocusProxy(mHourCell);
}

SCClockView::~SCClockView() {
    // Removes the AM/PM observers so their lambdas, which capture this, are not called after
    // destruction.
    SCNotificationCenter::defaultCenter().removeObserver(this);
    // The cells are deleted later, by QWidget's destructor, and may still validate or finish an
    // edit on their way out (they lose the focus): cut them off from this object first.
    for (QLineEdit* cell : {mHourCell, mMinuteCell}) {
        cell->removeEventFilter(this);
        cell->disconnect(this);
        cell->setValidator(nullptr);
    }
}

void SCClockView::retranslate() {
    mHourCell->setAccessibleName(tr("Hour"));
    mMinuteCell->setAccessibleName(tr("Minute"));
    mStepper->setAccessibleName(tr("Step the selected cell"));
    mHourCell->setAccessibleDescription(
        tr("Type the hour, or press the Up or Down arrow key to change it."));
    mMinuteCell->setAccessibleDescription(
        tr("Type the minute, or press the Up or Down arrow key to change it."));
    if (!mUse24HourClock) {
        mAmpmText->setToolTip(tr("Click to switch between AM and PM."));
        // Wide enough for either text, so the stepper does not move when the label toggles.
        const QFontMetrics metrics = mAmpmText->fontMetrics();
        // Sizes the label to the wider of the two translated texts.
        mAmpmText->setMinimumWidth(
            std::max(metrics.horizontalAdvance(tr("AM")), metrics.horizontalAdvance(tr("PM"))));
        mAmpmText->setText(mIsPMSet ? tr("PM") : tr("AM"));
    }
}

void SCClockView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        // The cell tints are computed from mField's palette, so they must be recomputed when the
        // palette changes.
        updateSelectionLook();
    }
    QWidget::changeEvent(event);
}

void SCClockView::showHour(int hour) {
    mHour = hour;
    // Clearing the edited flag means a later editingFinished, such as on focus loss, neither
    // re-tidies the text nor posts.
    mEdited[HourCell] = false;
    mHourCell->setText(mHourFormatter->stringForObjectValue(hour));
}

void SCClockView::showMinute(int minute) {
    mMinute = minute;
    mEdited[MinuteCell] = false;
    mMinuteCell->setText(mMinuteFormatter->stringForObjectValue(minute));
}

void SCClockView::setHour(int hour) {
    showHour(hour);
    // The stepper follows the hour only while it steps the hour; otherwise the next minute
    // step would start from the hour's value.
    if (mIsHourSet) {
        mStepper->setValue(hour);
    }
    if (!mUse24HourClock) {
        // For example, hour 13 shows PM and hour 11 shows AM.
        setPM(hour > 11);
    }
}

void SCClockView::setMin(int minute) {
    showMinute(minute);
    if (!mIsHourSet) {
        mStepper->setValue(minute);
    }
}

void SCClockView::setPM(bool pm) {
    if (mUse24HourClock) {
        return;
    }
    // Changes only the label and the flag; mHour is left as it is.
    mAmpmText->setText(pm ? tr("PM") : tr("AM"));
    mIsPMSet = pm;
}

void SCClockView::selectCell(Cell cell) {
    mSelectedCell = cell;
    if (cell == HourCell) {
        setStepperToHour();
    } else {
        setStepperToMinute();
    }
    updateSelectionLook();
}

void SCClockView::setStepperToHour() {
    // Returns when the stepper already holds the hour, so reselecting the hour cell does not reset
    // the stepper.
    if (mIsHourSet) {
        return;
    }
    mStepper->setRange(0, 23);
    mStepper->setValue(mHour);
    mIsHourSet = true;
}

void SCClockView::setStepperToMinute() {
    if (!mIsHourSet) {
        return;
    }
    mStepper->setRange(0, 59);
    mStepper->setValue(mMinute);
    mIsHourSet = false;
}

void SCClockView::updateSelectionLook() {
    // The selected cell keeps a tint of the selection colour also when the clock has no focus,
    // so the user sees which cell the arrows step.
    for (Cell cell : {HourCell, MinuteCell}) {
        QLineEdit* edit = cellWidget(cell);
        QPalette palette = edit->palette();
        // Always blends from the field's untinted Base, never the cell's own, so repeated calls do
        // not deepen the tint.
        QColor base = mField->palette().color(QPalette::Base);
        if (cell == mSelectedCell) {
            const QColor tint = mField->palette().color(QPalette::Highlight);
            // Mixes 82% of the base with 18% of the highlight. For example, a white base with a
            // highlight of (0, 0.47, 0.84) gives about (0.82, 0.90, 0.97).
            base = QColor::fromRgbF(base.redF() * 0.82f + tint.redF() * 0.18f,
                                    base.greenF() * 0.82f + tint.greenF() * 0.18f,
                                    base.blueF() * 0.82f + tint.blueF() * 0.18f);
        }
        palette.setColor(QPalette::Base, base);
        edit->setPalette(palette);
    }
}

void SCClockView::toggleAMPM() {
    if (mUse24HourClock) {
        return;
    }
    int hour = mHour;
    // Moves the hour by 12 so it stays the same clock time: 14 becomes 2 on switching to AM, and 9
    // becomes 21 on switching to PM. Hours already in the new half stay unchanged.
    if (mIsPMSet) {
        mAmpmText->setText(tr("AM"));
        mIsPMSet = false;
        if (hour > 11) {
            hour -= 12;
        }
    } else {
        mAmpmText->setText(tr("PM"));
        mIsPMSet = true;
        if (hour <= 11) {
            hour += 12;
        }
    }
    showHour(hour);
    // The stepper only holds the hour while the hour cell is selected.
    if (mSelectedCell == HourCell) {
        mStepper->setValue(hour);
    }
    SCNotificationCenter::defaultCenter().post(ChangeDailyDayNotification, this);
}

// Reacts to a notification; it changes the label and flag and reloads the stepper with the
// unchanged mHour.
void SCClockView::switchToPM() {
    if (mUse24HourClock || mIsPMSet) {
        return;
    }
    mAmpmText->setText(tr("PM"));
    if (mIsHourSet) {
        mStepper->setValue(mHour);
    }
    mIsPMSet = true;
}

void SCClockView::switchToAM() {
    if (mUse24HourClock || !mIsPMSet) {
        return;
    }
    mAmpmText->setText(tr("AM"));
    if (mIsHourSet) {
        mStepper->setValue(mHour);
    }
    mIsPMSet = false;
}

void SCClockView::arrowChanged() {
    auto& center = SCNotificationCenter::defaultCenter();
    // The text-change notification goes out before the value is updated, and the day notification
    // after it.
    center.post(ControlTextDidChangeNotification);
    if (mSelectedCell == HourCell) {
        showHour(mStepper->value());
    } else {
        const int oldMinute = mMinute;
        const int newMinute = mStepper->value();
        showMinute(newMinute);
        // The stepper wraps; a wrap of the minute carries into the hour.
        if (oldMinute == 0 && newMinute == 59) {
            showHour(mHour == 0 ? 23 : mHour - 1);
        } else if (oldMinute == 59 && newMinute == 0) {
            showHour(mHour == 23 ? 0 : mHour + 1);
        }
    }
    center.post(ChangeDailyDayNotification, this);
}

void SCClockView::cellTextEdited(Cell cell, const QString& text) {
    // The value and the stepper follow what is typed; the text is tidied when editing ends.
    mEdited[cell] = true;
    // Starts at 0 before the formatter parses the typed text.
    int value = 0;
    if (cell == HourCell) {
        mHourFormatter->getObjectValue(&value, text, nullptr);
        mHour = value;
    } else {
        mMinuteFormatter->getObjectValue(&value, text, nullptr);
        mMinute = value;
    }
    // The typed cell has focus and so is selected, which means the stepper already holds this
    // cell's range.
    mStepper->setValue(value);
}

void SCClockView::cellEditingFinished(Cell cell) {
    // Ends without posting when nothing was typed since the value was last shown.
    if (!mEdited[cell]) {
        return;
    }
    if (cell == HourCell) {
        showHour(mHour);
    } else {
        showMinute(mMinute);
    }
    // Unlike the other posts in this view, this one names the stepper as its sender.
    SCNotificationCenter::defaultCenter().post(ChangeDailyDayNotification, mStepper);
}

bool SCClockView::eventFilter(QObject* watched, QEvent* event) {
    // Computed before the guard below; for any other watched object it is never used.
    const Cell cell = watched == mHourCell ? HourCell : MinuteCell;
    if (watched != mHourCell && watched != mMinuteCell) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
        selectCell(cell);
        // Repaints the frame so its focus look follows the cells.
        mField->update();
        break;
    case QEvent::FocusOut:
        mField->update();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            // The arrow keys step the stepper rather than move the cursor, and returning true
            // keeps the line edit from seeing the key.
            key == Qt::Key_Up ? mStepper->stepUp() : mStepper->stepDown();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
