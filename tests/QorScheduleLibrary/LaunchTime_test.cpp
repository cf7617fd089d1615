#include "Clock.h"
#include "LaunchTime.h"
#include "LocalZone.h"
#include "QorScheduleErr.h"
#include "ScheduleTestSupport.h"
#include "ZQorScheduledTask.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TimeRec = ZQorScheduledTask::GenericTimeRec;

struct Minute {
    int year, month, day, hour, minute;
    bool operator==(const Minute&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Minute& m) {
    char text[40];
    snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", m.year, m.month, m.day, m.hour,
             m.minute);
    return out << text;
}

Minute FromRec(const TimeRec& rec) {
    return {rec.year, rec.month, rec.day, rec.hour, rec.minute};
}

TimeRec ToRec(const Minute& m) {
    return TimeRec{int16_t(m.year), int16_t(m.month),  int16_t(m.day),
                   int16_t(m.hour), int16_t(m.minute), 0};
}

time_t Utc(int year, int month, int day, int hour, int minute) {
    struct tm t = {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

struct LaunchCase {
    const char* label;
    const char* zone;
    int16_t schedType;
    ZQorScheduledTask::TaskTime time;
    Minute from;
    Minute previous;
    Minute next;
};

class LaunchTimes : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchTimes, PreviousAndNextAroundTheReference) {
    const LaunchCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    ZQorScheduledTask task;
    task.mSchedType = c.schedType;
    task.mTime = c.time;
    TimeRec from = ToRec(c.from);
    TimeRec out = {};
    ASSERT_EQ(task.GetPrevLaunchTime(&from, &out), 0);
    EXPECT_EQ(FromRec(out), c.previous) << "previous";
    ASSERT_EQ(task.GetNextLaunchTime(&from, &out), 0);
    EXPECT_EQ(FromRec(out), c.next) << "next";
}

constexpr int16_t kMonthly = ZQorScheduledTask::kMonthly;
constexpr int16_t kWeekly = ZQorScheduledTask::kWeekly;
constexpr int16_t kDaily = ZQorScheduledTask::kDaily;
constexpr int16_t kOneTime = ZQorScheduledTask::kOneTime;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Schedules, LaunchTimes,
    testing::Values(
        // label, zone, type, {month, day, hour, minute}, reference, previous, next
        // The reference minute itself is neither previous nor next.
        LaunchCase{"DailyAskedAtItsMinute", "UTC", kDaily, {-1, -1, 10, 0},
                   {2024, 5, 15, 10, 0}, {2024, 5, 14, 10, 0}, {2024, 5, 16, 10, 0}},
        LaunchCase{"DailyAskedJustAfter", "UTC", kDaily, {-1, -1, 10, 0},
                   {2024, 5, 15, 10, 1}, {2024, 5, 15, 10, 0}, {2024, 5, 16, 10, 0}},
        LaunchCase{"WeeklySundayAskedWednesday", "UTC", kWeekly, {-1, 0, 9, 0},
                   {2024, 5, 15, 12, 0}, {2024, 5, 12, 9, 0}, {2024, 5, 19, 9, 0}},
        LaunchCase{"WeeklyLaterThisWeek", "UTC", kWeekly, {-1, 5, 9, 0},
                   {2024, 5, 15, 12, 0}, {2024, 5, 10, 9, 0}, {2024, 5, 17, 9, 0}},
        // A day the month does not have is passed over, as cron passes it over.
        LaunchCase{"MonthlyOnThe31stInApril", "UTC", kMonthly, {-1, 31, 12, 0},
                   {2024, 4, 10, 8, 0}, {2024, 3, 31, 12, 0}, {2024, 5, 31, 12, 0}},
        LaunchCase{"MonthlyAcrossNewYear", "UTC", kMonthly, {-1, 5, 6, 30},
                   {2024, 12, 20, 0, 0}, {2024, 12, 5, 6, 30}, {2025, 1, 5, 6, 30}},
        LaunchCase{"OnceAYearBeforeItsDay", "UTC", kOneTime, {12, 24, 18, 0},
                   {2024, 3, 1, 0, 0}, {2023, 12, 24, 18, 0}, {2024, 12, 24, 18, 0}},
        LaunchCase{"OnceAYearAfterItsDay", "UTC", kOneTime, {12, 24, 18, 0},
                   {2024, 12, 25, 0, 0}, {2024, 12, 24, 18, 0}, {2025, 12, 24, 18, 0}},
        LaunchCase{"UnknownTypeCountsAsYearly", "UTC", 9, {6, 1, 8, 0},
                   {2024, 3, 1, 0, 0}, {2023, 6, 1, 8, 0}, {2024, 6, 1, 8, 0}},
        // Leap years.
        LaunchCase{"Feb29InALeapYear", "UTC", kOneTime, {2, 29, 12, 0},
                   {2024, 1, 10, 0, 0}, {2020, 2, 29, 12, 0}, {2024, 2, 29, 12, 0}},
        LaunchCase{"Feb29InACommonYear", "UTC", kOneTime, {2, 29, 12, 0},
                   {2023, 1, 10, 0, 0}, {2020, 2, 29, 12, 0}, {2024, 2, 29, 12, 0}},
        LaunchCase{"Feb29OverACenturyWithoutLeapDay", "UTC", kOneTime, {2, 29, 12, 0},
                   {2100, 6, 1, 0, 0}, {2096, 2, 29, 12, 0}, {2104, 2, 29, 12, 0}},
        LaunchCase{"WeekdaySevenIsSunday", "UTC", kWeekly, {-1, 7, 9, 0},
                   {2024, 5, 15, 12, 0}, {2024, 5, 12, 9, 0}, {2024, 5, 19, 9, 0}},
        LaunchCase{"WeekdaySevenLaterToday", "UTC", kWeekly, {-1, 7, 9, 0},
                   {2024, 5, 12, 8, 0}, {2024, 5, 5, 9, 0}, {2024, 5, 12, 9, 0}},
        LaunchCase{"MonthlyOn29thInLeapFebruary", "UTC", kMonthly, {-1, 29, 12, 0},
                   {2024, 2, 10, 0, 0}, {2024, 1, 29, 12, 0}, {2024, 2, 29, 12, 0}},
        LaunchCase{"DailyOverLeapDay", "UTC", kDaily, {-1, -1, 23, 30},
                   {2024, 2, 28, 23, 45}, {2024, 2, 28, 23, 30}, {2024, 2, 29, 23, 30}},
        // Daylight saving: every launch stays on its wall-clock minute.
        LaunchCase{"BerlinDailyOverSpringForward", "Europe/Berlin", kDaily, {-1, -1, 10, 0},
                   {2024, 3, 31, 9, 0}, {2024, 3, 30, 10, 0}, {2024, 3, 31, 10, 0}},
        LaunchCase{"BerlinDailyAfterSpringForward", "Europe/Berlin", kDaily, {-1, -1, 10, 0},
                   {2024, 4, 1, 9, 0}, {2024, 3, 31, 10, 0}, {2024, 4, 1, 10, 0}},
        LaunchCase{"BerlinWeeklyOverSpringForward", "Europe/Berlin", kWeekly, {-1, 0, 10, 0},
                   {2024, 3, 25, 12, 0}, {2024, 3, 24, 10, 0}, {2024, 3, 31, 10, 0}},
        LaunchCase{"BerlinWeeklyOverFallBack", "Europe/Berlin", kWeekly, {-1, 1, 10, 0},
                   {2024, 10, 25, 12, 0}, {2024, 10, 21, 10, 0}, {2024, 10, 28, 10, 0}},
        LaunchCase{"BerlinMonthlyIntoSummerTime", "Europe/Berlin", kMonthly, {-1, 15, 12, 0},
                   {2024, 3, 20, 0, 0}, {2024, 3, 15, 12, 0}, {2024, 4, 15, 12, 0}},
        LaunchCase{"BerlinYearlyInSummerAskedInWinter", "Europe/Berlin", kOneTime, {7, 1, 12, 0},
                   {2024, 1, 10, 0, 0}, {2023, 7, 1, 12, 0}, {2024, 7, 1, 12, 0}},
        LaunchCase{"NewYorkDailyOverFallBack", "America/New_York", kDaily, {-1, -1, 9, 0},
                   {2024, 11, 3, 8, 0}, {2024, 11, 2, 9, 0}, {2024, 11, 3, 9, 0}},
        LaunchCase{"NewYorkWeeklyOverFallBack", "America/New_York", kWeekly, {-1, 0, 9, 0},
                   {2024, 10, 30, 12, 0}, {2024, 10, 27, 9, 0}, {2024, 11, 3, 9, 0}},
        LaunchCase{"NewYorkWeeklyOverSpringForward", "America/New_York", kWeekly, {-1, 3, 18, 0},
                   {2024, 3, 8, 12, 0}, {2024, 3, 6, 18, 0}, {2024, 3, 13, 18, 0}},
        // A minute the clocks skip counts at the jump, and the day after is on time again.
        LaunchCase{"BerlinMinuteInTheGap", "Europe/Berlin", kDaily, {-1, -1, 2, 30},
                   {2024, 3, 30, 12, 0}, {2024, 3, 30, 2, 30}, {2024, 3, 31, 3, 0}},
        LaunchCase{"BerlinDayAfterTheGap", "Europe/Berlin", kDaily, {-1, -1, 2, 30},
                   {2024, 3, 31, 4, 0}, {2024, 3, 31, 3, 0}, {2024, 4, 1, 2, 30}},
        LaunchCase{"NewYorkMinuteInTheGap", "America/New_York", kWeekly, {-1, 0, 2, 15},
                   {2024, 3, 9, 12, 0}, {2024, 3, 3, 2, 15}, {2024, 3, 10, 3, 0}}),
    [](const testing::TestParamInfo<LaunchCase>& info) { return std::string(info.param.label); });
// clang-format on

TEST(LaunchTime, ARepeatedMinuteCountsAtItsFirstOccurrence) {
    ScopedTimeZone zone("Europe/Berlin");
    // 27 October 2024: 03:00 summer time becomes 02:00 winter time, so 02:30 happens twice,
    // at 00:30 and 01:30 UTC.
    EXPECT_EQ(QorLocalMinuteToSeconds(2024, 9, 27, 2, 30), Utc(2024, 10, 27, 0, 30));
    ZQorScheduledTask::TaskTime daily = {-1, -1, 2, 30};
    time_t secondOccurrenceLater = Utc(2024, 10, 27, 1, 45);
    EXPECT_EQ(QorLaunchTime(kDaily, daily, true, secondOccurrenceLater), Utc(2024, 10, 27, 0, 30));
    EXPECT_EQ(QorLaunchTime(kDaily, daily, false, Utc(2024, 10, 27, 0, 45)),
              Utc(2024, 10, 28, 1, 30));
}

TEST(LaunchTime, WithoutAReferenceTheCurrentMinuteCounts) {
    ScopedTimeZone zone("UTC");
    QorFakeClock clock(Utc(2024, 5, 15, 10, 0) + 42); // any second of 10:00
    QorScopedClock useClock(&clock);
    ZQorScheduledTask task;
    task.mSchedType = kDaily;
    task.mTime = {-1, -1, 10, 0};
    TimeRec out = {};
    out.reserved = 77;
    ASSERT_EQ(task.GetPrevLaunchTime(nullptr, &out), 0);
    EXPECT_EQ(FromRec(out), (Minute{2024, 5, 14, 10, 0}));
    EXPECT_EQ(out.reserved, 77);
    ASSERT_EQ(task.GetNextLaunchTime(nullptr, &out), 0);
    EXPECT_EQ(FromRec(out), (Minute{2024, 5, 16, 10, 0}));
    EXPECT_EQ(task.GetNextLaunchTime(nullptr, nullptr), kQorSchedErrNullArgument);
}

TEST(LaunchTime, ScheduleCronNeverFiresHasNoLaunchTime) {
    ScopedTimeZone zone("UTC");
    struct Never {
        const char* label;
        int16_t schedType;
        ZQorScheduledTask::TaskTime time;
    };
    const Never cases[] = {
        {"30 February", kOneTime, {2, 30, 12, 0}},   {"31 April", kOneTime, {4, 31, 12, 0}},
        {"month 13", kOneTime, {13, 1, 12, 0}},      {"monthly day 32", kMonthly, {-1, 32, 12, 0}},
        {"monthly day 0", kMonthly, {-1, 0, 12, 0}}, {"weekday 8", kWeekly, {-1, 8, 12, 0}},
        {"hour 24", kDaily, {-1, -1, 24, 0}},        {"minute 60", kDaily, {-1, -1, 12, 60}},
    };
    TimeRec from = ToRec({2024, 5, 15, 10, 0});
    for (const Never& c : cases) {
        ZQorScheduledTask task;
        task.mSchedType = c.schedType;
        task.mTime = c.time;
        TimeRec out = {1, 2, 3, 4, 5, 6};
        EXPECT_EQ(task.GetNextLaunchTime(&from, &out), kQorSchedErrBadCronLine) << c.label;
        EXPECT_EQ(task.GetPrevLaunchTime(&from, &out), kQorSchedErrBadCronLine) << c.label;
        EXPECT_EQ(FromRec(out), (Minute{1, 2, 3, 4, 5})) << c.label << ": left untouched";
    }
}

// What cron fires: the five time fields of the cron line the task was read from, matched
// against every calendar day the way cron matches them (a field is "*" or one number; day of
// month and weekday both given would match either, which no task line does), the minute of a
// matching day taken at its first occurrence on the local clock.
struct CronFields {
    int minute, hour, dayOfMonth, month, weekday; // -1 for "*"
};

CronFields FieldsOf(const std::string& cronLine) {
    std::istringstream in(cronLine);
    int values[5];
    for (int& value : values) {
        std::string field;
        in >> field;
        value = field == "*" ? -1 : std::stoi(field);
    }
    return {values[0], values[1], values[2], values[3], values[4]};
}

bool CronFiresOn(const CronFields& cron, const struct tm& day) {
    bool domOK = cron.dayOfMonth == -1 || cron.dayOfMonth == day.tm_mday;
    bool monthOK = cron.month == -1 || cron.month == day.tm_mon + 1;
    bool dowOK = cron.weekday == -1 || cron.weekday % 7 == day.tm_wday;
    return domOK && monthOK && dowOK;
}

// The latest (previous) or earliest (next) firing strictly before or after the reference,
// found by walking the days from the reference outwards; the library's own mktime converts
// the minute, away from daylight-saving changes.
std::optional<time_t> CronFiring(const CronFields& cron, time_t reference, bool previous) {
    time_t refDay = reference - ((reference % 86400) + 86400) % 86400; // UTC midnight
    for (int offset = -2; offset < 12 * 366; ++offset) {
        time_t dayStart = refDay + (previous ? -1 : 1) * time_t(offset) * 86400;
        struct tm day;
        gmtime_r(&dayStart, &day);
        if (!CronFiresOn(cron, day))
            continue;
        struct tm wanted = {};
        wanted.tm_year = day.tm_year;
        wanted.tm_mon = day.tm_mon;
        wanted.tm_mday = day.tm_mday;
        wanted.tm_hour = cron.hour;
        wanted.tm_min = cron.minute;
        wanted.tm_isdst = -1;
        time_t moment = mktime(&wanted);
        if (previous ? moment < reference : moment > reference)
            return moment;
    }
    return std::nullopt;
}

std::unique_ptr<ZQorScheduledTask> TaskFromCrontab(const std::string& descriptor,
                                                   const std::string& cronLine) {
    InputStream in(descriptor + "\n" + cronLine +
                   " \"/x/taskKicker\"  1  \"/bin/x\"  \"abcd\"  "
                   "\"evnt\"  \"clas\"  data\n");
    return std::make_unique<ZQorScheduledTask>(in.Get());
}

time_t SecondsOf(const TimeRec& rec) {
    struct tm t = {};
    t.tm_year = rec.year - 1900;
    t.tm_mon = rec.month - 1;
    t.tm_mday = rec.day;
    t.tm_hour = rec.hour;
    t.tm_min = rec.minute;
    t.tm_isdst = -1;
    return mktime(&t);
}

TEST(LaunchTime, MonthEndsAndLeapDaysAgreeWithWhatCronFires) {
    struct Schedule {
        const char* descriptor;
        const char* cronLine;
    };
    const Schedule schedules[] = {
        {"# Enc=1 Name=m29 EvType1=1 EvType2=0 Sched=1 ", " 15 12 29 * *"},
        {"# Enc=1 Name=m30 EvType1=1 EvType2=0 Sched=1 ", " 0 0 30 * *"},
        {"# Enc=1 Name=m31 EvType1=1 EvType2=0 Sched=1 ", " 59 23 31 * *"},
        {"# Enc=1 Name=m28 EvType1=1 EvType2=0 Sched=1 ", " 30 6 28 * *"},
        {"# Enc=1 Name=feb29 EvType1=1 EvType2=0 Sched=4 ", " 0 9 29 2 *"},
        {"# Enc=1 Name=dec31 EvType1=1 EvType2=0 Sched=4 ", " 30 23 31 12 *"},
    };
    // Around month ends and leap days of 1999-2031 and the century years without a leap day,
    // in UTC and in a zone with daylight saving (none of these minutes lies in a change).
    std::vector<time_t> references;
    for (int year : {1999, 2000, 2001, 2023, 2024, 2025, 2027, 2028, 2031, 2099, 2100, 2101}) {
        for (int month = 1; month <= 12; ++month) {
            for (int day : {1, 28, 29, 30, 31}) {
                for (int minute : {0, 12 * 60 + 15, 23 * 60 + 59}) {
                    struct tm t = {};
                    t.tm_year = year - 1900;
                    t.tm_mon = month - 1;
                    t.tm_mday = day; // days past the month's end carry over: that is fine here
                    t.tm_hour = minute / 60;
                    t.tm_min = minute % 60;
                    references.push_back(timegm(&t));
                }
            }
        }
    }
    for (const char* zoneName : {"UTC", "Europe/Berlin"}) {
        ScopedTimeZone zone(zoneName);
        for (const Schedule& schedule : schedules) {
            auto task = TaskFromCrontab(schedule.descriptor, schedule.cronLine);
            CronFields cron = FieldsOf(schedule.cronLine);
            int disagreements = 0;
            for (time_t reference : references) {
                struct tm local;
                localtime_r(&reference, &local);
                TimeRec from = ToRec({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                      local.tm_hour, local.tm_min});
                for (bool previous : {true, false}) {
                    TimeRec out = {};
                    ASSERT_EQ(task->GetNextPrevLaunchTime(previous, &from, &out), 0);
                    std::optional<time_t> expected = CronFiring(cron, SecondsOf(from), previous);
                    ASSERT_TRUE(expected);
                    if (SecondsOf(out) != *expected && ++disagreements <= 3) {
                        ADD_FAILURE() << zoneName << " " << schedule.cronLine << " from "
                                      << FromRec(from) << (previous ? " previous " : " next ")
                                      << FromRec(out) << ", cron fires at " << *expected;
                    }
                }
            }
            EXPECT_EQ(disagreements, 0) << zoneName << " " << schedule.cronLine;
        }
    }
}

// A listing holds the zone so that every row is computed in one zone; once the hold ends, a
// long-running program sees a new TZ at once again.
TEST(LocalZone, AHoldKeepsTheZoneUntilItEnds) {
    const time_t winter = 1767225600; // 2026-01-01 00:00 UTC
    ScopedTimeZone utc("UTC");
    {
        const QorLocalZoneHold hold;
        EXPECT_EQ(QorLocalOffset(winter), 0);
        ScopedTimeZone berlin("Europe/Berlin");
        EXPECT_EQ(QorLocalOffset(winter), 0);
        {
            const QorLocalZoneHold inner;
            EXPECT_EQ(QorLocalOffset(winter), 0);
        }
        EXPECT_EQ(QorLocalOffset(winter), 0);
    }
    ScopedTimeZone berlin("Europe/Berlin");
    EXPECT_EQ(QorLocalOffset(winter), 3600);
}

// The wall-clock conversions answer from a memory of the zone's changes; they must give what
// the C library gives, in zones with unusual histories: half-hour and 45-minute offsets,
// daylight saving of 30 minutes and of two hours, negative daylight saving, a skipped day, a
// zone that changed offsets twice within a week, dates before 1970 and far ahead.
TEST(LaunchTime, WallClockConversionsAgreeWithTheCLibrary) {
    const char* zones[] = {"Europe/Berlin",   "America/New_York",  "Australia/Lord_Howe",
                           "Asia/Kathmandu",  "America/St_Johns",  "Antarctica/Troll",
                           "Europe/Dublin",   "Pacific/Apia",      "Africa/Casablanca",
                           "Africa/Freetown", "America/Sao_Paulo", "Pacific/Chatham"};
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<time_t> moments(-2208988800, 4133980800); // 1900 to 2101
    for (const char* zoneName : zones) {
        ScopedTimeZone zone(zoneName);
        for (int i = 0; i < 3000; ++i) {
            time_t moment = moments(random) / 60 * 60;
            struct tm local;
            localtime_r(&moment, &local);
            struct tm copy = local;
            ASSERT_EQ(QorShownTime(moment), timegm(&copy)) << zoneName << " at " << moment;
            // Every minute the clock shows converts to its first occurrence.
            time_t converted = QorLocalMinuteToSeconds(local.tm_year + 1900, local.tm_mon,
                                                       local.tm_mday, local.tm_hour, local.tm_min);
            ASSERT_LE(converted, moment) << zoneName << " at " << moment;
            struct tm convertedShows;
            localtime_r(&converted, &convertedShows);
            ASSERT_TRUE(convertedShows.tm_year == local.tm_year &&
                        convertedShows.tm_yday == local.tm_yday &&
                        convertedShows.tm_hour == local.tm_hour &&
                        convertedShows.tm_min == local.tm_min)
                << zoneName << " at " << moment;
            // And no earlier moment shows it: an earlier occurrence would lie a difference of
            // two offsets before (a quarter-hour multiple up to three hours, or a whole day).
            for (time_t back = 900; back <= 3 * 3600 + 86400;
                 back += back < 3 * 3600 ? 900 : 86400) {
                time_t earlier = converted - back;
                struct tm shown;
                localtime_r(&earlier, &shown);
                ASSERT_FALSE(shown.tm_year == local.tm_year && shown.tm_yday == local.tm_yday &&
                             shown.tm_hour == local.tm_hour && shown.tm_min == local.tm_min)
                    << zoneName << " at " << moment;
            }
        }
    }
}

} // namespace
