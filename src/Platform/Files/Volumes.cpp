/*
 * Builds the volume view from the mount table. QorParseMountInfo turns mountinfo text into
 * QorMount records, and each QorVolumes reads the table once in its constructor and keeps them.
 * Every query first resolves its path with realpath, then matches it against the longest mount
 * point that holds it. IsVolumeRoot also checks that the mount is "/", a block device or inside a
 * media folder, and names it from a label link or its last component. QorVolumeTable keeps one
 * QorVolumes and rebuilds it once it is older than the interval, while QorIsVolumeRoot builds a
 * new one on every call.
 */
#include "Volumes.h"

#include "AtomicFile.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sstream>
#include <sys/stat.h>

namespace {

// The most mountinfo bytes the constructor reads (16 MiB).
constexpr size_t kMaxMountInfoSize = 16u << 20;

// mountinfo writes space, tab, newline and backslash as a backslash and three octal digits.
std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash needs three digits after it, at i+1 to i+3; a first digit of 0 to 3 keeps
        // the value within a byte. Example: "a\040b" gives 0*64+4*8+0 = 32, a space, so "a b". Any
        // other backslash is copied as it is.
        if (text[i] == '\\' && i + 3 < text.size()) {
            const char* digits = text.c_str() + i + 1;
            if (digits[0] >= '0' && digits[0] <= '3' && digits[1] >= '0' && digits[1] <= '7' &&
                digits[2] >= '0' && digits[2] <= '7') {
                out += char((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// udev writes unsafe bytes of a label as "\x" and two hex digits.
std::string UnescapeLabel(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "\x2f" becomes byte 0x2f, and i += 3 with the loop's ++i moves past the "x" and both
        // digits; a backslash without "x" and two hex digits is copied as it is.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' &&
            isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            isxdigit(static_cast<unsigned char>(text[i + 3]))) {
            out += char(strtol(text.substr(i + 2, 2).c_str(), nullptr, 16));
            i += 3;
            continue;
        }
        out += text[i];
    }
    return out;
}

// Empty when realpath fails, for instance on a missing path; callers treat empty as "no mount".
std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// Strictly below folder, on a component boundary: "/media" holds "/media/usb" but neither "/media"
// itself nor "/mediax/usb". Under "/", any absolute path other than "/" counts.
bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder == "/")
        return path.size() > 1 && path[0] == '/';
    return path.size() > folder.size() + 1 && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == '/';
}

bool StatSaysBlockDevice(const std::string& source) {
    struct stat st;
    return stat(source.c_str(), &st) == 0 && S_ISBLK(st.st_mode);
}

} // namespace

std::vector<QorMount> QorParseMountInfo(const std::string& text) {
    std::vector<QorMount> mounts;
    std::istringstream lines(text);
    std::string line;
    // Fields are split on whitespace, which works because mountinfo escapes spaces. The search for
    // "-" starts at index 6, the first optional field. Example: "36 35 98:0 /a /mnt2 rw m:1 - ext3
    // /dev/root rw" gives separator 7, mount point "/mnt2", type "ext3" and source "/dev/root".
    // Lines without "-", without a type and a source after it, or with a mount point that is not
    // absolute are dropped.
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::vector<std::string> parts;
        std::string field;
        while (fields >> field)
            parts.push_back(field);
        // id parent major:minor root mountpoint options [optional...] - type source superoptions
        size_t separator = 6;
        while (separator < parts.size() && parts[separator] != "-")
            ++separator;
        if (parts.size() < 5 || separator + 2 >= parts.size() || parts[4].empty() ||
            parts[4][0] != '/')
            continue;
        mounts.push_back(
            {Unescape(parts[4]), Unescape(parts[separator + 2]), Unescape(parts[separator + 1])});
    }
    return mounts;
}

QorVolumes::QorVolumes(QorVolumeSources sources) : mSources(std::move(sources)) {
    // A failed read leaves mMounts empty, so every later query answers false.
    if (!mSources.isBlockDevice)
        mSources.isBlockDevice = StatSaysBlockDevice;
    std::string text;
    if (QorReadWholeFile(mSources.mountInfo, kMaxMountInfoSize, &text) == 0)
        mMounts = QorParseMountInfo(text);
}

bool QorVolumes::IsLocalSource(const std::string& source) const {
    return source.compare(0, 5, "/dev/") == 0 && mSources.isBlockDevice(source);
}

std::string QorVolumes::LabelOf(const std::string& source) const {
    if (source.compare(0, 5, "/dev/") != 0)
        return "";
    std::string device = Resolved(source);
    // The label is the first entry of labelFolder whose link resolves to the same device as the
    // source. Its name has udev's hex escapes undone. The result is empty when the source is not
    // under /dev/ or does not resolve, or when the folder cannot be opened.
    DIR* labels = device.empty() ? nullptr : opendir(mSources.labelFolder.c_str());
    if (!labels)
        return "";
    std::string label;
    while (dirent* entry = readdir(labels)) {
        std::string name = entry->d_name;
        if (name != "." && name != ".." && Resolved(mSources.labelFolder + "/" + name) == device) {
            label = UnescapeLabel(name);
            break;
        }
    }
    closedir(labels);
    return label;
}

bool QorVolumes::IsInMediaFolder(const std::string& mountPoint) const {
    for (const std::string& folder : mSources.mediaFolders)
        if (IsUnder(mountPoint, folder))
            return true;
    return false;
}

const QorMount* QorVolumes::MountAt(const std::string& resolvedPath) const {
    // The longest mount point that holds the path; of equal ones the last, mounted on top.
    const QorMount* best = nullptr;
    for (const QorMount& mount : mMounts)
        if (mount.mountPoint == resolvedPath || IsUnder(resolvedPath, mount.mountPoint))
            if (!best || mount.mountPoint.size() >= best->mountPoint.size())
                best = &mount;
    return best;
}

// The resolved path must equal a mount point exactly, so "/media/usb/docs" on the mount
// "/media/usb" gives false. The name is the label, else "/" for the root, else the last component:
// "/run/media/u/DISK" gives "DISK".
bool QorVolumes::IsVolumeRoot(const std::string& path, std::string* outName) const {
    std::string resolved = Resolved(path);
    const QorMount* mount = resolved.empty() ? nullptr : MountAt(resolved);
    if (!mount || mount->mountPoint != resolved)
        return false;
    if (resolved != "/" && !IsLocalSource(mount->source) && !IsInMediaFolder(resolved))
        return false;
    if (outName) {
        std::string label = LabelOf(mount->source);
        *outName = !label.empty()    ? label
                   : resolved == "/" ? resolved
                                     : resolved.substr(resolved.rfind('/') + 1);
    }
    return true;
}

bool QorVolumes::IsOnLocalDisk(const std::string& path) const {
    std::string resolved = Resolved(path);
    const QorMount* mount = resolved.empty() ? nullptr : MountAt(resolved);
    // False when the path does not resolve or no mount holds it.
    return mount && IsLocalSource(mount->source);
}

QorVolumeTable::QorVolumeTable(QorVolumeSources sources, std::chrono::milliseconds refreshInterval)
    : mSources(std::move(sources)), mRefreshInterval(refreshInterval) {}

// The first call always reads the table; later calls within the interval reuse it. A rebuild
// through emplace destroys the previous QorVolumes, so a reference returned earlier refers to the
// replaced object afterwards.
const QorVolumes& QorVolumeTable::Current() const {
    const auto now = std::chrono::steady_clock::now();
    if (!mVolumes || now - mReadAt >= mRefreshInterval) {
        mVolumes.emplace(mSources);
        mReadAt = now;
    }
    return *mVolumes;
}

bool QorIsVolumeRoot(const std::string& path, std::string* outName) {
    // Reads the mount table again on every call.
    return QorVolumes().IsVolumeRoot(path, outName);
}
