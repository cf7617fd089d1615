#include "CronCommandText.h"

#include <cstring>

namespace {

// Compared one by one rather than looked up with strchr: every task's launcher path and
// fields are checked on each read and write.
bool IsQuotableByte(unsigned char byte) {
    return byte >= 0x20 && byte != 0x7F && byte != '"' && byte != '$' && byte != '`' &&
           byte != '\\' && byte != '%';
}

// Inside a quoted word of the event data a single quote would end the parameter when the data
// is split again (a pending launch, the missed-task run).
bool IsQuotableDataByte(unsigned char byte) {
    return IsQuotableByte(byte) && byte != '\'';
}

bool IsBareByte(unsigned char byte) {
    return byte > 0x7F || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || strchr("_./:=+,@-", byte) != nullptr;
}

} // namespace

bool QorIsCronQuotableText(const char* text) {
    if (!text)
        return true;
    for (const char* p = text; *p != '\0'; ++p) {
        if (!IsQuotableByte(static_cast<unsigned char>(*p)))
            return false;
    }
    return true;
}

bool QorIsCronQuotableCode(uint32_t code) {
    if (code == 0)
        return true;
    for (int shift = 24; shift >= 0; shift -= 8) {
        if (!IsQuotableByte(static_cast<unsigned char>(code >> shift)))
            return false;
    }
    return true;
}

bool QorIsCronEventData(const char* data) {
    if (!data)
        return true;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    while (*p != '\0') {
        if (*p == ' ' || *p == '\t') {
            ++p;
            continue;
        }
        if (*p == '"') {
            for (++p; *p != '"'; ++p) {
                if (*p == '\0' || !IsQuotableDataByte(*p))
                    return false;
            }
            ++p;
        } else {
            while (*p != '\0' && IsBareByte(*p))
                ++p;
        }
        // A word ends at a blank or the end; anything else would glue two words together.
        if (*p != '\0' && *p != ' ' && *p != '\t')
            return false;
    }
    return true;
}
