#include "CrontabLock.h"

#include "FileRefsFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kLockFileName[] = "/qorsched-crontab.lock";

// flock() locks belong to an open file: a second open of the same file in this process would
// wait for the first for ever. So a lock taken while this process already holds it (qorsched
// holds it across reading, planning and saving; the save takes it again) only counts.
int gHeldFd = -1;
int gHoldCount = 0;

} // namespace

QorCrontabLock::QorCrontabLock() : mFd(-1) {
    if (gHoldCount > 0) {
        ++gHoldCount;
        mFd = gHeldFd;
        return;
    }
    std::string folder = QorFindFolderPath(kUserDomain, kPreferencesFolderType, true);
    if (folder.empty())
        return;
    std::string path = folder + kLockFileName;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return;
    }
    int result;
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        close(fd);
        return;
    }
    mFd = fd;
    gHeldFd = fd;
    gHoldCount = 1;
}

QorCrontabLock::~QorCrontabLock() {
    if (mFd >= 0 && --gHoldCount == 0) {
        close(gHeldFd); // releases the lock
        gHeldFd = -1;
    }
}
