/*
 * Draws one calendar cell as a checkable button. It paints in layers: a fill for the chosen day
 * (faded when that day is disabled), a lighter fill when the pointer is over a free day, a focus
 * ring inside the chosen cell while the grid has the keyboard focus, an outline for today, and the
 * day number in bold when the day is today or chosen. A cell that is not bordered paints nothing
 * at all. The accessible description shows the tool tip when there is one and the hint otherwise,
 * and it is updated whenever either of them changes.
 */
#include "SCCalendarDayCell.h"

#include <QEvent>
#include <QPainter>

SCCalendarDayCell::SCCalendarDayCell(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setFocusPolicy(Qt::NoFocus); // the grid takes the keyboard focus, not each day
    setAttribute(Qt::WA_Hover);
    // Cells grow to share the grid's space evenly; sizeHint sets only the smallest size.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SCCalendarDayCell::setAccessibleHint(const QString& hint) {
    mAccessibleHint = hint;
    setAccessibleDescription(toolTip().isEmpty() ? mAccessibleHint : toolTip());
}

bool SCCalendarDayCell::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        // The description is set again whenever the tool tip changes, so it never lags behind the
        // tool tip.
        setAccessibleDescription(toolTip().isEmpty() ? mAccessibleHint : toolTip());
    }
    return QAbstractButton::event(event);
}

void SCCalendarDayCell::setBordered(bool bordered) {
    if (mBordered != bordered) {
        mBordered = bordered;
        update();
    }
}

void SCCalendarDayCell::setMarkedToday(bool marked) {
    if (mMarkedToday != marked) {
        mMarkedToday = marked;
        update();
    }
}

QSize SCCalendarDayCell::sizeHint() const {
    const QFontMetrics metrics = fontMetrics();
    // The width fits two digits plus 16 pixels of padding, and the height is one line plus 12, so
    // every day number from 1 to 31 fits.
    return QSize(metrics.horizontalAdvance(QStringLiteral("00")) + 16, metrics.height() + 12);
}

void SCCalendarDayCell::paintEvent(QPaintEvent*) {
    if (!mBordered) {
        return; // a blank filler
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    // The 1.5-pixel inset leaves room for the today outline, which is drawn half a pixel outside
    // the fill and does not clip at the edge of the widget.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    const qreal radius = 5;
    QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);

    QColor textColor =
        pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText);
    if (isChecked()) {
        if (!isEnabled()) {
            highlight.setAlphaF(0.45f); // chosen, but no longer a day that can be chosen
        }
        painter.setPen(Qt::NoPen);
        painter.setBrush(highlight);
        painter.drawRoundedRect(box, radius, radius);
        textColor = pal.color(QPalette::Active, QPalette::HighlightedText);
    } else if (isEnabled() && underMouse()) {
        QColor hover = highlight;
        hover.setAlphaF(isDown() ? 0.35f : 0.18f);
        painter.setPen(Qt::NoPen);
        painter.setBrush(hover);
        painter.drawRoundedRect(box, radius, radius);
    }
    // The focus ring depends on the parent grid having focus, which is why the grid repaints the
    // chosen cell whenever it gains or loses focus.
    if (isChecked() && parentWidget() && parentWidget()->hasFocus()) {
        painter.setPen(QPen(pal.color(QPalette::Active, QPalette::HighlightedText), 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(2.5, 2.5, -2.5, -2.5), radius - 2, radius - 2);
    }
    if (mMarkedToday) {
        painter.setPen(QPen(highlight, 1.6));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }

    QFont font = this->font();
    font.setBold(mMarkedToday || isChecked());
    painter.setFont(font);
    painter.setPen(textColor);
    painter.drawText(rect(), Qt::AlignCenter, text());
}
