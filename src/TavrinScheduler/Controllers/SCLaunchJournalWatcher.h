#pragma once

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

/// Tells when the user's launch journal changed, without polling: the file is watched while it
/// exists, and its folder (or, before the folder exists, the nearest folder above it) for the
/// file's creation and for the new file a trim renames into place. Changes that come together
/// are told once.
class SCLaunchJournalWatcher : public QObject {
    Q_OBJECT

public:
    /// Watches journalPath (the journal of the running user when empty; nothing without one).
    explicit SCLaunchJournalWatcher(QString journalPath = QString(), QObject* parent = nullptr);

    const QString& journalPath() const { return mPath; }

signals:
    /// The journal was written, created, replaced or removed.
    void journalChanged();

private:
    void watch();
    void somethingChanged();

    QString mPath;
    QFileSystemWatcher mWatcher;
    QTimer mSettle;
};
