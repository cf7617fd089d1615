/*
 * Looks up password entries by uid or by name through the reentrant calls. Both lookups share one
 * routine, which sizes the buffer and turns the entry into a QorAccount with the home folder
 * placed under the system root.
 */
#include "Accounts.h"

#include "InstallRoot.h"

#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// Runs lookUp (getpwuid_r or getpwnam_r bound to its key) with a buffer that grows while the
// entry does not fit, and copies the entry found.
template <class LookUp> bool LookUpWith(LookUp lookUp, QorAccount* outAccount) {
    // Starts at the system's hint, or 4096 when there is none, and doubles on ERANGE: 4096, 8192,
    // … up to 1 MiB. At that size an ERANGE is no longer retried and the lookup fails.
    long hint = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(hint > 0 ? size_t(hint) : 4096);
    passwd entry;
    passwd* found = nullptr;
    int error;
    while ((error = lookUp(&entry, buffer.data(), buffer.size(), &found)) == ERANGE &&
           buffer.size() < (1u << 20))
        buffer.resize(buffer.size() * 2);
    if (error != 0 || !found)
        return false;
    QorAccount account;
    // A null name becomes empty.
    account.name = found->pw_name ? found->pw_name : "";
    account.uid = found->pw_uid;
    account.gid = found->pw_gid;
    // Only an absolute home is kept; otherwise home stays empty. Trailing slashes are trimmed, so
    // "/home/u//" becomes "/home/u", and "/" alone becomes "" before QorSystemPath.
    if (found->pw_dir && found->pw_dir[0] == '/') {
        std::string home = found->pw_dir;
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
        account.home = QorSystemPath(home == "/" ? "" : home);
    }
    *outAccount = std::move(account);
    return true;
}

} // namespace

bool QorLookUpAccount(uid_t uid, QorAccount* outAccount) {
    return LookUpWith([uid](passwd* entry, char* buffer, size_t size,
                            passwd** found) { return getpwuid_r(uid, entry, buffer, size, found); },
                      outAccount);
}

bool QorLookUpAccountNamed(const char* name, QorAccount* outAccount) {
    return LookUpWith(
        [name](passwd* entry, char* buffer, size_t size, passwd** found) {
            return getpwnam_r(name, entry, buffer, size, found);
        },
        outAccount);
}
