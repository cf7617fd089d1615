/*
 * Turns a task row's last launch into the table cell's text, its tool tip and its mark icon. The
 * cell text comes from a format string that SCLastLaunchFormat builds and SCFormatDateTime fills
 * with the launch time. A row that has not run gets empty text and an empty tool tip.
 */
#include "SCLastLaunchColumn.h"

#include "LaunchResult.h"
#include "SCCurrentDate.h"
#include "SCFormatPreferences.h"
#include "SCNextLaunchFormat.h"
#include "SCTaskDataModel.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

QString SCLastLaunchFormat(const QDateTime& when) {
    const QDate today = SCToday();
    // A launch dated today uses the daily part built from the launch and today. A launch on any
    // other day, even yesterday, uses the user's date format. Both are followed by ", " and the
    // user's time format.
    const QString dayPart = when.date() == today ? SCNextLaunchDailyPart(when, today)
                                                 : SCNextLaunchDatePart(SCUserDateFormat());
    return QStringLiteral("%1, %2").arg(dayPart, SCNextLaunchTimePart(SCUserTimeFormat()));
}

QString SCLastLaunchCellText(const SCTaskDataModel& row) {
    const SCLastLaunch& launch = row.mLastLaunch();
    if (!launch.hasRun()) {
        return QString();
    }
    return SCFormatDateTime(SCLastLaunchFormat(launch.time), launch.time);
}

QString SCLastLaunchToolTip(const SCTaskDataModel& row) {
    const SCLastLaunch& launch = row.mLastLaunch();
    if (!launch.hasRun()) {
        return QString();
    }
    // The product name is looked up from the program path in its on-disk encoding.
    const QString product = QString::fromStdString(
        QorLaunchProductName(QFile::encodeName(row.mExecPath()).toStdString()));
    return SCLastLaunchText(launch, product) + u'\n' + SCLaunchStarterText(launch.startedBy);
}

QIcon SCLaunchMarkIcon(SCLaunchMark mark) {
    // Each mark's icon is drawn once and then cached for the life of the process; None is never
    // stored.
    static QHash<int, QIcon> icons;
    if (mark == SCLaunchMark::None) {
        return QIcon();
    }
    if (const auto found = icons.constFind(int(mark)); found != icons.cend()) {
        return *found;
    }
    // Drawn rather than taken from a theme, so that they look the same on every desktop and
    // tell the states apart by shape as well as colour.
    constexpr int kSize = 32;
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill;
    switch (mark) {
    case SCLaunchMark::Delivered:
        fill = QColor(0x2e, 0x9d, 0x4a);
        break;
    case SCLaunchMark::Waiting:
        fill = QColor(0xe0, 0xa1, 0x1b);
        break;
    case SCLaunchMark::Running:
        fill = QColor(0x35, 0x84, 0xe4);
        break;
    // Any mark other than the three named ones is drawn red with a cross.
    default:
        fill = QColor(0xd0, 0x30, 0x30);
        break;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // The circle is inset 2 pixels on each side, making a 28-pixel disc in the 32-pixel square.
    painter.drawEllipse(QRectF(2, 2, kSize - 4, kSize - 4));
    QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    switch (mark) {
    case SCLaunchMark::Delivered: {
        QPainterPath tick;
        tick.moveTo(9, 16.5);
        tick.lineTo(14, 21.5);
        tick.lineTo(23, 11);
        painter.drawPath(tick);
        break;
    }
    case SCLaunchMark::Waiting:
        // The clock's two hands start from the centre at 16,16.
        painter.drawLine(QPointF(16, 16), QPointF(16, 8.5));
        painter.drawLine(QPointF(16, 16), QPointF(21.5, 19));
        break;
    case SCLaunchMark::Running: {
        QPainterPath arrow;
        arrow.moveTo(9, 16);
        arrow.lineTo(22, 16);
        arrow.moveTo(17, 10.5);
        arrow.lineTo(22.5, 16);
        arrow.lineTo(17, 21.5);
        painter.drawPath(arrow);
        break;
    }
    default:
        painter.drawLine(QPointF(11, 11), QPointF(21, 21));
        painter.drawLine(QPointF(21, 11), QPointF(11, 21));
        break;
    }
    painter.end();
    return *icons.insert(int(mark), QIcon(pixmap));
}
