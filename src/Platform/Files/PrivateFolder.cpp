/*
 * Finds and makes a user's private folder for runtime files: "qorsched" in the user's runtime
 * folder when that is a 0700 directory of the uid, otherwise ".cache/qorsched" in the account's
 * home. Each candidate is examined with lstat, so a symbolic link counts as unsafe. Creation goes
 * through MakeFolder, which makes and then rechecks each level, refusing anything with another
 * owner or another mode.
 */
#include "PrivateFolder.h"

#include "Accounts.h"
#include "InstallRoot.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPrivateName[] = "/qorsched";
constexpr char kCacheName[] = "/.cache";

std::string RuntimeFolder(uid_t uid) {
    return QorSystemPath("/run/user/" + std::to_string(uid));
}

// ".cache" may be wider than 0700 (the user's choice), but nobody else may write it.
bool IsSafeCache(const std::string& cache, uid_t uid) {
    // lstat keeps a symbolic link to a directory from passing as the directory itself.
    struct stat st;
    return lstat(cache.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// mkdir 0700, whatever the umask, then the check.
int MakeFolder(const std::string& path, uid_t uid) {
    // chmod sets exactly 0700 because the umask may have cleared owner bits, and the check below
    // demands exactly 0700.
    if (mkdir(path.c_str(), 0700) == 0) {
        // New and ours: nobody else can have swapped it in between.
        if (chmod(path.c_str(), 0700) != 0)
            return errno;
    } else if (errno != EEXIST) {
        return errno;
    }
    // An existing folder is checked, not repaired: one with mode 0755 gives EACCES.
    return QorCheckPrivateFolder(path, uid) == QorFolderState::kReady ? 0 : EACCES;
}

} // namespace

QorFolderState QorCheckPrivateFolder(const std::string& path, uid_t uid) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0)
        return errno == ENOENT ? QorFolderState::kMissing : QorFolderState::kUnsafe;
    // The mask includes the setuid, setgid and sticky bits, so mode 01700 is unsafe too.
    if (!S_ISDIR(st.st_mode) || st.st_uid != uid || (st.st_mode & 07777) != 0700)
        return QorFolderState::kUnsafe;
    return QorFolderState::kReady;
}

std::vector<std::string> QorUserPrivateFolders(uid_t uid) {
    std::vector<std::string> folders;
    std::string runtime = RuntimeFolder(uid);
    if (QorCheckPrivateFolder(runtime, uid) == QorFolderState::kReady)
        folders.push_back(runtime + kPrivateName);
    QorAccount account;
    // A home of "" or the system root itself gives no home folder.
    if (QorLookUpAccount(uid, &account) && account.home && *account.home != "" &&
        *account.home != QorSystemPath("/"))
        folders.push_back(*account.home + kCacheName + kPrivateName);
    return folders;
}

int QorPrepareOwnPrivateFolder(const std::string& sub, std::string* outPath) {
    uid_t uid = geteuid();
    std::vector<std::string> folders = QorUserPrivateFolders(uid);
    if (folders.empty())
        return ENOENT;
    const std::string& folder = folders.front();
    // The front folder lies outside the runtime folder only in the home case, where ".cache" must
    // exist and be checked first; the suffix removed is "/qorsched", nine bytes, since sizeof also
    // counts the terminating NUL.
    if (folder.compare(0, RuntimeFolder(uid).size(), RuntimeFolder(uid)) != 0) {
        std::string cache = folder.substr(0, folder.size() - (sizeof kPrivateName - 1));
        // A new ".cache" is made 0700 under the umask and not chmodded; IsSafeCache only needs it
        // to be unwritable by group and others.
        if (mkdir(cache.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (!IsSafeCache(cache, uid))
            return EACCES;
    }
    if (int error = MakeFolder(folder, uid))
        return error;
    std::string path = folder + "/" + sub;
    if (int error = MakeFolder(path, uid))
        return error;
    *outPath = path;
    return 0;
}
