/*
 * Builds the list of application bundles by walking the search folders depth first in sorted name
 * order. Look-ups answer by a single pass over that list, so the earliest bundle found wins every
 * time. Scan clears the list and shares one entry budget across every folder it is given. The Find
 * methods only read the list and return pointers into it, which the next Scan makes invalid.
 */
#include "LaunchServicesRegistry.h"

#include "FileRefsFolders.h"
#include "InstallRoot.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Entries looked at in one scan at most, so that a huge or looping tree cannot stall a look-up.
constexpr size_t kEntryBudget = 100000;

// Case-insensitive, and the name must be longer than the suffix: "Mail.APP" counts, a bare ".app"
// does not.
bool HasAppSuffix(const std::string& name) {
    return name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".app") == 0;
}

// The absolute path with every link resolved, or "" when realpath fails, for instance for a broken
// link.
std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Entry names without "." and "..", sorted by byte value so that every scan visits them in the
// same order; a folder that cannot be opened gives none.
std::vector<std::string> SortedEntries(const std::string& folder) {
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return names;
    while (dirent* entry = readdir(dir)) {
        std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(std::move(name));
    }
    closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::vector<std::string> QorAppRegistry::SearchFolders() {
    std::vector<std::string> folders = {QorPath("/Applications"),
                                        QorPath("/Library/Application Support")};
    std::string home;
    if (QorAccountHome(geteuid(), &home))
        folders.push_back(home + "/Applications");
    return folders;
}

void QorAppRegistry::Scan() {
    Scan(SearchFolders());
}

void QorAppRegistry::Scan(const std::vector<std::string>& folders) {
    mApps.clear();
    // One budget for the whole scan, not one per folder: once 100000 entries are used, the folders
    // later in the list are not looked at.
    size_t budget = kEntryBudget;
    for (const std::string& folder : folders)
        ScanFolder(folder, 0, &budget);
}

void QorAppRegistry::ScanFolder(const std::string& folder, int depth, size_t* budget) {
    for (const std::string& name : SortedEntries(folder)) {
        if (*budget == 0)
            return;
        // Every entry costs one unit, bundle or not. lstat keeps a linked folder from being
        // entered below.
        --*budget;
        std::string path = folder + "/" + name;
        struct stat link;
        if (lstat(path.c_str(), &link) != 0)
            continue;
        if (HasAppSuffix(name)) {
            // A linked bundle counts; a linked folder is not searched (it could loop).
            QorBundleInfo bundle;
            if (QorReadBundle(path, &bundle)) {
                // Stored resolved so that FindByPath can compare it with a resolved argument; a
                // bundle whose path cannot be resolved is dropped. A "*.app" entry that does not
                // read as a bundle falls through and is treated like any other folder.
                bundle.path = Resolved(path);
                if (!bundle.path.empty())
                    mApps.push_back(std::move(bundle));
                continue;
            }
        }
        // The search folder itself is depth 0, so with kMaxDepth 8 subfolders down to depth 7 are
        // read and nothing deeper.
        if (S_ISDIR(link.st_mode) && depth + 1 < kMaxDepth)
            ScanFolder(path, depth + 1, budget);
    }
}

// Creator 0 never matches, not even a bundle whose signature is 0.
const QorBundleInfo* QorAppRegistry::FindByCreator(OSType creator) const {
    for (const QorBundleInfo& app : mApps)
        if (creator != 0 && app.signature == creator)
            return &app;
    return nullptr;
}

// An empty identifier never matches.
const QorBundleInfo* QorAppRegistry::FindByBundleID(const std::string& identifier) const {
    for (const QorBundleInfo& app : mApps)
        if (!identifier.empty() && strcasecmp(app.identifier.c_str(), identifier.c_str()) == 0)
            return &app;
    return nullptr;
}

const QorBundleInfo* QorAppRegistry::FindByName(const std::string& name) const {
    for (const QorBundleInfo& app : mApps) {
        // The last component of the resolved path; the second test drops its last four bytes, so
        // "Mail.app" is found by "Mail" or by "Mail.app".
        std::string folderName = app.path.substr(app.path.rfind('/') + 1);
        if (!name.empty() &&
            (folderName == name || folderName.substr(0, folderName.size() - 4) == name))
            return &app;
    }
    return nullptr;
}

const QorBundleInfo* QorAppRegistry::FindByPath(const std::string& path) const {
    // The argument is resolved the same way, so a link to a bundle finds it; a path that cannot be
    // resolved finds nothing.
    std::string resolved = Resolved(path);
    for (const QorBundleInfo& app : mApps)
        if (!resolved.empty() && app.path == resolved)
            return &app;
    return nullptr;
}
