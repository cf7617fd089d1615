#pragma once

#include "QorScanTarget.h"

#include <QString>

// The scan-target event data rules of QorScanTarget.h for the application's strings.

inline constexpr const char* kCronPathQuote = kQorCronPathQuote;
inline constexpr const char* kCronQuote = kQorCronQuote;
constexpr int kSCMaxScanPathBytes = kQorMaxScanPathBytes;

/// Whether path can be stored as a scan target (QorCanStoreScanPath).
bool SCCanStoreScanPath(const QString& path);

/// The event data that names path as the scan target. A path that cannot be stored
/// (SCCanStoreScanPath) gives the empty text; the scan editor refuses such a target first.
QString eventDataFromPathName(const QString& path);

/// The scan target named by a task's event data (QorScanPathFromEventData).
QString pathFromEventData(const QString& eventData);
