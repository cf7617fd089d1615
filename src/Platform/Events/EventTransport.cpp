/*
 * Carries an event from AESendMessage to its receiver. AESendMessage checks the arguments and
 * hands the event to the installed transport. By default that is a socket transport: it encodes
 * the event, resolves the address attribute to a user and a port name, finds that port's socket
 * and writes the message over a new connection that carries only that one message.
 * QorInstallEventTransport swaps in a test's QorFakeEventTransport, which keeps copies of the
 * events and replays the results it was given.
 */
#include "EventTransport.h"
#include "EventWire.h"
#include "MachPortFolder.h"
#include "MachPorts.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// The socket of the event's target: a port name found by bootstrap_look_up, or an application
// signature in the sender's own folder.
OSStatus TargetOf(const AppleEvent& event, uid_t* uid, std::string* name) {
    AEDesc address;
    if (AEGetAttributeDesc(&event, keyAddressAttr, typeWildCard, &address) != noErr)
        return errAEUnknownAddressType;
    uint8_t code[4] = {};
    // An address whose data is not exactly four bytes, or cannot be read, gives
    // errAEUnknownAddressType, so the memcpy below always has four bytes to copy.
    bool fourBytes = AEGetDescDataSize(&address) == 4 && AEGetDescData(&address, code, 4) == 0;
    DescType type = address.descriptorType;
    (void)AEDisposeDesc(&address);
    if (!fourBytes)
        return errAEUnknownAddressType;
    // Both are 32-bit numbers in the machine's own byte order, as the sender stored them.
    uint32_t number;
    memcpy(&number, code, 4);
    // A Mach port address must be a port handle from bootstrap_look_up; any other number,
    // including a task or bootstrap handle, gives procNotFound.
    if (type == typeMachPort)
        return QorPortTarget(number, uid, name) ? OSStatus(noErr) : OSStatus(procNotFound);
    if (type == typeApplSignature) {
        *uid = geteuid();
        *name = QorSignaturePortName(number);
        return noErr;
    }
    return errAEUnknownAddressType;
}

bool WriteAll(int fd, const std::vector<uint8_t>& bytes, OSStatus* status) {
    size_t done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL makes a receiver that closed early show up as an EPIPE error, reported as
        // procNotFound, instead of a SIGPIPE that would end the sender.
        ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *status = errno == EAGAIN || errno == EWOULDBLOCK ? errAETimeout : procNotFound;
            return false;
        }
        done += size_t(n);
    }
    return true;
}

class SocketTransport : public QorEventTransport {
public:
    OSStatus Deliver(const AppleEvent& event) override {
        std::vector<uint8_t> message;
        OSErr encoded = QorEncodeEvent(&event, &message);
        if (encoded)
            return encoded;
        uid_t uid = 0;
        std::string name;
        OSStatus status = TargetOf(event, &uid, &name);
        if (status)
            return status;
        std::string path = QorFindPort(uid, name);
        sockaddr_un address;
        int folderFd = -1;
        if (path.empty() || !QorSocketAddress(path, &address, &folderFd))
            return procNotFound;

        // Non-blocking connect: a receiver whose backlog is full refuses at once (and the
        // sender tries again later) instead of holding the sender.
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        bool connected =
            fd >= 0 && connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        // The folder descriptor only has to keep the /proc form of a long socket path valid while
        // connect resolves it, so it is closed as soon as connect returns.
        if (folderFd >= 0)
            close(folderFd);
        if (fd < 0)
            return ioErr;
        if (!connected) {
            close(fd);
            return procNotFound;
        }
        // Only the folder's owner (or root) can have bound there; make sure of it anyway.
        ucred peer{};
        socklen_t peerSize = sizeof peer;
        if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 ||
            (peer.uid != uid && peer.uid != 0)) {
            close(fd);
            return procNotFound;
        }
        timeval limit{kQorEventSendSeconds, 0};
        int flags = fcntl(fd, F_GETFL);
        // Once connected, the socket goes back to blocking mode, so the write waits for a slow
        // receiver, but for no longer than kQorEventSendSeconds.
        if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ||
            setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit) != 0) {
            close(fd);
            return ioErr;
        }
        status = noErr;
        (void)WriteAll(fd, message, &status);
        close(fd);
        return status;
    }
};

SocketTransport gSocketTransport;
QorEventTransport* gTransport = &gSocketTransport;

} // namespace

QorEventTransport& QorCurrentEventTransport() {
    return *gTransport;
}

void QorInstallEventTransport(QorEventTransport* transport) {
    gTransport = transport ? transport : &gSocketTransport;
}

OSStatus AESendMessage(const AppleEvent* event, AppleEvent* reply, AESendMode sendMode, long) {
    if (reply)
        AEInitializeDesc(reply);
    // Only sends that expect no reply are carried: the low two bits of the send mode must equal
    // kAENoReply, otherwise the result is paramErr.
    if (!event || (sendMode & 3) != kAENoReply)
        return paramErr;
    if (event->descriptorType != typeAppleEvent || !event->dataHandle)
        return errAENotAEDesc;
    return gTransport->Deliver(*event);
}

QorFakeEventTransport::~QorFakeEventTransport() {
    for (AppleEvent& event : mEvents)
        (void)AEDisposeDesc(&event);
}

OSStatus QorFakeEventTransport::Deliver(const AppleEvent& event) {
    AppleEvent copy;
    if (AEDuplicateDesc(&event, &copy) == noErr)
        mEvents.push_back(copy);
    // Example: after SetResults({procNotFound}), the first delivery returns procNotFound and every
    // later one returns noErr; the copy is kept whatever result is returned.
    return mNextResult < mResults.size() ? mResults[mNextResult++] : OSStatus(noErr);
}
