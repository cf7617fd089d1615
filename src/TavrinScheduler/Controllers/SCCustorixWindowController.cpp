/*
 * Editor of snapshot tasks run by the Custorix product. One shared editor is handed out per table,
 * init loads the Custorix module's interface and icon, and saveTask fills in the launch
 * descriptor, the program path and the fixed event data before the base class saves.
 */
#include "SCCustorixWindowController.h"

#include "QorTaskKind.h"
#include "SCLocalizedString.h"
#include "SCProductPaths.h"
#include "SCStringKeys.h"
#include "SCUpdateEventData.h"

SCCustorixWindowController* SCCustorixWindowController::sharedInfoWindowControllerWithTable(
    QTableView* table, std::shared_ptr<SCTaskDataModel> task, QWidget* parent) {
    return sharedEditor<SCCustorixWindowController>(
        table, std::move(task), SCLocalizedString(kSCCustorixSnapshotKey), parent);
}

SCCustorixWindowController::SCCustorixWindowController(QWidget* parent)
    : SCWindowControllerBase(parent) {}

bool SCCustorixWindowController::init() {
    if (!initWithModuleName(QStringLiteral("Custorix"))) {
        return false;
    }
    setProductIcon(QStringLiteral(":/icons/CX_app_icon.svg"));
    return true;
}

int32_t SCCustorixWindowController::saveTask() {
    // When the product path is absent, this is an empty string.
    const QString execPath = gDiskmateExecPath.value_or(QString());
    setDescriptor(QorKindDescriptorFor(QorTaskKind::kSnapshot, execPath.toStdString()));
    setmExecPath(execPath);
    setmEventData(SCDefaultRunEventData());
    return SCWindowControllerBase::saveTask();
}
