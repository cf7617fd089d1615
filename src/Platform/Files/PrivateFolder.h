#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

// Each user's private folder for the suite's per-user runtime files (event ports, launch
// markers): a place no other user can create first or change. It is derived from the uid and
// the account database alone, never from session variables, so cron jobs, the daemon's
// children and the graphical session agree on it:
//  - "qorsched" in the user's runtime folder QorSystemPath("/run/user/UID"), when that is a
//    real folder of the uid with mode 0700 (the login manager makes it for a session);
//  - "qorsched" in ".cache" of the user's home folder (under the system root) otherwise, for a
//    user without a session (a task from cron while nobody is logged in). ".cache" must be a
//    real folder of the uid that group and others cannot write; a missing one is made 0700.
// The "qorsched" folder and every folder made in it must be real folders of the uid with mode
// exactly 0700; anything else there (another owner, a wider mode, a link) is never used.

enum class QorFolderState {
    kReady,   // a real directory, owned by the uid, mode 0700
    kMissing, // nothing there yet
    kUnsafe,  // something else: never used
};

/// Checks one folder without following a symbolic link.
QorFolderState QorCheckPrivateFolder(const std::string& path, uid_t uid);

/// The places of uid's private folder where things may be found, the preferred one first: the
/// runtime one while the runtime folder is usable, then the one in the home folder (when the
/// account has a home). The folders need not exist.
std::vector<std::string> QorUserPrivateFolders(uid_t uid);

/// The folder sub in the calling process's (effective user's) preferred private folder, made
/// 0700 with the private folder when missing. 0 with the path in outPath; EACCES when
/// something unsafe is in the way, ENOENT when the user has no place at all, or the errno
/// value of a failed creation.
int QorPrepareOwnPrivateFolder(const std::string& sub, std::string* outPath);
