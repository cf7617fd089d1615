/*
 * Converts between the schedule words a person writes (daily, weekly, monthly, yearly) and the
 * QorSchedule record. QorParseScheduleText splits a text on blanks and passes the words to
 * QorParseSchedule. QorParseSchedule checks the word count through QorScheduleWordCount, reads the
 * time from the last word, then reads the day or date word for that frequency. It writes
 * outSchedule only when every check passes. QorScheduleWords goes the other way and returns an
 * empty string when any field it needs is out of range.
 */
#include "TaskSchedule.h"

#include "QorSchedText.h"
#include "ZQorScheduledTask.h"

#include <cstdio>
#include <strings.h>

namespace {

// Indexed by the record's day value, 0 = Sunday through 6 = Saturday; kFullDayNames uses the same
// indexing, and QorScheduleWords writes only the short names.
constexpr const char* kDayNames[] = {"sun", "mon", "tue", "wed", "thu", "fri", "sat"};
constexpr const char* kFullDayNames[] = {"sunday",   "monday", "tuesday", "wednesday",
                                         "thursday", "friday", "saturday"};
// February is given 29 so that a yearly 02-29 is accepted; months are 1-based, so 04-31 checks
// kDaysInMonth[3] = 30 and fails.
constexpr int kDaysInMonth[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// Decimal digits only, between 1 and 2 of them.
bool ParseSmallNumber(const std::string& text, int* outValue) {
    // The two-digit limit keeps the value at most 99, so callers' range checks work on small
    // numbers; "7" and "07" both give 7, while "007" fails.
    if (text.empty() || text.size() > 2)
        return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    *outValue = value;
    return true;
}

// Two numbers separated by one character.
bool ParsePair(const std::string& text, char separator, int* outFirst, int* outSecond) {
    // find takes the first separator, so "1:2:3" splits into "1" and "2:3", and the second part
    // then fails the digit check; text without the separator fails outright.
    const size_t at = text.find(separator);
    return at != std::string::npos && ParseSmallNumber(text.substr(0, at), outFirst) &&
           ParseSmallNumber(text.substr(at + 1), outSecond);
}

bool ParseTime(const std::string& text, QorSchedule* schedule, std::string* why) {
    int hour = 0, minute = 0;
    // "24:00" fails on the hour, while "9:5" passes as 09:05 because one digit is allowed.
    if (!ParsePair(text, ':', &hour, &minute) || hour > 23 || minute > 59) {
        *why = QorSchedFormat(
            _("\"%s\" is not a time of day; write it as HH:MM, from 00:00 to 23:59"), text.c_str());
        return false;
    }
    schedule->hour = int16_t(hour);
    schedule->minute = int16_t(minute);
    return true;
}

bool ParseWeekday(const std::string& text, int16_t* outDay) {
    // The match is case-insensitive but must cover the whole word, so "Mon" and "MONDAY" match and
    // "mond" does not.
    for (int16_t day = 0; day < 7; ++day) {
        if (strcasecmp(text.c_str(), kDayNames[day]) == 0 ||
            strcasecmp(text.c_str(), kFullDayNames[day]) == 0) {
            *outDay = day;
            return true;
        }
    }
    return false;
}

} // namespace

int QorScheduleWordCount(const std::string& frequency) {
    if (frequency == "daily")
        return 1;
    if (frequency == "weekly" || frequency == "monthly" || frequency == "yearly")
        return 2;
    return 0;
}

bool QorParseSchedule(const std::vector<std::string>& words, QorSchedule* outSchedule,
                      std::string* outWhy) {
    // An empty word list gives an empty frequency, which falls into the "not a frequency" message.
    const std::string frequency = words.empty() ? std::string() : words[0];
    // Unlike day names, the frequency must match exactly in lower case.
    const int count = QorScheduleWordCount(frequency);
    if (count == 0) {
        *outWhy = QorSchedFormat(_("\"%s\" is not a frequency; use daily HH:MM, weekly DAY HH:MM, "
                                   "monthly D HH:MM or yearly MM-DD HH:MM"),
                                 frequency.c_str());
        return false;
    }
    // The frequency word itself is counted too, so "weekly sun 02:30" must be 2 + 1 = 3 words.
    if (words.size() != size_t(count) + 1) {
        *outWhy = frequency == "daily"     ? _("a daily schedule is written daily HH:MM")
                  : frequency == "weekly"  ? _("a weekly schedule is written weekly DAY HH:MM")
                  : frequency == "monthly" ? _("a monthly schedule is written monthly D HH:MM")
                                           : _("a yearly schedule is written yearly MM-DD HH:MM");
        return false;
    }
    // Starts from the struct defaults (month and day -1), so daily keeps both at -1 and weekly and
    // monthly keep month at -1; outSchedule stays untouched on every failure below.
    QorSchedule schedule;
    // The time is always the last word and is checked before the day or date, so a bad time is the
    // error reported when both are wrong.
    if (!ParseTime(words.back(), &schedule, outWhy))
        return false;
    if (frequency == "daily") {
        schedule.type = ZQorScheduledTask::kDaily;
    } else if (frequency == "weekly") {
        schedule.type = ZQorScheduledTask::kWeekly;
        if (!ParseWeekday(words[1], &schedule.day)) {
            *outWhy = QorSchedFormat(
                _("\"%s\" is not a day of the week; use sun, mon, tue, wed, thu, fri or sat"),
                words[1].c_str());
            return false;
        }
    } else if (frequency == "monthly") {
        schedule.type = ZQorScheduledTask::kMonthly;
        int day = 0;
        if (!ParseSmallNumber(words[1], &day) || day < 1 || day > 28) {
            *outWhy = QorSchedFormat(
                _("\"%s\" is not a day for a monthly task; use 1 to 28, the days every month has"),
                words[1].c_str());
            return false;
        }
        schedule.day = int16_t(day);
    } else {
        schedule.type = ZQorScheduledTask::kOneTime;
        int month = 0, day = 0;
        // The || chain stops before kDaysInMonth is indexed unless month is already within 1-12.
        if (!ParsePair(words[1], '-', &month, &day) || month < 1 || month > 12 || day < 1 ||
            day > kDaysInMonth[month - 1]) {
            *outWhy = QorSchedFormat(_("\"%s\" is not a date; write it as MM-DD, like 12-24"),
                                     words[1].c_str());
            return false;
        }
        schedule.month = int16_t(month);
        schedule.day = int16_t(day);
    }
    *outSchedule = schedule;
    return true;
}

bool QorParseScheduleText(const std::string& text, QorSchedule* outSchedule, std::string* outWhy) {
    std::vector<std::string> words;
    size_t at = 0;
    // Only spaces separate words, so tabs stay inside them; leading, trailing and repeated spaces
    // make no empty words, e.g. "  daily   02:30 " gives {"daily", "02:30"}.
    while (at < text.size()) {
        const size_t start = text.find_first_not_of(' ', at);
        if (start == std::string::npos)
            break;
        const size_t end = text.find(' ', start);
        // When no space follows, npos as the length takes the rest of the text.
        words.push_back(text.substr(start, end == std::string::npos ? end : end - start));
        at = end == std::string::npos ? text.size() : end;
    }
    return QorParseSchedule(words, outSchedule, outWhy);
}

std::string QorScheduleWords(const QorSchedule& schedule) {
    // The longest output, such as "yearly 12-31 23:59", fits well within 64 bytes.
    char text[64] = "";
    const int hour = schedule.hour, minute = schedule.minute;
    // The time is checked before the type, so a bad time empties the result for every type.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::string();
    switch (schedule.type) {
    case ZQorScheduledTask::kDaily:
        snprintf(text, sizeof text, "daily %02d:%02d", hour, minute);
        break;
    case ZQorScheduledTask::kWeekly:
        if (schedule.day < 0 || schedule.day > 6)
            return std::string();
        snprintf(text, sizeof text, "weekly %s %02d:%02d", kDayNames[schedule.day], hour, minute);
        break;
    case ZQorScheduledTask::kMonthly:
        // Any day from 1 to 31 is written, so a record holding 30 comes out as "monthly 30 HH:MM".
        if (schedule.day < 1 || schedule.day > 31)
            return std::string();
        snprintf(text, sizeof text, "monthly %d %02d:%02d", schedule.day, hour, minute);
        break;
    case ZQorScheduledTask::kOneTime:
        if (schedule.month < 1 || schedule.month > 12 || schedule.day < 1 || schedule.day > 31)
            return std::string();
        snprintf(text, sizeof text, "yearly %02d-%02d %02d:%02d", schedule.month, schedule.day,
                 hour, minute);
        break;
    // Any other type value, 0 for example, has no words and gives an empty string.
    default:
        return std::string();
    }
    return text;
}
