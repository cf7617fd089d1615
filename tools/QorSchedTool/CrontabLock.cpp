/*
 * Takes an exclusive flock on a lock file in the effective user's .config folder and holds it
 * until the object is destroyed. The descriptor is stored only once the lock is held; on any
 * failure the constructor returns without it.
 */
#include "CrontabLock.h"

#include "Accounts.h"
#include "UserIDs.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

QorCrontabWriteLock::QorCrontabWriteLock() {
    QorAccount account;
    if (!QorLookUpAccount(QorCurrentUserIDs().EffectiveUserID(), &account) || !account.home)
        return;
    // In the user's own folder, where no other user can put a file of the same name.
    const std::string folder = *account.home + "/.config";
    (void)mkdir(folder.c_str(), 0700);
    const std::string path = folder + "/qorsched.lock";
    // O_NOFOLLOW refuses a symbolic link as the last component; the fstat check then requires a
    // regular file owned by the effective user.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) ||
        status.st_uid != QorCurrentUserIDs().EffectiveUserID()) {
        close(fd);
        return;
    }
    int result;
    // Blocks until other holders release the lock, retrying only when a signal interrupts the
    // wait.
    while ((result = flock(fd, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) {
        close(fd);
        return;
    }
    mFd = fd;
}

QorCrontabWriteLock::~QorCrontabWriteLock() {
    if (mFd >= 0)
        close(mFd); // closing releases the lock
}
