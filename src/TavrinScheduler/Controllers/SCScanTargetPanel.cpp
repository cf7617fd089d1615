#include "SCScanTargetPanel.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace {

// Hides the items the panel's owner does not want offered.
class ShownItemsFilter : public QSortFilterProxyModel {
public:
    ShownItemsFilter(SCScanTargetPanel::Predicate shouldShow, QObject* parent)
        : QSortFilterProxyModel(parent), mShouldShow(std::move(shouldShow)) {}

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || !mShouldShow) {
            return true;
        }
        return mShouldShow(files->filePath(files->index(row, 0, parent)));
    }

private:
    SCScanTargetPanel::Predicate mShouldShow;
};

} // namespace

SCScanTargetPanel::SCScanTargetPanel(QWidget* parent, Predicate shouldShow, Predicate isValid)
    : QFileDialog(parent), mShouldShow(shouldShow), mIsValid(std::move(isValid)) {
    setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's panel takes files as well (see accept); a desktop's takes one kind, and folders and
    // disks are what is scanned most.
    setFileMode(QFileDialog::Directory);
    setProxyModel(new ShownItemsFilter(std::move(shouldShow), this));
    // Wide enough for the columns of names, sizes and dates, also with a large font.
    const QFontMetrics metrics = fontMetrics();
    resize(std::max(width(), metrics.averageCharWidth() * 100),
           std::max(height(), metrics.height() * 28));
}

bool SCScanTargetPanel::usesOwnDialog() const {
    return testOption(QFileDialog::DontUseNativeDialog) ||
           findChild<QDialogButtonBox*>() != nullptr;
}

QString SCScanTargetPanel::chosenPath() const {
    const QStringList files = selectedFiles();
    return files.isEmpty() ? directory().absolutePath() : files.first();
}

void SCScanTargetPanel::accept() {
    // Folders are chosen here, not opened as a file panel would.
    const QString chosen = chosenPath();
    const bool valid = !chosen.isEmpty() && (!mIsValid || mIsValid(chosen)) &&
                       (usesOwnDialog() || !mShouldShow || mShouldShow(chosen));
    if (valid) {
        QDialog::accept();
    } else if (!usesOwnDialog()) {
        // The desktop's dialog has gone already: say why nothing was taken.
        QDialog::reject();
        emit refused(chosen);
    }
}
