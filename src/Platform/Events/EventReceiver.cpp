/*
 * Receives events from other local processes over Unix stream sockets in the port folder. Register
 * binds a listening socket under the process-ID name and, for a nonzero creator, under the
 * signature name, and watches both with one epoll instance. Dispatch never blocks and must be
 * called repeatedly after that. Each call accepts connections from the same effective user or root
 * and gathers each connection's header and body across calls. Once a whole message is in, it
 * closes that connection, decodes the message and runs the handler installed for its class and ID.
 * Problems go to the problem handler or syslog, and Dispatch returns the last one.
 */
#include "EventReceiver.h"
#include "EventWire.h"
#include "MachPortFolder.h"
#include "SystemLog.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

namespace {

// Monotonic milliseconds keep sender deadlines unaffected by changes to the wall clock; 5 s and
// 250,000,000 ns give 5250.
long long NowMs() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000;
}

// The socket address for path, with the folder descriptor a long path needs for as long as the
// address is used.
class Address {
public:
    explicit Address(const std::string& path) { mValid = QorSocketAddress(path, &mAddress, &mFd); }
    ~Address() {
        if (mFd >= 0)
            close(mFd);
    }
    Address(const Address&) = delete;
    Address& operator=(const Address&) = delete;
    bool Valid() const { return mValid; }
    const sockaddr* Get() const { return reinterpret_cast<const sockaddr*>(&mAddress); }

private:
    sockaddr_un mAddress;
    int mFd = -1;
    bool mValid = false;
};

// A socket left at path by a process that is gone refuses connections.
bool IsStaleSocket(const std::string& path) {
    Address address(path);
    if (!address.Valid())
        return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // The probe connects without blocking and counts only ECONNREFUSED as stale. A live listener
    // with a full backlog (EAGAIN) is therefore never replaced.
    bool stale = connect(fd, address.Get(), sizeof(sockaddr_un)) != 0 && errno == ECONNREFUSED;
    close(fd);
    return stale;
}

} // namespace

// mOwner records the creating process, so the destructor in a forked copy leaves the sockets
// alone. If epoll_create1 fails, mPollFd stays negative and Register and Dispatch return ioErr.
QorEventReceiver::QorEventReceiver() : mOwner(getpid()) {
    mPollFd = epoll_create1(EPOLL_CLOEXEC);
}

QorEventReceiver::~QorEventReceiver() {
    for (auto& [fd, sender] : mSenders)
        close(fd);
    for (const Listener& listener : mListeners) {
        close(listener.fd);
        // Remove only our own socket: a forked child does not own it, and a successor may
        // have replaced it already.
        struct stat st;
        if (getpid() == mOwner && lstat(listener.path.c_str(), &st) == 0 &&
            st.st_dev == listener.device && st.st_ino == listener.inode)
            unlink(listener.path.c_str());
    }
    if (mPollFd >= 0)
        close(mPollFd);
}

// The process-ID name is bound first, and its failure skips the signature name; a zero creator
// binds only the process-ID name.
OSErr QorEventReceiver::Register(OSType creator) {
    if (mPollFd < 0)
        return ioErr;
    OSErr status = QorPreparePortFolder();
    if (status)
        return status;
    status = Bind(QorProcessPortName(getpid()));
    if (status == noErr && creator != 0)
        status = Bind(QorSignaturePortName(creator));
    return status;
}

OSErr QorEventReceiver::Bind(const std::string& name) {
    std::string path = QorPortPath(geteuid(), name);
    // Binding a path that is already bound succeeds without opening a second socket.
    for (const Listener& listener : mListeners)
        if (listener.path == path)
            return noErr;
    // The socket listens under a hidden name first and is then linked in under its own, so a
    // sender that sees the name (a look-up, or a wait for the name to appear) can connect.
    std::string hidden = QorPortPath(geteuid(), "." + name + "." + std::to_string(getpid()));
    // The hidden name includes the process ID, so two processes binding the same name at the same
    // time never collide on it.
    Address address(hidden);
    if (!address.Valid())
        return ioErr;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return ioErr;
    (void)unlink(hidden.c_str()); // left by an earlier process with this ID
    struct stat st;
    // st comes from the hidden name, whose inode the visible link shares. It is stored with the
    // listener for the destructor's ownership check.
    if (::bind(fd, address.Get(), sizeof(sockaddr_un)) != 0 || listen(fd, 16) != 0 ||
        lstat(hidden.c_str(), &st) != 0) {
        close(fd);
        (void)unlink(hidden.c_str());
        return ioErr;
    }
    // link fails with EEXIST rather than replacing an existing name, so two receivers cannot both
    // take one name without noticing.
    int linked = link(hidden.c_str(), path.c_str());
    if (linked != 0 && errno == EEXIST) {
        // Our own folder: whatever is there is ours to replace unless a live process listens.
        struct stat old;
        bool replaceable =
            lstat(path.c_str(), &old) == 0 && (!S_ISSOCK(old.st_mode) || IsStaleSocket(path));
        if (replaceable) {
            (void)unlink(path.c_str());
            linked = link(hidden.c_str(), path.c_str());
        }
    }
    // If the error is still EEXIST, a live process listens there, which is reported as dupFNErr.
    // The hidden name is removed either way, because the socket stays reachable through the
    // visible link.
    OSErr status = linked == 0 ? noErr : errno == EEXIST ? dupFNErr : ioErr;
    (void)unlink(hidden.c_str());
    epoll_event watch{};
    watch.events = EPOLLIN;
    watch.data.fd = fd;
    // If the socket cannot be watched, the visible name is withdrawn so that senders do not
    // connect to a socket nobody reads.
    if (status == noErr && epoll_ctl(mPollFd, EPOLL_CTL_ADD, fd, &watch) != 0) {
        (void)unlink(path.c_str());
        status = ioErr;
    }
    if (status != noErr) {
        close(fd);
        return status;
    }
    mListeners.push_back({fd, path, st.st_dev, st.st_ino});
    return noErr;
}

// This replaces any earlier handler for the same pair. typeWildCard in either position makes a
// catch-all, which Handle tries after more specific matches.
void QorEventReceiver::InstallHandler(AEEventClass eventClass, AEEventID eventID, Handler handler) {
    mHandlers[{eventClass, eventID}] = std::move(handler);
}

void QorEventReceiver::RemoveHandler(AEEventClass eventClass, AEEventID eventID) {
    mHandlers.erase({eventClass, eventID});
}

// Paths come in binding order, with the process-ID name first when Register bound both.
std::vector<std::string> QorEventReceiver::PortPaths() const {
    std::vector<std::string> paths;
    for (const Listener& listener : mListeners)
        paths.push_back(listener.path);
    return paths;
}

// mLastDrop keeps only the latest status, which Dispatch returns for this call.
void QorEventReceiver::Report(OSErr status, const std::string& what) {
    mLastDrop = status;
    if (mProblemHandler)
        mProblemHandler(status, what);
    else
        QorSyslog(LOG_WARNING, "%s", what.c_str());
}

// Drop erases the Sender, so a caller holding a reference to it must not use that reference
// afterward.
void QorEventReceiver::Drop(int fd) {
    (void)epoll_ctl(mPollFd, EPOLL_CTL_DEL, fd, nullptr);
    close(fd);
    mSenders.erase(fd);
}

OSErr QorEventReceiver::Dispatch() {
    mLastDrop = noErr;
    if (mPollFd < 0)
        return ioErr;
    // Each round takes up to 16 ready descriptors, so one call handles at most 64 × 16 = 1024
    // readiness events; a timeout of 0 makes each wait return at once.
    epoll_event ready[16];
    // A bounded number of rounds: a flood of senders cannot keep the caller here; what is
    // left keeps the descriptor readable and is handled at the next call.
    for (int round = 0; round < 64; ++round) {
        int n = epoll_wait(mPollFd, ready, 16, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        for (int i = 0; i < n; ++i) {
            // A descriptor dropped earlier in this batch, such as a sender evicted by AcceptAll,
            // is no longer in mSenders and is skipped.
            int fd = ready[i].data.fd;
            bool listening = false;
            for (const Listener& listener : mListeners)
                listening = listening || listener.fd == fd;
            if (listening) {
                AcceptAll(fd);
            } else if (auto found = mSenders.find(fd); found != mSenders.end()) {
                ReadFrom(found->second);
            }
        }
    }
    long long now = NowMs();
    // Late descriptors are collected first because Drop erases from mSenders, which would break
    // the loop over it.
    std::vector<int> late;
    for (const auto& [fd, sender] : mSenders)
        if (sender.deadline <= now)
            late.push_back(fd);
    for (int fd : late) {
        Drop(fd);
        Report(errAETimeout, "event dropped: the sender did not finish in time");
    }
    return mLastDrop;
}

void QorEventReceiver::AcceptAll(int listenFd) {
    for (;;) {
        int fd = accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            return; // EAGAIN: nothing more waiting; anything else: try at the next readiness
        }
        ucred peer{};
        socklen_t size = sizeof peer;
        // Only the receiver's own effective user and root may send, and the connection is closed
        // before anything is read from it.
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
            (peer.uid != geteuid() && peer.uid != 0)) {
            close(fd);
            Report(permErr, "event dropped: the sender runs as another user");
            continue;
        }
        // At the limit, the sender with the smallest serial, the one accepted earliest, is dropped
        // to make room.
        if (mSenders.size() >= kQorEventMaxPendingSenders) {
            int oldest = mSenders.begin()->first;
            for (const auto& [other, sender] : mSenders)
                if (sender.serial < mSenders[oldest].serial)
                    oldest = other;
            Drop(oldest);
            Report(errAETimeout, "event dropped: too many senders at once");
        }
        epoll_event watch{};
        watch.events = EPOLLIN;
        watch.data.fd = fd;
        if (epoll_ctl(mPollFd, EPOLL_CTL_ADD, fd, &watch) != 0) {
            close(fd);
            continue;
        }
        // The deadline counts from acceptance, and the serial from mNextSerial orders senders for
        // eviction. The sender starts with an empty buffer and no header read.
        mSenders[fd] = {fd,   NowMs() + kQorEventReceiveSeconds * 1000LL, mNextSerial++, {}, 0,
                        false};
    }
}

void QorEventReceiver::ReadFrom(Sender& sender) {
    int fd = sender.fd;
    for (;;) {
        // Until the header is checked, only the fixed header size is wanted; after that, the
        // header plus bodyLength. With bodyLength 100, reading goes on until the buffer holds the
        // header size plus 100 bytes.
        size_t want = sender.haveHeader ? kQorEventWireHeaderSize + sender.bodyLength
                                        : kQorEventWireHeaderSize;
        size_t have = sender.bytes.size();
        if (have < want) {
            // The buffer grows to the target before the read and shrinks back to what arrived, so
            // bytes.size() always counts the bytes received.
            sender.bytes.resize(want);
            ssize_t n = read(fd, sender.bytes.data() + have, want - have);
            sender.bytes.resize(have + size_t(n > 0 ? n : 0));
            if (n < 0 && errno == EINTR)
                continue;
            // No more data is there for now; the partial message waits for the next readiness or
            // for its deadline.
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return;
            if (n <= 0) {
                // A connection closed before its first byte is a mere probe, not a problem.
                bool empty = sender.bytes.empty();
                Drop(fd);
                if (!empty)
                    Report(errAECorruptData, "event dropped: truncated message");
                return;
            }
            continue;
        }
        if (!sender.haveHeader) {
            // QorCheckEventHeader supplies bodyLength, or the reason the header is rejected.
            std::string why;
            if (QorCheckEventHeader(sender.bytes.data(), sender.bytes.size(), &sender.bodyLength,
                                    &why) != noErr) {
                Drop(fd);
                Report(errAECorruptData, "event dropped: " + why);
                return;
            }
            sender.haveHeader = true;
            continue;
        }
        // The message is moved out before Drop, which erases the Sender that sender refers to.
        // Each connection carries exactly one message.
        std::vector<uint8_t> message = std::move(sender.bytes);
        Drop(fd);
        Handle(message);
        return;
    }
}

void QorEventReceiver::Handle(const std::vector<uint8_t>& message) {
    AppleEvent event;
    std::string why;
    if (QorDecodeEvent(message.data(), message.size(), &event, &why) != noErr) {
        Report(errAECorruptData, "event dropped: " + why);
        return;
    }
    AEEventClass eventClass = 0;
    // The statuses are ignored, so a class or ID that cannot be read stays 0.
    AEEventID eventID = 0;
    (void)AEGetAttributePtr(&event, keyEventClassAttr, typeType, nullptr, &eventClass, 4, nullptr);
    (void)AEGetAttributePtr(&event, keyEventIDAttr, typeType, nullptr, &eventID, 4, nullptr);
    // Keys run from most to least specific: the exact pair, the class with any ID, any class with
    // the ID, then the catch-all.
    const std::pair<AEEventClass, AEEventID> keys[] = {{eventClass, eventID},
                                                       {eventClass, typeWildCard},
                                                       {typeWildCard, eventID},
                                                       {typeWildCard, typeWildCard}};
    Handler handler;
    for (const auto& key : keys) {
        if (auto found = mHandlers.find(key); found != mHandlers.end()) {
            handler = found->second; // a copy: the handler may change the table
            break;
        }
    }
    // The event is disposed right after this, whether or not a handler ran, so a handler must copy
    // anything it keeps.
    if (handler)
        handler(event);
    else
        Report(errAEEventNotHandled, "event dropped: no handler for it");
    (void)AEDisposeDesc(&event);
}
