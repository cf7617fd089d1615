#include "MissedTaskScan.h"

#include "Accounts.h"
#include "Crontab.h"
#include "InstallRoot.h"
#include "LaunchJournal.h"
#include "LaunchTime.h"
#include "QorScheduleErr.h"
#include "SystemLog.h"
#include "TaskChild.h"
#include "TaskKey.h"
#include "TempFile.h"
#include "ZQorScheduledTask.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <set>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <syslog.h>
#include <unistd.h>

int32_t gChildren = 0;

const char gCronFolder[] = "/var/spool/cron";
const char gCrontabsName[] = "crontabs";

namespace {

constexpr uint32_t kClumpSize = 4;

// Set while QorDueTimesInWindow scans: the due moments are collected instead of run.
std::vector<int64_t>* gCollectedDueTimes = nullptr;

// While the crontab command runs, finished children are left for later: the command's own
// status must reach the code that waits for it, not the SIGCHLD handler.
class DeferredChildSignals {
public:
    DeferredChildSignals() {
        sigset_t child;
        sigemptyset(&child);
        sigaddset(&child, SIGCHLD);
        sigprocmask(SIG_BLOCK, &child, &mPrevious);
    }
    ~DeferredChildSignals() { sigprocmask(SIG_SETMASK, &mPrevious, nullptr); }
    DeferredChildSignals(const DeferredChildSignals&) = delete;
    DeferredChildSignals& operator=(const DeferredChildSignals&) = delete;

private:
    sigset_t mPrevious;
};

// The moment of the task's latest scheduled minute before the present one; INT64_MIN, which
// no window holds, for a schedule cron never fires.
int64_t PreviousLaunch(ZQorScheduledTask* task) {
    ZQorScheduledTask::GenericTimeRec previous = {};
    if (task->GetPrevLaunchTime(nullptr, &previous) != 0)
        return INT64_MIN;
    return int64_t(QorLocalMinuteToSeconds(previous.year, previous.month - 1, previous.day,
                                           previous.hour, previous.minute));
}

// The super-user again after a user's tasks. Its real ID is root's, so this cannot fail unless
// the process is not what it must be; it must not go on scanning as a user.
void BackToSuperUser() {
    if (seteuid(getuid()) == 0)
        return;
    QorSyslog(LOG_ERR, "cannot return to the super-user: %s\n", strerror(errno));
    _exit(1);
}

} // namespace

void QorReapChildren() {
    int saved = errno;
    while (waitpid(-1, nullptr, WNOHANG) > 0) {
    }
    errno = saved;
}

int32_t DoCrontabLoop(int64_t endTime, int64_t startTime, bool waitForChildren) {
    DIR* tabs = nullptr;
    if (chdir(QorSystemPath(gCronFolder).c_str()) == 0)
        tabs = opendir(gCrontabsName);
    if (!tabs)
        return 2;
    while (dirent* entry = readdir(tabs)) {
        // Dot-files are never crontabs (nor accounts): ".", "..", the crontab command's own
        // temporary files.
        if (entry->d_name[0] == '.')
            continue;
        QorAccount account;
        if (!QorLookUpAccountNamed(entry->d_name, &account))
            continue;
        struct stat st;
        if (fstatat(dirfd(tabs), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != account.uid) {
            QorSyslog(LOG_ERR, "crontab of %s skipped: not a file owned by its uid %u\n",
                      entry->d_name, unsigned(account.uid));
            continue;
        }
        (void)ProcessCrontab(entry->d_name, account.uid, endTime, startTime);
    }
    closedir(tabs);

    // The count is not lowered as children end, so it can be below zero after a scan that
    // started none: waiting stops there too, and when no child is left to wait for.
    for (;;) {
        int32_t before = gChildren--;
        if (before <= 0 || !waitForChildren)
            return 0;
        if (wait(nullptr) < 0 && errno == ECHILD)
            return 0;
    }
}

int ProcessCrontab(const char* username, uint32_t uid, int64_t nowTime, int64_t lastShutdownTime) {
    QorTempFile listing;
    if (listing.Create() != 0) {
        QorSyslog(LOG_ERR, "cannot create a temporary file in %s: %s\n",
                  QorSystemPath("/tmp").c_str(), strerror(errno));
        return -1;
    }
    QorCrontabResult listed;
    {
        DeferredChildSignals deferred;
        listed = QorCurrentCrontab().List(uid == 0 ? nullptr : username, listing.Fd(),
                                          kQorMaxListingBytes);
    }
    if (listed.status == QorCrontabStatus::kNoCrontab)
        return -1;
    if (listed.status != QorCrontabStatus::kDone) {
        QorSyslog(LOG_ERR, "cannot list the crontab of %s: %s\n", username, listed.message.c_str());
        return -1;
    }
    FILE* input = listing.OpenStream("r");
    if (!input)
        return -1;
    if (seteuid(uid) != 0) {
        QorSyslog(LOG_ERR, "cannot act as %s: %s\n", username, strerror(errno));
        fclose(input);
        return -1;
    }

    ZQorScheduledTaskArray* tasks = nullptr;
    bool read = true;
    try {
        tasks = new ZQorScheduledTaskArray(input, kClumpSize, 0);
    } catch (...) {
        // One unreadable crontab must not end the scan of the others.
        tasks = nullptr;
        read = false;
    }
    uint32_t count = tasks ? tasks->GetNumItems() : 0;
    std::vector<QorLaunchRecord> journal;
    bool journalRead = false;
    for (uint32_t i = 0; i < count; ++i) {
        ZQorScheduledTask* task = tasks->NthValue(i);
        if (!task || task->mEnabled == 0 || !task->mTaskDesc)
            continue;
        int64_t t = PreviousLaunch(task);
        if (t >= nowTime || t <= lastShutdownTime - kQorWindowLeadSeconds)
            continue;
        if (gCollectedDueTimes) {
            gCollectedDueTimes->push_back(t);
            continue;
        }
        if (!journalRead) {
            journalRead = true;
            // Read as the owner. A journal that fails the checks cannot veto: running a task
            // twice is better than never.
            if (int32_t error = QorReadLaunchJournal(uid, &journal))
                QorSyslog(LOG_ERR, "cannot read the launch journal of %s: %s\n", username,
                          error > 0 ? strerror(int(error)) : "no account");
        }
        const std::string key = QorTaskKey(*task->mTaskDesc);
        if (!QorMakesUp(t, lastShutdownTime, nowTime, journal, key)) {
            QorSyslog(LOG_INFO, "task %u of %s was launched after it was due: not run again\n",
                      unsigned(task->mTaskDesc->mID), username);
            continue;
        }
        DoTask(task, username);
    }
    delete tasks;
    fclose(input);
    BackToSuperUser();
    return read ? 0 : -1;
}

bool QorMakesUp(int64_t previous, int64_t start, int64_t end,
                const std::vector<QorLaunchRecord>& journal, std::string_view key) {
    if (previous >= end || previous <= start - kQorWindowLeadSeconds)
        return false;
    return !QorJournalShowsLaunchSince(journal, key, previous);
}

std::vector<int64_t> QorDueTimesInWindow(int64_t endTime, int64_t startTime) {
    std::vector<int64_t> dueTimes;
    gCollectedDueTimes = &dueTimes;
    (void)DoCrontabLoop(endTime, startTime, false);
    gCollectedDueTimes = nullptr;
    return dueTimes;
}

unsigned QorWakeScanPause(const std::vector<int64_t>& dueTimes) {
    constexpr unsigned kCronResumes = 65;
    constexpr unsigned kCronPausePerMinute = 10;
    constexpr unsigned kSpare = 30;
    std::set<int64_t> minutes;
    for (int64_t t : dueTimes)
        minutes.insert(t / 60);
    return kCronResumes + kCronPausePerMinute * unsigned(minutes.size()) + kSpare;
}

void DoTask(ZQorScheduledTask* task, const char* ownerName) {
    if (!task || !task->mTaskDesc)
        return;
    ++gChildren;
    pid_t pid = fork();
    if (pid < 0) {
        --gChildren;
        return;
    }
    if (pid == 0)
        QorRunTaskChild(task, gChildren, ownerName);
}
