/*
 * Checks whether a path can be stored as a scan target, wraps it in the quoting that the event
 * data of a scan task uses, and reads it back out of such event data.
 */
#include "QorScanTarget.h"

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

bool QorCanStoreScanPath(std::string_view path) {
    // The limit is 255 - 9 = 246 bytes: the 8-byte opening quote and the 1-byte closing quote fill
    // a 255-byte event data.
    if (path.empty() || path.size() > size_t(kQorMaxScanPathBytes))
        return false;
    // Bytes of multi-byte UTF-8 characters are all 0x80 or above, so a byte test is a
    // character test here.
    for (char c : path) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '"' || c == '\'' || c == '$' || c == '`' ||
            c == '\\' || c == '%')
            return false;
    }
    return true;
}

std::string QorScanEventData(std::string_view path) {
    if (!QorCanStoreScanPath(path))
        return std::string();
    return kQorCronPathQuote + std::string(path) + kQorCronQuote;
}

std::string QorScanPathFromEventData(std::string_view eventData) {
    const size_t found = eventData.find("path");
    if (found == std::string_view::npos)
        return std::string();
    // The 4 skips "path". The quote that closes the keyword and any blanks are skipped next. For
    // "path" "/a b", reading starts at the quote before /a and returns /a b.
    size_t at = found + 4;
    if (at < eventData.size() && eventData[at] == '"')
        ++at;
    while (at < eventData.size() && IsBlank(eventData[at]))
        ++at;
    if (at < eventData.size() && eventData[at] == '"') {
        ++at;
        // With no closing quote, the target runs to the end of the data.
        const size_t close = eventData.find('"', at);
        return std::string(
            eventData.substr(at, close == std::string_view::npos ? close : close - at));
    }
    // An unquoted target stops at the first blank or tab.
    size_t end = at;
    while (end < eventData.size() && !IsBlank(eventData[end]))
        ++end;
    return std::string(eventData.substr(at, end - at));
}
