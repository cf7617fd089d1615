#pragma once

#include <ctime>

// The local clock (TZ) as the C library's localtime shows it, answered from a per-thread memory
// of the zone's offset changes. Converting a wall-clock minute with mktime costs a look at the
// zone file and a search each time; launch times convert many minutes near each other, so the
// changes are found once per stretch of about seven weeks and kept. The memory is dropped
// whenever TZ changes and at most a second after the zone file may have changed (tzset is
// asked again then), so a long-running program follows a new system zone.

/// Seconds the local clock is ahead of UTC at the moment.
long QorLocalOffset(time_t moment);

/// What the local clock shows at the moment, counted like seconds since 1970 in UTC.
inline time_t QorShownTime(time_t moment) {
    return moment + QorLocalOffset(moment);
}

/// The earliest moment at which the local clock shows the time shown (counted as QorShownTime
/// counts). When the clock never shows it (skipped when the clocks spring forward), the first
/// moment it shows a later time, which is the moment of the jump.
time_t QorMomentShowing(time_t shown);

/// While one lives on the thread, the zone is checked for changes once (when the first is made)
/// instead of on every conversion: one computation of many conversions then sees one zone, and
/// does not read TZ and the clock each time.
class QorLocalZoneHold {
public:
    QorLocalZoneHold();
    ~QorLocalZoneHold();
    QorLocalZoneHold(const QorLocalZoneHold&) = delete;
    QorLocalZoneHold& operator=(const QorLocalZoneHold&) = delete;
};
