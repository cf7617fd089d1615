/*
 * Locates and names the Unix sockets that serve as event ports. Port folders are the "ports"
 * subfolder of each of a user's private folders, and each is checked together with its parent
 * before use. The names of a process's port or a creator code's port are built here. QorFindPort
 * searches the folders in order, and QorSocketAddress turns a path into a socket address, going
 * through /proc for long paths.
 */
#include "MachPortFolder.h"
#include "InstallRoot.h"
#include "SysVersion.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kPortsName[] = "ports";

std::string Parent(const std::string& path) {
    // Example: "/a/b/ports" gives "/a/b"; a path without a slash is returned whole, because rfind
    // gives npos.
    return path.substr(0, path.rfind('/'));
}

} // namespace

std::vector<std::string> QorPortFolderPaths(uid_t uid) {
    std::vector<std::string> folders = QorUserPrivateFolders(uid);
    for (std::string& folder : folders)
        folder += std::string("/") + kPortsName;
    return folders;
}

std::string QorPortFolderPath(uid_t uid) {
    std::vector<std::string> folders = QorPortFolderPaths(uid);
    return folders.empty() ? std::string() : folders.front();
}

QorPortFolderState QorCheckPortFolder(const std::string& folder, uid_t uid) {
    if (folder.empty())
        return QorPortFolderState::kMissing;
    // The private folder is checked first, and its state is returned when it is not ready, so an
    // unsafe parent makes the ports folder unusable even when the ports folder itself looks fine.
    QorPortFolderState parent = QorCheckPrivateFolder(Parent(folder), uid);
    if (parent != QorPortFolderState::kReady)
        return parent;
    return QorCheckPrivateFolder(folder, uid);
}

QorPortFolderState QorCheckPortFolder(uid_t uid) {
    return QorCheckPortFolder(QorPortFolderPath(uid), uid);
}

OSErr QorPreparePortFolder() {
    std::string folder;
    int error = QorPrepareOwnPrivateFolder(kPortsName, &folder);
    // Only EACCES maps to permErr; any other nonzero error becomes ioErr.
    return error == 0 ? noErr : error == EACCES ? permErr : ioErr;
}

bool QorIsValidPortName(const std::string& name) {
    if (name.empty() || name.size() > 64 || name == "." || name == "..")
        return false;
    for (char c : name)
        if (c == '/' || c == '\0')
            return false;
    return true;
}

std::string QorProcessPortName(pid_t pid) {
    char magic[kQorMagicNameSize];
    GetMagicName(magic);
    return magic + std::to_string(unsigned(pid));
}

std::string QorSignaturePortName(OSType creator) {
    std::string name = "sign-";
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char c = (unsigned char)(creator >> shift);
        // Spaces, control bytes, bytes from 0x7f up, '/' and '%' are escaped. Example: creator 'ab
        // c' becomes "sign-ab%20c", and 'a/bc' becomes "sign-a%2Fbc".
        if (c > 0x20 && c < 0x7f && c != '/' && c != '%') {
            name += char(c);
        } else {
            char escaped[4];
            snprintf(escaped, sizeof escaped, "%%%02X", c);
            name += escaped;
        }
    }
    return name;
}

std::string QorPortPath(uid_t uid, const std::string& name) {
    return QorPortFolderPath(uid) + "/" + name;
}

std::string QorFindPort(uid_t uid, const std::string& name) {
    for (const std::string& folder : QorPortFolderPaths(uid)) {
        if (QorCheckPortFolder(folder, uid) != QorPortFolderState::kReady)
            continue;
        std::string path = folder + "/" + name;
        struct stat st;
        // lstat does not follow a symbolic link, so only an actual socket file in a ready folder
        // counts; the first folder that holds one wins.
        if (lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
            return path;
    }
    return "";
}

bool QorSocketAddress(const std::string& path, sockaddr_un* address, int* outFolderFd) {
    *outFolderFd = -1;
    memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    std::string reachable = path;
    // sun_path must hold the path and its NUL. A longer path is reached through an open descriptor
    // of its folder instead, as "/proc/self/fd/N/name", and that form must fit too.
    if (path.size() >= sizeof address->sun_path) {
        size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return false;
        int fd = open(path.substr(0, slash).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        reachable = "/proc/self/fd/" + std::to_string(fd) + path.substr(slash);
        if (reachable.size() >= sizeof address->sun_path) {
            close(fd);
            return false;
        }
        *outFolderFd = fd;
    }
    memcpy(address->sun_path, reachable.c_str(), reachable.size() + 1);
    return true;
}
