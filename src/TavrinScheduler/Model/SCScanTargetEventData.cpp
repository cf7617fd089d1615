/*
 * Converts between a scan target's path and the event data that stores it. A path is accepted only
 * when it is non-empty, fits kSCMaxScanPathBytes in UTF-8 and contains none of the refused
 * characters. eventDataFromPathName wraps an accepted path between the two quote constants.
 * pathFromEventData reads the text after the first "path", either as a quoted run or up to the
 * next blank.
 */
#include "SCScanTargetEventData.h"

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

} // namespace

bool SCCanStoreScanPath(const QString& path) {
    // The limit counts UTF-8 bytes, so a non-ASCII character uses two to four of them.
    if (path.isEmpty() || path.toUtf8().size() > kSCMaxScanPathBytes) {
        return false;
    }
    for (QChar c : path) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || u == u'"' || u == u'\'' || u == u'$' || u == u'`' ||
            u == u'\\' || u == u'%') {
            return false;
        }
    }
    return true;
}

QString eventDataFromPathName(const QString& path) {
    if (!SCCanStoreScanPath(path)) {
        return QString();
    }
    return QLatin1String(kCronPathQuote) + path + QLatin1String(kCronQuote);
}

QString pathFromEventData(const QString& eventData) {
    const qsizetype found = eventData.indexOf(QLatin1String("path"));
    if (eventData.isEmpty() || found < 0) {
        return QString();
    }
    // Skips the four letters of "path".
    qsizetype at = found + 4;
    if (at < eventData.size() && eventData[at] == u'"') {
        ++at;
    }
    while (at < eventData.size() && isBlank(eventData[at])) {
        ++at;
    }
    if (at < eventData.size() && eventData[at] == u'"') {
        ++at;
        // With no closing quote, mid(at, -1) returns everything to the end.
        const qsizetype close = eventData.indexOf(u'"', at);
        return eventData.mid(at, close < 0 ? -1 : close - at);
    }
    qsizetype end = at;
    while (end < eventData.size() && !isBlank(eventData[end])) {
        ++end;
    }
    return eventData.mid(at, end - at);
}
