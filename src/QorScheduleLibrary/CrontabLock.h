#pragma once

// Serialises the crontab saves of this user's programs of the suite (the application, qorsched,
// the default-task run): an exclusive advisory lock on a file in the user's own preferences
// folder, held from listing the crontab to installing the new one. Other programs do not take
// it; the save's check that the block is unchanged covers them.
class QorCrontabLock {
public:
    /// Waits for the lock; within a process that already holds it, only counts (so a caller may
    /// hold it across a whole read, plan and save). Without a preferences folder (an account without a home) there is
    /// no lock, and Held() is false.
    QorCrontabLock();
    ~QorCrontabLock();
    QorCrontabLock(const QorCrontabLock&) = delete;
    QorCrontabLock& operator=(const QorCrontabLock&) = delete;

    bool Held() const { return mFd >= 0; }

private:
    int mFd;
};
