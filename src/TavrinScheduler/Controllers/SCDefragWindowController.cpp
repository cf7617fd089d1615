/*
 * Editor of defragmentation tasks. It shares one editor per table through sharedEditor and loads
 * the Defrag module in init. On save it sets the descriptor for the Densor path, that path itself
 * and the fixed run event data, then leaves the writing to the base class.
 */
#include "SCDefragWindowController.h"

#include "QorTaskKind.h"
#include "SCLocalizedString.h"
#include "SCProductPaths.h"
#include "SCStringKeys.h"
#include "SCUpdateEventData.h"

SCDefragWindowController* SCDefragWindowController::sharedInfoWindowControllerWithTable(
    QTableView* table, std::shared_ptr<SCTaskDataModel> task, QWidget* parent) {
    return sharedEditor<SCDefragWindowController>(table, std::move(task),
                                                  SCLocalizedString(kSCDefragmentFilesKey), parent);
}

SCDefragWindowController::SCDefragWindowController(QWidget* parent)
    : SCWindowControllerBase(parent) {}

bool SCDefragWindowController::init() {
    if (!initWithModuleName(QStringLiteral("Defrag"))) {
        return false;
    }
    setProductIcon(QStringLiteral(":/icons/DN_app_icon.svg"));
    return true;
}

int32_t SCDefragWindowController::saveTask() {
    const QString execPath = gDensorExecPath.value_or(QString());
    setDescriptor(QorKindDescriptorFor(QorTaskKind::kDefragmentation, execPath.toStdString()));
    setmExecPath(execPath);
    setmEventData(SCDefaultRunEventData());
    // The base save runs last so that it stores the values set above.
    return SCWindowControllerBase::saveTask();
}
