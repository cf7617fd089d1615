#include "SCLaunchJournalWatcher.h"

#include "LaunchJournal.h"

#include <QFileInfo>

#include <unistd.h>

namespace {

// Writers append a record in one write, but a launch writes two records within moments, and a
// trim replaces the file: a short pause lets them end before the journal is read.
constexpr int kSettleMilliseconds = 150;

QString runningUsersJournal() {
    const std::optional<std::string> path = QorLaunchJournalPath(getuid());
    return path ? QString::fromStdString(*path) : QString();
}

} // namespace

SCLaunchJournalWatcher::SCLaunchJournalWatcher(QString journalPath, QObject* parent)
    : QObject(parent), mPath(journalPath.isEmpty() ? runningUsersJournal() : journalPath) {
    mSettle.setSingleShot(true);
    mSettle.setInterval(kSettleMilliseconds);
    connect(&mSettle, &QTimer::timeout, this, [this] {
        watch();
        emit journalChanged();
    });
    connect(&mWatcher, &QFileSystemWatcher::fileChanged, this,
            &SCLaunchJournalWatcher::somethingChanged);
    connect(&mWatcher, &QFileSystemWatcher::directoryChanged, this,
            &SCLaunchJournalWatcher::somethingChanged);
    watch();
}

void SCLaunchJournalWatcher::somethingChanged() {
    // Watch the new file at once, so that nothing written while we wait is missed.
    watch();
    mSettle.start();
}

void SCLaunchJournalWatcher::watch() {
    if (mPath.isEmpty()) {
        return;
    }
    QStringList wanted;
    const QFileInfo file(mPath);
    if (file.exists()) {
        wanted << mPath;
    }
    // The folder tells of a file created or renamed into place; while it is missing, the
    // nearest folder above it that exists tells of its creation.
    QString folder = file.absolutePath();
    while (!QFileInfo(folder).isDir() && folder != QLatin1String("/")) {
        folder = QFileInfo(folder).absolutePath();
    }
    wanted << folder;

    const QStringList files = mWatcher.files();
    const QStringList folders = mWatcher.directories();
    for (const QString& path : files + folders) {
        if (!wanted.contains(path)) {
            mWatcher.removePath(path);
        }
    }
    for (const QString& path : wanted) {
        if (!files.contains(path) && !folders.contains(path)) {
            mWatcher.addPath(path);
        }
    }
}
