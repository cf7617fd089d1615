/*
 * Edits virus-scan tasks whose target is held as text in an XDragFileTxtFldFormNoNetwork field.
 * The target is filled from a stored task's event data, typed, or chosen in an SCScanTargetPanel,
 * and is saved as event data next to the scan program's path. init succeeds only if awakeFromNib
 * has found the target field by the time initWithModuleName returns. isEventDataValid stops a save
 * with a sheet in three cases: no target is chosen, QorCheckScanTarget refuses the target, or a
 * new target does not exist. For the last case, "Save Anyway" records that target and calls
 * doSave.
 */
#include "SCOmbrixWindowController.h"

#include "QorTaskKind.h"
#include "SCLocalizedString.h"
#include "SCProductPaths.h"
#include "SCScanTargetEventData.h"
#include "SCScanTargetPanel.h"
#include "SCSheet.h"
#include "SCStringKeys.h"
#include "SCTaskDataModel.h"
#include "XDragFileTxtFldFormNoNetwork.h"
#include "XVolumeQueries.h"

#include <QFileInfo>
#include <QPushButton>

SCOmbrixWindowController* SCOmbrixWindowController::sharedInfoWindowControllerWithTable(
    QTableView* table, std::shared_ptr<SCTaskDataModel> task, QWidget* parent) {
    return sharedEditor<SCOmbrixWindowController>(table, std::move(task),
                                                  SCLocalizedString(kSCOmbrixScanKey), parent);
}

SCOmbrixWindowController::SCOmbrixWindowController(QWidget* parent)
    : SCWindowControllerBase(parent) {}

bool SCOmbrixWindowController::init() {
    // Failing without the target field lets the other methods use mScanSelection without checking
    // it.
    if (!initWithModuleName(QStringLiteral("Ombrix")) || !mScanSelection) {
        return false;
    }
    setProductIcon(QStringLiteral(":/icons/omb_app_icon.svg"));
    return true;
}

void SCOmbrixWindowController::awakeFromNib() {
    mScanSelection = findChild<XDragFileTxtFldFormNoNetwork*>(QStringLiteral("scanSelection"));
    if (mScanSelection) {
        // The field's text as laid out marks "nothing chosen"; isEventDataValid compares the
        // target against it.
        mNoSelectionString = mScanSelection->stringValue();
    }
    if (auto* choose = findChild<QPushButton*>(QStringLiteral("chooseButton"))) {
        connect(choose, &QPushButton::clicked, this, &SCOmbrixWindowController::chooseFolderFile);
    }
    SCWindowControllerBase::awakeFromNib();
}

QString SCOmbrixWindowController::productEntries() const {
    return mScanSelection->stringValue();
}

// The static member forwards to the global function of the same name, which the :: prefix selects.
QString SCOmbrixWindowController::eventDataFromPathName(const QString& path) {
    return ::eventDataFromPathName(path);
}

QString SCOmbrixWindowController::pathFromEventData(const QString& eventData) {
    return ::pathFromEventData(eventData);
}

void SCOmbrixWindowController::chooseFolderFile() {
    // A panel already open is raised instead of a second one being made; the QPointer becomes null
    // when WA_DeleteOnClose deletes the panel.
    if (mPanel) {
        mPanel->raise();
        return;
    }
    // The two static checks decide which items the panel lists and which choices it accepts.
    mPanel = new SCScanTargetPanel(this, panelShouldShowFilename, panelIsValidFilename);
    mPanel->setAttribute(Qt::WA_DeleteOnClose);
    mPanel->setWindowTitle(tr("Select a scan target:"));
    mPanel->setLabelText(QFileDialog::Accept, tr("Select"));
    mPanel->setDirectory(QStringLiteral("/"));
    mPanel->setWindowModality(Qt::WindowModal);
    // Accepting only fills the field; the target is checked when the task is saved.
    connect(mPanel, &QDialog::accepted, this, [this] {
        if (mPanel && mScanSelection) {
            mScanSelection->setStringValue(mPanel->chosenPath());
        }
    });
    // refused is emitted after a desktop dialog has already closed, so this sheet explains why
    // nothing was taken.
    connect(mPanel, &SCScanTargetPanel::refused, this, [this](const QString& path) {
        beginSheet({tr("“%1” cannot be scanned.").arg(path), tr("OK"), QString(), QString(),
                    tr("Choose a disk, folder or file on a disk of this computer.")},
                   nullptr);
    });
    mPanel->open();
}

bool SCOmbrixWindowController::panelShouldShowFilename(const QString& path) {
    return XDragFileTxtFldFormNoNetwork::isLocalFile(path);
}

bool SCOmbrixWindowController::panelIsValidFilename(const QString& path) {
    return QFileInfo::exists(path) && !XCurrentVolumeQueries().isMediaFolder(path);
}

bool SCOmbrixWindowController::isEventDataValid() {
    const QString target = mScanSelection->stringValue();
    // An exact match with the laid-out text means nothing was chosen; "Select" opens the panel and
    // "Don't Save" closes the editor.
    if (target == mNoSelectionString) {
        beginSheet({tr("No Scan Selection made."), tr("Select"), tr("Don't Save"), QString(),
                    tr("You must select something to scan.")},
                   [this](int returnCode) { didEndCloseNoSelectionSheet(returnCode); });
        return false;
    }
    const QorScanTargetProblem problem = QorCheckScanTarget(target.toStdString());
    if (problem != QorScanTargetProblem::kNone) {
        // The target goes into the crontab line that the shell runs; a path that does not fit
        // or that the shell or cron would read as something else is never written.
        const bool tooLong = problem == QorScanTargetProblem::kTooLong;
        beginSheet({tooLong ? tr("The scan target's path is too long.")
                            : tr("The scan target cannot be scheduled."),
                    tr("OK"), QString(), QString(),
                    tooLong
                        ? tr("Choose a disk, folder or file with a shorter path.")
                        : tr("Its path contains a character that cannot be stored safely in the "
                             "crontab: a double quote, a dollar sign, a backquote, a backslash, a "
                             "percent sign or a control character. Choose another disk, folder or "
                             "file, or rename it.")},
                   [this](int) { mScanSelection->setFocus(Qt::OtherFocusReason); });
        return false;
    }
    // The stored task's own target and a target the user already accepted are not asked about
    // again, even when they do not exist.
    const bool storedTarget =
        existingTask() && target == pathFromEventData(existingTask()->mEventData());
    if (!QFileInfo::exists(target) && !storedTarget && target != mAcceptedMissingTarget) {
        // A disk that is not connected now is a target all the same, so this only asks.
        beginSheet(
            {tr("The scan target “%1” does not exist.").arg(target), tr("Cancel"),
             tr("Save Anyway"), QString(),
             tr("Save the task anyway? It scans nothing until a disk, folder or file is "
                "at that path, for example when the disk it is on is connected.")},
            [this, target](int returnCode) { didEndMissingTargetSheet(returnCode, target); });
        return false;
    }
    return true;
}

void SCOmbrixWindowController::didEndMissingTargetSheet(int returnCode, const QString& target) {
    if (returnCode == kSCSheetAlternateReturn) {
        // Recording the target makes later checks skip the existence question for exactly this
        // text.
        mAcceptedMissingTarget = target;
        doSave();
    } else {
        mScanSelection->setFocus(Qt::OtherFocusReason);
    }
}

void SCOmbrixWindowController::didEndCloseNoSelectionSheet(int returnCode) {
    if (returnCode == kSCSheetDefaultReturn) {
        chooseFolderFile();
    } else if (returnCode == kSCSheetAlternateReturn) {
        closeAndNotify();
    }
}

void SCOmbrixWindowController::populateFields() {
    // The base class fills the common fields first; a stored task's event data is then turned back
    // into a path.
    SCWindowControllerBase::populateFields();
    if (existingTask()) {
        mScanSelection->setStringValue(pathFromEventData(existingTask()->mEventData()));
    }
}

int32_t SCOmbrixWindowController::saveTask() {
    // With no scan program path, an empty string goes into both the descriptor and the exec path.
    const QString scanPath = gScanExecPath.value_or(QString());
    setDescriptor(QorKindDescriptorFor(QorTaskKind::kVirusScan, scanPath.toStdString()));
    setmExecPath(scanPath);
    setmEventData(eventDataFromPathName(mScanSelection->stringValue()));
    return SCWindowControllerBase::saveTask();
}
