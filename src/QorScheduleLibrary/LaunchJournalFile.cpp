#include "LaunchJournal.h"

#include "Accounts.h"
#include "AtomicFile.h"
#include "QorScheduleErr.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::array<const char*, 3> kFolders = {".local", "state", "com.qorvanix.qorsched"};
constexpr const char* kFileName = "launches";
constexpr const char* kTrimName = "launches.new";
// Shorter than any record, so a file below this many bytes per record cannot be full.
constexpr size_t kShortestRecord = 48;

class Fd {
public:
    explicit Fd(int fd = -1) : mFd(fd) {}
    ~Fd() { Reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int Get() const { return mFd; }
    int Release() {
        int fd = mFd;
        mFd = -1;
        return fd;
    }
    void Reset(int fd = -1) {
        if (mFd >= 0)
            (void)close(mFd);
        mFd = fd;
    }

private:
    int mFd;
};

// The journal's folder, each step below the home opened without following links and checked:
// the user's own and writable by nobody else. create makes missing steps, mode 0700.
int OpenFolder(uid_t uid, bool create, Fd* outFolder) {
    QorAccount account;
    if (!QorLookUpAccount(uid, &account) || !account.home)
        return kQorSchedErrNoAccount;
    Fd folder(open(account.home->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0)
        return errno;
    for (const char* name : kFolders) {
        if (create && mkdirat(folder.Get(), name, 0700) != 0 && errno != EEXIST)
            return errno;
        int next = openat(folder.Get(), name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return errno == ELOOP || errno == ENOTDIR ? EPERM : errno;
        folder.Reset(next);
        struct stat info;
        if (fstat(folder.Get(), &info) != 0)
            return errno;
        if (info.st_uid != uid || (info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
            return EPERM;
    }
    outFolder->Reset(folder.Release());
    return 0;
}

// A regular file of uid that nobody else may read or write.
bool IsPrivateFile(const struct stat& info, uid_t uid) {
    return S_ISREG(info.st_mode) && info.st_uid == uid && (info.st_mode & 077) == 0;
}

bool ReadFrom(int fd, off_t offset, size_t size, std::string* out) {
    out->assign(size, '\0');
    size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd, out->data() + done, size - done, offset + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += size_t(n);
    }
    out->resize(done);
    return true;
}

// Replaces the full journal with its newest records; on success outFile is the new file,
// locked. The old file stays whole when anything fails.
int Trim(int folder, const std::string& text, Fd* outFile) {
    // text ends with a line end; walk back over whole lines.
    size_t start = text.size();
    size_t kept = 0;
    while (start > 0 && kept < kQorLaunchJournalKeptRecords) {
        size_t previous = start >= 2 ? text.rfind('\n', start - 2) : std::string::npos;
        start = previous == std::string::npos ? 0 : previous + 1;
        ++kept;
    }
    (void)unlinkat(folder, kTrimName, 0);
    Fd file(openat(folder, kTrimName, O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                   0600));
    if (file.Get() < 0)
        return errno;
    if (flock(file.Get(), LOCK_EX) != 0 ||
        !QorWriteAll(file.Get(), text.data() + start, text.size() - start) ||
        fsync(file.Get()) != 0 || renameat(folder, kTrimName, folder, kFileName) != 0) {
        int error = errno;
        (void)unlinkat(folder, kTrimName, 0);
        return error;
    }
    outFile->Reset(file.Release());
    return 0;
}

} // namespace

std::optional<std::string> QorLaunchJournalPath(uid_t uid) {
    QorAccount account;
    if (!QorLookUpAccount(uid, &account) || !account.home)
        return std::nullopt;
    std::string path = *account.home;
    for (const char* name : kFolders)
        path += std::string("/") + name;
    return path + "/" + kFileName;
}

int32_t QorAppendLaunchRecord(const QorLaunchRecord& record) {
    std::string line = QorFormatLaunchRecord(record);
    if (line.empty())
        return EINVAL;
    uid_t uid = geteuid();
    Fd folder;
    if (int error = OpenFolder(uid, true, &folder))
        return error;

    // A trim by another writer replaces the file while we wait for its lock: try again on the
    // new one. A few rounds are plenty; each replacement needs a full journal.
    for (int round = 0; round < 8; ++round) {
        Fd file(openat(folder.Get(), kFileName,
                       O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600));
        if (file.Get() < 0)
            return errno == ELOOP ? EPERM : errno;
        struct stat info;
        if (fstat(file.Get(), &info) != 0)
            return errno;
        if (!IsPrivateFile(info, uid))
            return EPERM;
        if (flock(file.Get(), LOCK_EX) != 0)
            return errno;
        struct stat current;
        if (fstatat(folder.Get(), kFileName, &current, AT_SYMLINK_NOFOLLOW) != 0 ||
            current.st_ino != info.st_ino || current.st_dev != info.st_dev)
            continue;
        if (fstat(file.Get(), &info) != 0)
            return errno;

        if (size_t(info.st_size) >= kQorLaunchJournalMaxRecords * kShortestRecord) {
            std::string text;
            if (!ReadFrom(file.Get(), 0, size_t(info.st_size), &text))
                return errno;
            size_t lines = 0;
            for (char c : text)
                lines += c == '\n' ? 1 : 0;
            // Only whole lines are kept; a cut last line (a writer that died) goes.
            text.resize(text.rfind('\n') == std::string::npos ? 0 : text.rfind('\n') + 1);
            if (lines >= kQorLaunchJournalMaxRecords) {
                Fd trimmed;
                if (int error = Trim(folder.Get(), text, &trimmed))
                    return error;
                file.Reset(trimmed.Release());
            }
        }
        return QorWriteAll(file.Get(), line.data(), line.size()) ? 0 : errno;
    }
    return EAGAIN;
}

int32_t QorReadLaunchJournal(uid_t uid, std::vector<QorLaunchRecord>* out) {
    if (out == nullptr)
        return kQorSchedErrMissingOutput;
    out->clear();
    Fd folder;
    int error = OpenFolder(uid, false, &folder);
    if (error == ENOENT)
        return 0;
    if (error != 0)
        return error;
    // No lock: a user holding the lock must not stall the root daemon. Appends are single
    // writes and a trim renames a whole new file, so an unlocked read sees whole records and at
    // most one cut last line, which the parser skips.
    Fd file(openat(folder.Get(), kFileName, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0)
        return errno == ENOENT ? 0 : errno == ELOOP ? EPERM : errno;
    struct stat info;
    if (fstat(file.Get(), &info) != 0)
        return errno;
    if (!IsPrivateFile(info, uid))
        return EPERM;

    size_t size = size_t(info.st_size);
    size_t offset = size > kQorLaunchJournalMaxBytes ? size - kQorLaunchJournalMaxBytes : 0;
    std::string text;
    if (!ReadFrom(file.Get(), off_t(offset), size - offset, &text))
        return errno;
    // Read from the middle of a line: start at the next whole one.
    if (offset > 0) {
        size_t end = text.find('\n');
        text.erase(0, end == std::string::npos ? text.size() : end + 1);
    }
    *out = QorParseLaunchJournal(text);
    return 0;
}
