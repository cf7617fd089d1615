#pragma once

#include "AppleEvents.h"
#include "PrivateFolder.h"

#include <string>
#include <sys/types.h>
#include <sys/un.h>
#include <vector>

// Every receiving process has its event ports as Unix stream sockets in its user's port folder,
// "ports" in the user's private folder (see PrivateFolder.h). A receiver registers in the
// preferred place; a look-up and a send try every place in order, so a product that
// registered while the user had no session is still reached once a session has begun. Only a
// real directory owned by that uid with mode exactly 0700 (and in a private folder that is so
// too) is used: anything else (another owner, a wider mode, a symbolic link) makes the ports in
// it unreachable.

using QorPortFolderState = QorFolderState;

/// The port folders of uid, the preferred one (where a receiver registers) first.
std::vector<std::string> QorPortFolderPaths(uid_t uid);

/// The preferred port folder of uid; "" when the user has no place for one.
std::string QorPortFolderPath(uid_t uid);

/// Checks a port folder of uid (and the private folder it is in) without following a
/// symbolic link.
QorPortFolderState QorCheckPortFolder(const std::string& folder, uid_t uid);

/// Checks the preferred port folder of uid.
QorPortFolderState QorCheckPortFolder(uid_t uid);

/// Makes sure the calling process's own preferred folder (effective uid) exists and is safe:
/// created 0700 when missing. permErr when it is unsafe, ioErr when it cannot be created.
OSErr QorPreparePortFolder();

/// Port names are plain file names in the folder: not empty, at most 64 bytes, no "/" and no
/// NUL, not "." or "..".
bool QorIsValidPortName(const std::string& name);

/// The name of a process's own port: GetMagicName() + the process ID in decimal.
std::string QorProcessPortName(pid_t pid);

/// The name of an application's port by creator code: "sign-" + the code's four characters,
/// with "%" + two hex digits for a byte that is not a printable ASCII character, "/" or "%".
std::string QorSignaturePortName(OSType creator);

/// Path of a port in uid's preferred folder.
std::string QorPortPath(uid_t uid, const std::string& name);

/// Path of the socket registered as name in the first safe port folder of uid that holds one;
/// "" when none does.
std::string QorFindPort(uid_t uid, const std::string& name);

/// The address of the Unix socket at path. A path longer than a socket address holds (a long
/// home folder) is reached through a descriptor of its folder ("/proc/self/fd/N/name"), which
/// *outFolderFd then holds until the caller closes it after bind or connect (-1 otherwise).
/// False when there is no address.
bool QorSocketAddress(const std::string& path, sockaddr_un* address, int* outFolderFd);
