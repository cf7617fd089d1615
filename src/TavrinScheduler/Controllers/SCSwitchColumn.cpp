/*
 * Draws each cell of a column as a lone centred check box and turns a click on that box, or
 * Space/Select, into a write of the opposite check state to the model. In the delegate's own
 * column, editorEvent handles the events: a left press on the box records the cell in mPressed so
 * paint draws it sunken, and the release clears the record and toggles when it lands on the box.
 * When the delegate is built with a view, it also filters that view's key presses, so Space
 * pressed in another column of the current row toggles this column's box on that row. Only cells
 * that are both checkable and enabled react.
 */
#include "SCSwitchColumn.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The widget's own style is used when the option names a widget, so the boxes match a view that
// has a style of its own.
QStyle* styleOf(const QStyleOptionViewItem& option) {
    return option.widget ? option.widget->style() : QApplication::style();
}

// A cell reacts only when the model lets the user check it and enables it; a model that withholds
// ItemIsUserCheckable makes the boxes inert.
bool isCheckable(const QModelIndex& index) {
    const Qt::ItemFlags flags = index.flags();
    return flags.testFlag(Qt::ItemIsUserCheckable) && flags.testFlag(Qt::ItemIsEnabled);
}

} // namespace

SCSwitchColumn::SCSwitchColumn(QObject* parent) : QStyledItemDelegate(parent) {}

SCSwitchColumn::SCSwitchColumn(QAbstractItemView* view) : QStyledItemDelegate(view) {
    // The view is also the parent, and eventFilter compares against the parent to tell the view's
    // events from an editor's.
    view->installEventFilter(this);
}

bool SCSwitchColumn::eventFilter(QObject* watched, QEvent* event) {
    auto* view = qobject_cast<QAbstractItemView*>(watched);
    if (!view || view != parent()) {
        return QStyledItemDelegate::eventFilter(watched, event); // an editor's
    }
    // The view's own events: only Space is looked at, everything goes on to the view.
    if (event->type() != QEvent::KeyPress || !view->model()) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool space = (key->key() == Qt::Key_Space || key->key() == Qt::Key_Select) &&
                       key->modifiers() == Qt::NoModifier;
    const QModelIndex current = view->currentIndex();
    // When the current cell is already in this column, the key passes on so the view hands it to
    // editorEvent. The box is then toggled there once, not twice.
    if (!space || !current.isValid() || view->itemDelegateForColumn(current.column()) == this) {
        return false;
    }
    // Find this delegate's column on the current row.
    for (int column = 0; column < view->model()->columnCount(current.parent()); ++column) {
        if (view->itemDelegateForColumn(column) == this) {
            const QModelIndex box = current.siblingAtColumn(column);
            if (isCheckable(box)) {
                (void)toggle(view->model(), box);
                return true;
            }
        }
    }
    return false;
}

QRect SCSwitchColumn::checkBoxRect(const QStyleOptionViewItem& option) const {
    QStyleOptionButton box;
    box.rect = option.rect;
    const QRect indicator =
        styleOf(option)->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    // The style places its indicator for a left-aligned check box; only the indicator's size is
    // kept, and the box is centred in the cell. Example: a 16×16 indicator in a cell at (0,0)
    // sized 40×24 gives a box at (12,4).
    QRect centred(QPoint(0, 0), indicator.size());
    centred.moveCenter(option.rect.center());
    return centred;
}

void SCSwitchColumn::paint(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const {
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    QStyle* style = styleOf(option);
    // The cell's background and selection, without text, icon or check mark of its own.
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    QStyleOptionButton box;
    box.rect = checkBoxRect(option);
    // Only the enabled and active states come from the cell, so selection and hover do not change
    // how the box looks.
    box.state = option.state & (QStyle::State_Enabled | QStyle::State_Active);
    // A disabled item draws a disabled box even inside an enabled view.
    if (!(index.flags() & Qt::ItemIsEnabled)) {
        box.state &= ~QStyle::State_Enabled;
    }
    const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    // Any value other than Checked or PartiallyChecked, including a missing one, draws an empty
    // box.
    box.state |= state == Qt::Checked            ? QStyle::State_On
                 : state == Qt::PartiallyChecked ? QStyle::State_NoChange
                                                 : QStyle::State_Off;
    // mPressed is a persistent index: it follows the row if rows move while the mouse is held, and
    // it turns invalid if the row is removed.
    if (mPressed.isValid() && mPressed == index) {
        box.state |= QStyle::State_Sunken;
    }
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

QSize SCSwitchColumn::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    QStyle* style = styleOf(option);
    const int width = style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget);
    const int height = style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget);
    // This leaves 6 pixels of room on each side and 2 above and below. Example: a 16×16 indicator
    // asks for a 28×20 cell.
    return QSize(width + 12, height + 4);
}

// Both unchecked and partially checked become Checked; only Checked becomes Unchecked. The return
// value is whatever the model's setData returns.
bool SCSwitchColumn::toggle(QAbstractItemModel* model, const QModelIndex& index) const {
    const auto state = Qt::CheckState(index.data(Qt::CheckStateRole).toInt());
    return model->setData(index, state == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                          Qt::CheckStateRole);
}

bool SCSwitchColumn::editorEvent(QEvent* event, QAbstractItemModel* model,
                                 const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (!isCheckable(index)) {
        return false;
    }
    // The view is needed only to repaint the pressed cell; without one, no repaint is requested.
    auto* view = qobject_cast<QAbstractItemView*>(const_cast<QWidget*>(option.widget));
    auto repaint = [view](const QModelIndex& cell) {
        if (view && cell.isValid()) {
            view->update(cell);
        }
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    // A double click on the box counts as a press, so two fast clicks toggle twice instead of
    // starting an editor or a double-click action.
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton ||
            !checkBoxRect(option).contains(mouse->position().toPoint())) {
            return false;
        }
        mPressed = index;
        repaint(index);
        return true; // the press belongs to the box, not to an editor or a double-click action
    }
    case QEvent::MouseButtonRelease: {
        // The view hands over a release only when the press was on the same cell.
        auto* mouse = static_cast<QMouseEvent*>(event);
        // The pressed mark is cleared before any check, so the box never stays sunken, even after
        // a release off the box or with another button.
        const QModelIndex pressed = mPressed;
        mPressed = QPersistentModelIndex();
        repaint(pressed);
        if (mouse->button() != Qt::LeftButton ||
            !checkBoxRect(option).contains(mouse->position().toPoint())) {
            // A release after dragging off the box toggles nothing.
            return false;
        }
        return toggle(model, index);
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select) {
            return false;
        }
        // Space or Select in this column toggles the box whatever modifiers are held; the view
        // filter only acts on unmodified keys.
        return toggle(model, index);
    }
    default:
        return false;
    }
}
