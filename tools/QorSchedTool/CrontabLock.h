#pragma once

// qorsched's own writers (add, edit, apply, enable, disable, delete) read the task block,
// change it and save it. Two of them at once would each save the block they read, and the
// later one would drop the earlier one's change. So each holds an advisory lock on a file
// of the user's own for the whole read, change and save; a second writer waits.

class QorCrontabWriteLock {
public:
    /// Waits for the effective user's lock. A user without a usable home folder gets no lock
    /// (Held() is false); the crontab is then written as before.
    QorCrontabWriteLock();
    ~QorCrontabWriteLock();
    QorCrontabWriteLock(const QorCrontabWriteLock&) = delete;
    QorCrontabWriteLock& operator=(const QorCrontabWriteLock&) = delete;

    bool Held() const { return mFd >= 0; }

private:
    int mFd = -1;
};
