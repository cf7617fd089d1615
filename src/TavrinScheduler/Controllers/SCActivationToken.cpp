/*
 * Checks, adds and reads back the activation token carried in the bring-forward event. The same
 * usability test guards both writing and reading, so only 1 to 255 printable non-blank ASCII bytes
 * are passed on.
 */
#include "SCActivationToken.h"

namespace {

constexpr long kMaxTokenBytes = 255;

} // namespace

bool SCIsUsableActivationToken(const QByteArray& token) {
    if (token.isEmpty() || token.size() > kMaxTokenBytes) {
        return false;
    }
    for (char c : token) {
        // Whether char is signed or not, every byte of 0x80 and above fails one of the two tests.
        if (c <= 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

OSErr SCPutActivationToken(AppleEvent* event, const QByteArray& token) {
    if (!SCIsUsableActivationToken(token)) {
        // An empty or unusable token is left out with noErr, so the caller still sends the event
        // without it.
        return noErr;
    }
    return AEPutParamPtr(event, kSCActivationTokenKeyword, typeChar, token.constData(),
                         long(token.size()));
}

QByteArray SCActivationTokenOf(const AppleEvent& event) {
    // Another program wrote it: it is taken only whole and only when it can be a token.
    char buffer[kMaxTokenBytes + 1];
    DescType type = 0;
    long size = 0;
    if (AEGetParamPtr(&event, kSCActivationTokenKeyword, typeChar, &type, buffer,
                      long(sizeof buffer), &size) != noErr ||
        type != typeChar || size < 0 || size > kMaxTokenBytes) {
        return QByteArray();
    }
    QByteArray token(buffer, qsizetype(size));
    return SCIsUsableActivationToken(token) ? token : QByteArray();
}
