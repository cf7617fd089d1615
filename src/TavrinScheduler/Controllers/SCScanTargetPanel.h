#pragma once

#include <QFileDialog>

#include <functional>

/// The chooser of a scan target: a disk, a folder or a file, one item. It is the desktop's own
/// file dialog where the desktop has one (through the desktop portal when it runs), else Qt's.
/// Qt's lists only what the show predicate lets through and chooses only what the valid
/// predicate accepts; "Select" with nothing selected chooses the folder shown, and a double
/// click on a folder opens it. The desktop's dialog chooses folders and cannot be told what to
/// list: its choice is checked by both predicates once it is made, and one they refuse ends the
/// panel with refused().
class SCScanTargetPanel : public QFileDialog {
    Q_OBJECT

public:
    using Predicate = std::function<bool(const QString& path)>;

    SCScanTargetPanel(QWidget* parent, Predicate shouldShow, Predicate isValid);

    /// The item chosen (valid once the panel was accepted).
    QString chosenPath() const;
    /// Whether Qt's own dialog is shown (false: the desktop's).
    bool usesOwnDialog() const;

signals:
    /// The desktop's dialog chose path, which is no valid target; the panel has closed.
    void refused(const QString& path);

public slots:
    void accept() override;

private:
    Predicate mShouldShow;
    Predicate mIsValid;
};
