#pragma once

#include "ScopedService.h"

#include <string>
#include <sys/types.h>
#include <vector>

// Desktop notifications: org.freedesktop.Notifications on the session bus of a user's graphical
// session. Programs started by cron carry no session variables, so the bus is found the way
// programs are started into the session (ConsoleUserEnvironment.h); for a user who is not at
// the console, the bus of their own running session in their runtime folder ("/run/user/UID",
// theirs alone), where the notice waits until they come back.

/// One notification.
struct QorDesktopNotice {
    std::string appName;      ///< the program the notice speaks for
    std::string desktopEntry; ///< its desktop entry's name without ".desktop"; may be empty
    std::string summary;
    std::string body;
    std::string actionLabel; ///< the label of the notice's default action; empty: no action
    /// What choosing the action runs (element 0 is the path), in the session's environment.
    std::vector<std::string> actionCommand;
};

/// The notification service: the real one talks to the session's notification server.
class QorDesktopNotifier {
public:
    virtual ~QorDesktopNotifier() = default;
    /// Shows notice in uid's session. 0 when the server took it; -ENXIO when uid has no session
    /// bus to reach; another negative errno value when the bus or the server failed.
    virtual int Notify(uid_t uid, const QorDesktopNotice& notice) = 0;
    /// Whether uid has a graphical session with a session bus to notify (a cheap question, so
    /// that a notice is not prepared for nobody).
    virtual bool CanNotify(uid_t uid) = 0;
};

QorDesktopNotifier& QorCurrentDesktopNotifier();
/// nullptr puts the real service back.
void QorInstallDesktopNotifier(QorDesktopNotifier* service);
using QorScopedDesktopNotifier =
    QorScopedService<QorDesktopNotifier, QorCurrentDesktopNotifier, QorInstallDesktopNotifier>;

/// A notifier for tests: keeps what it was given.
class QorFakeDesktopNotifier : public QorDesktopNotifier {
public:
    int Notify(uid_t uid, const QorDesktopNotice& notice) override {
        mUids.push_back(uid);
        mNotices.push_back(notice);
        return mResult;
    }
    bool CanNotify(uid_t) override { return mHasSession; }
    std::vector<uid_t> mUids;
    std::vector<QorDesktopNotice> mNotices;
    int mResult = 0;
    bool mHasSession = true;
};
