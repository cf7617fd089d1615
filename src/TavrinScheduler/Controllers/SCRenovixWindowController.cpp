/*
 * Edits product-update tasks: a combo box lists the installed products, and the chosen title maps
 * to update event data through productRows. productRows pairs each entry of kQorUpdateProducts
 * with its menu title and argument. Titles act as the key in both directions: settheEvent turns a
 * title into event data when saving, and selectPopUp turns stored event data back into a title
 * when loading, so both go through the same rows. isEventDataChanged compares the current title
 * with the one recorded in populateFields.
 */
#include "SCRenovixWindowController.h"

#include "QorTaskKind.h"
#include "SCLocalizedString.h"
#include "SCProductPaths.h"
#include "SCStringKeys.h"
#include "SCTaskDataModel.h"
#include "SCUpdateEventData.h"

#include <QComboBox>

namespace {

const char* const kAllProductsKey = QT_TRANSLATE_NOOP("Localizable", "All Products");

struct ProductRow {
    QString title;
    const char* argument;
    const QorUpdateProduct* product;
};

// The menu's rows, in the order shown, with the update application's argument of each. The
// product names are shown as they are; the two other titles are localized.
std::vector<ProductRow> productRows() {
    std::vector<ProductRow> rows;
    for (const QorUpdateProduct& product : kQorUpdateProducts) {
        QString title = QLatin1String(product.title);
        if (product.argument == kQorUpdateAll) {
            title = SCLocalizedString(kAllProductsKey);
        } else if (product.argument == kQorUpdateDefinitions) {
            title = SCLocalizedString(kSCVirusDefinitionsKey);
        }
        // product points to the entry in kQorUpdateProducts itself, because the loop iterates by
        // reference.
        rows.push_back({title, product.argument, &product});
    }
    return rows;
}

} // namespace

SCRenovixWindowController* SCRenovixWindowController::sharedInfoWindowControllerWithTable(
    QTableView* table, std::shared_ptr<SCTaskDataModel> task, QWidget* parent) {
    return sharedEditor<SCRenovixWindowController>(table, std::move(task),
                                                   SCLocalizedString(kSCProductUpdateKey), parent);
}

SCRenovixWindowController::SCRenovixWindowController(QWidget* parent)
    : SCWindowControllerBase(parent) {}

bool SCRenovixWindowController::init() {
    // Failing without the menu lets the other methods use mProductButton without checking it.
    if (!initWithModuleName(QStringLiteral("Renovix")) || !mProductButton) {
        return false;
    }
    setProductIcon(QStringLiteral(":/icons/RV_app_icon.svg"));
    return true;
}

void SCRenovixWindowController::awakeFromNib() {
    mProductButton = findChild<QComboBox*>(QStringLiteral("productButton"));
    if (mProductButton) {
        // The menu is filled before the base class's awakeFromNib runs.
        populateProductMenu();
    }
    SCWindowControllerBase::awakeFromNib();
}

void SCRenovixWindowController::populateProductMenu() {
    mProductButton->clear();
    // Only the products that are installed can be updated; the rest have no row.
    for (const ProductRow& row : productRows()) {
        if (QorUpdateProductInstalled(*row.product)) {
            mProductButton->addItem(row.title);
        }
    }
}

void SCRenovixWindowController::settheEvent(const QString& title) {
    // Cleared first, so a title matching no row leaves the event data empty, and saveTask stores
    // that.
    mTheEventData.clear();
    for (const ProductRow& row : productRows()) {
        if (row.title == title) {
            mTheEventData = SCUpdateEventData(row.argument);
            return;
        }
    }
}

QString SCRenovixWindowController::selectPopUp(const QString& eventData) {
    for (const ProductRow& row : productRows()) {
        // Searches all rows, not only the installed ones, so a task for a product removed since
        // still gets a title; findText then returns -1, and the menu shows no choice.
        if (eventData == SCUpdateEventData(row.argument)) {
            return row.title;
        }
    }
    return QString();
}

void SCRenovixWindowController::populateFields() {
    SCWindowControllerBase::populateFields();
    if (!existingTask()) {
        return;
    }
    const QString title = selectPopUp(existingTask()->mEventData());
    mProductButton->setCurrentIndex(title.isNull() ? -1 : mProductButton->findText(title));
    // Recorded after the menu is set, so it is empty when no menu row matched.
    mExistingProductTitle = mProductButton->currentText();
}

QString SCRenovixWindowController::productEntries() const {
    return mProductButton->currentText();
}

bool SCRenovixWindowController::isEventDataChanged() const {
    // A new task never reports a change here.
    return existingTask() && mProductButton->currentText() != mExistingProductTitle;
}

int32_t SCRenovixWindowController::saveTask() {
    // The event data is derived from the title only at save time.
    settheEvent(mProductButton->currentText());
    const QString execPath = gRenovixExecPath.value_or(QString());
    setDescriptor(QorKindDescriptorFor(QorTaskKind::kProductUpdate, execPath.toStdString()));
    setmExecPath(execPath);
    setmEventData(mTheEventData);
    return SCWindowControllerBase::saveTask();
}
