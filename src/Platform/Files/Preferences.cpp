/*
 * Maps a preferences domain and user selector to the path of a property-list file, keeps this
 * process's unwritten changes per file path, and merges them in both when reading a value and when
 * writing the file. A read always goes to the file and lays the pending changes over it, so a
 * process sees its own changes before synchronizing. Synchronize rereads the file, applies the
 * queued changes in order and replaces the file in its earlier binary or XML form.
 * Application-level lookups add the argument domain, then fall back from the current user's file
 * to the any-user file.
 */
#include "Preferences.h"

#include "FileRefsFolders.h"
#include "InstallRoot.h"
#include "PreferencesArguments.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The selectors are compared by text with strcmp, not by pointer, so any string equal to
// "kCFPreferencesAnyHost", for instance, selects the same thing as the constant.
const char* const kCFPreferencesCurrentUser = "kCFPreferencesCurrentUser";
const char* const kCFPreferencesAnyUser = "kCFPreferencesAnyUser";
const char* const kCFPreferencesAnyHost = "kCFPreferencesAnyHost";
const char* const kCFPreferencesCurrentHost = "kCFPreferencesCurrentHost";
const char* const kCFPreferencesCurrentApplication = "kCFPreferencesCurrentApplication";
const char* const kCFPreferencesAnyApplication = "kCFPreferencesAnyApplication";

namespace {

// Preferences files stay small; anything larger is not one of ours.
constexpr size_t kMaxPreferencesFileSize = 8u << 20;
// Longest accepted domain name in bytes; a 201-byte name makes DomainName return "" and the call
// is refused.
constexpr size_t kMaxDomainLength = 200;
// The any-application selector maps here, which gives the file ".GlobalPreferences.plist" in the
// chosen folder.
const char* const kGlobalDomain = ".GlobalPreferences";

// Empty means the current application is the program's short name.
std::string gApplicationID;

// The changes not yet written, per file, in the order they were made; nothing = removal.
using Change = std::pair<std::string, std::optional<QorPropertyList>>;
// Keyed by the full file path, so selectors that resolve to the same file, such as
// kCFPreferencesCurrentApplication and that application's explicit name, share one list of
// changes.
std::map<std::string, std::vector<Change>> gPending;

// A null first argument never matches; the second is always one of the selector constants.
bool Same(const char* a, const char* b) {
    return a && strcmp(a, b) == 0;
}

// Selectors are tested before the name checks, so they resolve to a domain instead of being taken
// as literal names; "" means refused, for example for null, "a/b" or "..".
std::string DomainName(const char* applicationID) {
    if (Same(applicationID, kCFPreferencesCurrentApplication))
        return QorCurrentApplicationID();
    if (Same(applicationID, kCFPreferencesAnyApplication))
        return kGlobalDomain;
    if (!applicationID)
        return "";
    std::string name = applicationID;
    if (name.empty() || name.size() > kMaxDomainLength || name == "." || name == ".." ||
        name.find('/') != std::string::npos)
        return "";
    return name;
}

// Reads the domain file: false only when it exists and is not a property-list dictionary
// (or cannot be read), so that such a file is never overwritten.
bool ReadDomain(const std::string& path, QorPropertyList* out, bool* wasBinary) {
    *out = QorPropertyList();
    *wasBinary = false;
    // ENOENT or ENOTDIR means no file yet, which counts as an empty domain; any other error,
    // including EINVAL for content that does not parse, makes this return false.
    int error = QorReadPropertyListFile(path, kMaxPreferencesFileSize, out, wasBinary);
    if (error == ENOENT || error == ENOTDIR) {
        *out = QorPropertyList();
        return true;
    }
    return error == 0 && out->Is(QorPropertyList::Type::kDictionary);
}

// Changes are applied in the order they were made, so the last one for a key wins: set a=1, remove
// a, set a=2 leaves a=2.
void Apply(const std::vector<Change>& changes, QorPropertyList* domain) {
    for (const Change& change : changes) {
        if (change.second)
            domain->Set(change.first, *change.second);
        else
            domain->Remove(change.first);
    }
}

} // namespace

void QorSetCurrentApplicationID(const std::string& applicationID) {
    gApplicationID = applicationID;
}

std::string QorCurrentApplicationID() {
    if (!gApplicationID.empty())
        return gApplicationID;
    // program_invocation_short_name is the GNU C library's last path component of argv[0]; when it
    // is null the result is "".
    return program_invocation_short_name ? program_invocation_short_name : "";
}

std::string QorPreferencesFilePath(const char* applicationID, const char* userName,
                                   const char* hostName) {
    // Only the any-host selector is accepted; kCFPreferencesCurrentHost yields "", which every
    // caller treats as refusal.
    if (!Same(hostName, kCFPreferencesAnyHost))
        return "";
    std::string domain = DomainName(applicationID);
    if (domain.empty())
        return "";
    // The home comes from the account of the effective uid; with home "/home/u" and domain "com.x"
    // the path is "/home/u/.config/com.x.plist".
    if (Same(userName, kCFPreferencesCurrentUser)) {
        std::string home;
        if (!QorAccountHome(geteuid(), &home))
            return "";
        return home + "/.config/" + domain + ".plist";
    }
    if (Same(userName, kCFPreferencesAnyUser))
        return QorPath("/Library/Preferences/") + domain + ".plist";
    return "";
}

std::optional<QorPropertyList> CFPreferencesCopyValue(const char* key, const char* applicationID,
                                                      const char* userName, const char* hostName) {
    std::string path = QorPreferencesFilePath(applicationID, userName, hostName);
    if (!key || path.empty())
        return std::nullopt;
    QorPropertyList domain;
    bool wasBinary;
    if (!ReadDomain(path, &domain, &wasBinary))
        domain = QorPropertyList(); // unreadable: this process's own changes still count
    // Pending changes overlay the file content, so a pending removal hides a value that is still
    // in the file.
    auto pending = gPending.find(path);
    if (pending != gPending.end())
        Apply(pending->second, &domain);
    if (const QorPropertyList* value = domain.Find(key))
        return *value;
    return std::nullopt;
}

void CFPreferencesSetValue(const char* key, const QorPropertyList* value, const char* applicationID,
                           const char* userName, const char* hostName) {
    std::string path = QorPreferencesFilePath(applicationID, userName, hostName);
    // An empty key is refused here, so it can never be queued or written.
    if (!key || !*key || path.empty())
        return;
    // What the file could not carry exactly would keep the whole domain from being written.
    if (!QorPropertyList::MakeDictionary({{key, value ? *value : QorPropertyList()}}).IsWritable())
        return;
    // Each call appends; repeated sets of one key accumulate until Synchronize applies them in
    // order.
    gPending[path].emplace_back(key, value ? std::optional<QorPropertyList>(*value)
                                           : std::optional<QorPropertyList>());
}

bool CFPreferencesSynchronize(const char* applicationID, const char* userName,
                              const char* hostName) {
    std::string path = QorPreferencesFilePath(applicationID, userName, hostName);
    if (path.empty())
        return false;
    auto pending = gPending.find(path);
    // Nothing pending counts as success without touching the file or making any folder.
    if (pending == gPending.end() || pending->second.empty())
        return true;

    bool forCurrentUser = Same(userName, kCFPreferencesCurrentUser);
    int16_t folderDomain = forCurrentUser ? kUserDomain : kLocalDomain;
    // The user or local preferences folder is looked up with creation requested; an empty path
    // means it is not available, and the changes stay pending.
    if (QorFindFolderPath(folderDomain, kPreferencesFolderType, true).empty())
        return false;

    QorPropertyList domain;
    bool wasBinary;
    // The file is read again at this point, so keys that other processes wrote since this process
    // last read it survive; only the queued keys change.
    if (!ReadDomain(path, &domain, &wasBinary))
        return false;
    Apply(pending->second, &domain);
    // A missing file is written as XML and an existing one in its earlier form; the current user's
    // file gets mode 0600, the any-user file 0644.
    if (QorWritePropertyListFile(path, domain, wasBinary, forCurrentUser ? 0600 : 0644) != 0)
        return false;
    // Pending changes are dropped only after a successful write, so a failed Synchronize can
    // simply be called again.
    gPending.erase(pending);
    return true;
}

std::optional<QorPropertyList> CFPreferencesCopyAppValue(const char* key,
                                                         const char* applicationID) {
    if (!key)
        return std::nullopt;
    // The argument domain applies only when applicationID resolves to the current application's
    // ID; a command line "-Foo 3" makes key "Foo" the string "3" whatever the files hold.
    if (DomainName(applicationID) == QorCurrentApplicationID())
        if (std::optional<std::string> argument = QorArgumentDomainValue(key))
            return QorPropertyList::String(*argument);
    // A current-user value shadows the any-user one; the any-user file is read only when the
    // current user's domain lacks the key.
    if (auto value = CFPreferencesCopyValue(key, applicationID, kCFPreferencesCurrentUser,
                                            kCFPreferencesAnyHost))
        return value;
    return CFPreferencesCopyValue(key, applicationID, kCFPreferencesAnyUser, kCFPreferencesAnyHost);
}

void CFPreferencesSetAppValue(const char* key, const QorPropertyList* value,
                              const char* applicationID) {
    CFPreferencesSetValue(key, value, applicationID, kCFPreferencesCurrentUser,
                          kCFPreferencesAnyHost);
}

bool CFPreferencesAppSynchronize(const char* applicationID) {
    return CFPreferencesSynchronize(applicationID, kCFPreferencesCurrentUser,
                                    kCFPreferencesAnyHost);
}

// Drops the changes of every file path, so nothing reaches disk until new values are set.
void QorDiscardPendingPreferences() {
    gPending.clear();
}
