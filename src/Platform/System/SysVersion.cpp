/*
 * Reduces the uname kernel release to major * 100 + minor and picks the event-port name prefix
 * from that number.
 */
#include "SysVersion.h"

#include <cstring>
#include <sys/utsname.h>

namespace {

// Reads a decimal number of at most four digits; more would not be a version.
int Number(const char** p) {
    int value = 0;
    // A fifth digit returns 0, so "12345.1" gives 0. A minor of five digits counts as 0, so
    // "6.12345" gives 600.
    for (int digits = 0; **p >= '0' && **p <= '9'; ++*p, ++digits) {
        if (digits == 4)
            return 0;
        value = value * 10 + (**p - '0');
    }
    return value;
}

} // namespace

int QorSysVersionFromRelease(const char* release) {
    if (!release || !(*release >= '0' && *release <= '9'))
        return 0;
    const char* p = release;
    int major = Number(&p);
    int minor = 0;
    // "6.1.0-13-amd64" gives major 6, then minor 1, stopping at the next '.', for 601. "6" alone
    // gives 600.
    if (*p == '.') {
        ++p;
        minor = Number(&p);
    }
    return major * 100 + minor;
}

int GetSysVersion() {
    utsname names;
    if (uname(&names) != 0)
        return 0;
    return QorSysVersionFromRelease(names.release);
}

void GetMagicName(char* outName) {
    if (!outName)
        return;
    // Release 6.1 gives 601, which is above 599, so the shorter prefix is chosen.
    const char* magic = GetSysVersion() > 599 ? "AE2000-" : "AppleEvents-";
    // The copy is cut to kQorMagicNameSize - 1 bytes and always ends in a NUL.
    strncpy(outName, magic, kQorMagicNameSize - 1);
    outName[kQorMagicNameSize - 1] = '\0';
}
