#include "LaunchTime.h"

#include "Clock.h"
#include "LocalZone.h"

#include <chrono>
#include <functional>

namespace {

using std::chrono::days;
using std::chrono::sys_days;

constexpr time_t kDay = 86400;

time_t FloorDiv(time_t value, time_t by) {
    time_t quotient = value / by;
    return quotient - (value % by != 0 && (value < 0) != (by < 0));
}

// The calendar day the local clock shows at the moment.
sys_days LocalDay(time_t moment) {
    return sys_days(days(FloorDiv(QorShownTime(moment), kDay)));
}

// The first day of the month, months counted from January of the year 0 (so that a month out
// of range carries into the years around as mktime carries it).
sys_days FirstOfMonth(int64_t monthIndex) {
    using namespace std::chrono;
    return sys_days(year(int(FloorDiv(monthIndex, 12))) /
                    month(unsigned(monthIndex % 12 + 12) % 12 + 1) / 1);
}

// The date of day `day` in the month, or nullopt when the month does not have it. A day
// outside 1-31 (only -1 gets here) carries into the months around.
std::optional<sys_days> DayInMonth(int64_t monthIndex, int day) {
    sys_days first = FirstOfMonth(monthIndex);
    if (day >= 1 && day <= 31) {
        std::chrono::year_month_day date(first);
        if (!(date.year() / date.month() / std::chrono::day(unsigned(day))).ok())
            return std::nullopt;
    }
    return first + days(day - 1);
}

time_t LocalMinute(sys_days date, int hour, int minute) {
    time_t shown = time_t(date.time_since_epoch().count()) * kDay + hour * 3600 + minute * 60;
    return QorMomentShowing(shown);
}

bool InRange(int value, int low, int high) {
    return value == -1 || (value >= low && value <= high);
}

// Whether cron accepts the fields the schedule type uses.
bool FieldsAccepted(int16_t schedType, const ZQorScheduledTask::TaskTime& time) {
    if (!InRange(time.minute, 0, 59) || !InRange(time.hour, 0, 23))
        return false;
    switch (schedType) {
    case ZQorScheduledTask::kMonthly:
        return InRange(time.day, 1, 31);
    case ZQorScheduledTask::kWeekly:
        return InRange(time.day, 0, 7);
    case ZQorScheduledTask::kDaily:
        return true;
    default:
        if (!InRange(time.month, 1, 12) || !InRange(time.day, 1, 31))
            return false;
        // A date no year has: 30 February, 31 April, ... (29 February is there in leap years).
        return time.month == -1 || time.day == -1 ||
               std::chrono::month_day(std::chrono::month(unsigned(time.month)),
                                      std::chrono::day(unsigned(time.day)))
                   .ok();
    }
}

// Safety bound only: a schedule cron fires is found within a few steps.
constexpr int kMaxSteps = 200000;

} // namespace

void ZQorDateToSeconds(struct tm* date, time_t* seconds) {
    *seconds = mktime(date);
}

void ZQorSecondsToDate(time_t seconds, struct tm* date) {
    localtime_r(&seconds, date);
}

void ZQorGetTime(struct tm* date) {
    time_t now = time_t(QorNow());
    localtime_r(&now, date);
}

time_t QorLocalMinuteToSeconds(int year, int month0, int day, int hour, int minute) {
    sys_days date = FirstOfMonth(int64_t(year) * 12 + month0) + days(day - 1);
    return LocalMinute(date, hour, minute);
}

std::optional<time_t> QorLaunchTime(int16_t schedType, const ZQorScheduledTask::TaskTime& time,
                                    bool previous, time_t fromSeconds) {
    if (!FieldsAccepted(schedType, time))
        return std::nullopt;
    const QorLocalZoneHold oneZone; // every candidate is converted in the same zone
    const sys_days fromDay = LocalDay(fromSeconds);
    const std::chrono::year_month_day fromDate(fromDay);
    const int64_t fromMonth =
        int64_t(int(fromDate.year())) * 12 + int64_t(unsigned(fromDate.month())) - 1;

    // The candidate of step k: a date near the reference plus k days, weeks, months or years;
    // nullopt for a month or year without the day.
    std::function<std::optional<sys_days>(int64_t)> dateOf;
    switch (schedType) {
    case ZQorScheduledTask::kDaily:
        dateOf = [&](int64_t k) { return std::optional(fromDay + days(k)); };
        break;
    case ZQorScheduledTask::kWeekly: {
        int weekday = time.day == 7 ? 0 : time.day; // cron's other name for Sunday
        sys_days sameWeek =
            fromDay + days(weekday - int(std::chrono::weekday(fromDay).c_encoding()));
        dateOf = [=](int64_t k) { return std::optional(sameWeek + days(7 * k)); };
        break;
    }
    case ZQorScheduledTask::kMonthly:
        dateOf = [&](int64_t k) { return DayInMonth(fromMonth + k, time.day); };
        break;
    default: {
        int64_t sameYear = fromMonth - int64_t(unsigned(fromDate.month())) + time.month;
        dateOf = [&, sameYear](int64_t k) { return DayInMonth(sameYear + 12 * k, time.day); };
        break;
    }
    }

    // Start two steps on the far side of the reference, which every schedule's candidate of
    // step 0 lies within, and walk towards it: the first candidate past the reference is the
    // nearest one.
    const int direction = previous ? -1 : 1;
    for (int64_t k = -2 * direction, steps = 0; steps < kMaxSteps; k += direction, ++steps) {
        std::optional<sys_days> date = dateOf(k);
        if (!date)
            continue;
        time_t launch = LocalMinute(*date, time.hour, time.minute);
        if (previous ? launch < fromSeconds : launch > fromSeconds)
            return launch;
    }
    return std::nullopt;
}
