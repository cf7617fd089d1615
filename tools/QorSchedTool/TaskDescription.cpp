/*
 * Turns task records and their fields into text for listings: kind names, schedules in words,
 * launch times with their weekday, and the first crontab line of a task. QorDisplayText escapes
 * bytes that a terminal would act on. It relies on SequenceLength so that only well-formed UTF-8
 * outside the C0 and C1 controls passes through unchanged. QorDisplayWidth then counts the result
 * by code points. Month, weekday and kind names are marked with N_ and translated with _ only
 * where they are used.
 */
#include "TaskDescription.h"

#include "QorSchedText.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

// Indexed by a weekday in C encoding, 0 for Sunday; kShortWeekdays follows the same order, so one
// index serves both tables.
const char* const kWeekdays[] = {N_("Sunday"),   N_("Monday"), N_("Tuesday"), N_("Wednesday"),
                                 N_("Thursday"), N_("Friday"), N_("Saturday")};
const char* const kShortWeekdays[] = {N_("Sun"), N_("Mon"), N_("Tue"), N_("Wed"),
                                      N_("Thu"), N_("Fri"), N_("Sat")};
// kMonths[0] is January, so callers index it with month - 1 after checking that month is in 1..12.
const char* const kMonths[] = {N_("January"),   N_("February"), N_("March"),    N_("April"),
                               N_("May"),       N_("June"),     N_("July"),     N_("August"),
                               N_("September"), N_("October"),  N_("November"), N_("December")};

// -1 stands for "any" and prints as *; every other value, negatives included, prints as its
// number.
std::string Field(int16_t value) {
    return value == -1 ? "*" : std::to_string(value);
}

// A negative hour or minute falls back to Field for both parts, so -1 shows as *; for example,
// hour -1 and minute 30 give "*:30".
std::string ClockText(const ZQorScheduledTask::TaskTime& time) {
    if (time.hour < 0 || time.minute < 0) {
        return Field(time.hour) + ":" + Field(time.minute);
    }
    // Values above 99 need more than two digits, which the fixed five-character array cannot hold,
    // so snprintf formats them; for example, 123 and 5 give "123:05".
    if (time.hour > 99 || time.minute > 99) {
        char text[16];
        snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
        return text;
    }
    // "%02d:%02d" without printf: every row of a listing shows one.
    const char text[] = {char('0' + time.hour / 10),   char('0' + time.hour % 10),   ':',
                         char('0' + time.minute / 10), char('0' + time.minute % 10), '\0'};
    return text;
}

// Length of the UTF-8 sequence at text (0 when it is not one).
size_t SequenceLength(const unsigned char* text, size_t available) {
    unsigned char lead = text[0];
    size_t length;
    uint32_t code;
    if (lead < 0x80)
        return 1;
    // Lead bytes C0 and C1 are excluded because they could only begin overlong two-byte forms, so
    // two-byte sequences need no overlong test below.
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
    else
        return 0;
    if (length > available)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return 0;
        code = code << 6 | (text[i] & 0x3F);
    }
    // For example, E0 80 80 decodes to 0 with length 3 and is rejected as overlong; F4 90 80 80
    // decodes above 10FFFF and is rejected by the range test.
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    bool control = code >= 0x80 && code <= 0x9F; // C1 controls steer terminals too
    if (overlong || surrogate || control || code > 0x10FFFF)
        return 0;
    return length;
}

// "2024-05-15 10:30" as "%04d-%02d-%02d %02d:%02d" writes it; the fields of a launch time are
// in range, so the digits are placed directly and printf is left for anything else.
std::string DateAndClockText(const ZQorScheduledTask::GenericTimeRec& time) {
    // Four digits of year and two of each other field fit the fixed template; for example, 2024,
    // 5, 15, 10, 30 gives "2024-05-15 10:30". A negative or wider value goes to snprintf instead.
    auto inRange = [](int value, int high) { return value >= 0 && value <= high; };
    if (!inRange(time.year, 9999) || !inRange(time.month, 99) || !inRange(time.day, 99) ||
        !inRange(time.hour, 99) || !inRange(time.minute, 99)) {
        char text[40];
        snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", time.year, time.month, time.day,
                 time.hour, time.minute);
        return text;
    }
    char text[] = "0000-00-00 00:00";
    // Writes value right to left into the given number of places starting at at, overwriting the
    // template's zeros; the range check above guarantees that it fits.
    auto put = [&text](size_t at, int value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[at + size_t(i)] = char('0' + value % 10);
    };
    put(0, time.year, 4);
    put(5, time.month, 2);
    put(8, time.day, 2);
    put(11, time.hour, 2);
    put(14, time.minute, 2);
    return text;
}

// Whether every byte is printable ASCII, which the terminal shows as it is.
bool IsPlainText(const std::string& bytes) {
    // Any byte outside 0x20..0x7E, including every UTF-8 byte, makes QorDisplayText take the
    // escaping path.
    for (unsigned char c : bytes)
        if (c < 0x20 || c > 0x7E)
            return false;
    return true;
}

} // namespace

std::string QorTaskKindText(int16_t eventType) {
    switch (eventType) {
    case ZQorScheduledTask::kProductUpdate:
        return _("Product update");
    case ZQorScheduledTask::kVirusScan:
        return _("Virus scan");
    case ZQorScheduledTask::kSnapshot:
        return _("Snapshot");
    case ZQorScheduledTask::kDefragmentation:
        return _("Defragmentation");
    default:
        // An event type that is none of the four is shown by its number, so a listing never fails
        // on an unknown kind.
        return QorSchedFormat(_("Kind %d"), int(eventType));
    }
}

// kOneTime is shown as yearly, as --yearly MM-DD writes it. A weekly day outside 0..6 or a month
// outside 1..12 is shown as a number, because those values cannot index the name tables.
std::string QorScheduleText(int16_t schedType, const ZQorScheduledTask::TaskTime& time) {
    const std::string at = ClockText(time);
    const std::string day = Field(time.day), month = Field(time.month);
    switch (schedType) {
    case ZQorScheduledTask::kMonthly:
        return QorSchedFormat(_("Monthly on day %s at %s"), day.c_str(), at.c_str());
    case ZQorScheduledTask::kWeekly:
        if (time.day >= 0 && time.day <= 6)
            return QorSchedFormat(_("Every %s at %s"), _(kWeekdays[time.day]), at.c_str());
        return QorSchedFormat(_("Weekly on day %s at %s"), day.c_str(), at.c_str());
    case ZQorScheduledTask::kDaily:
        return QorSchedFormat(_("Every day at %s"), at.c_str());
    case ZQorScheduledTask::kOneTime:
        if (time.month >= 1 && time.month <= 12)
            return QorSchedFormat(_("Yearly on %s %s at %s"), day.c_str(),
                                  _(kMonths[time.month - 1]), at.c_str());
        return QorSchedFormat(_("Yearly on day %s of month %s at %s"), day.c_str(), month.c_str(),
                              at.c_str());
    default:
        return QorSchedFormat(_("Schedule type %d at %s"), int(schedType), at.c_str());
    }
}

std::string QorLaunchTimeText(const ZQorScheduledTask::GenericTimeRec& time) {
    // The weekday of a calendar date needs no time zone; a month or day out of range carries
    // into the months around, as timegm would carry it.
    using namespace std::chrono;
    // Counting months from year 0 lets a month outside 1..12 carry into the year; for example,
    // year 2024 with month 13 gives index 24300, which is year 2025, month 1.
    const int64_t monthIndex = int64_t(time.year) * 12 + time.month - 1;
    // Division that rounds down for negative indices; for example, index -1 gives (-1 - 11) / 12 =
    // -1, and the month is -1 - (-12) + 1 = 12.
    const int64_t yearOf = monthIndex >= 0 ? monthIndex / 12 : (monthIndex - 11) / 12;
    const sys_days date =
        sys_days(year(int(yearOf)) / month(unsigned(monthIndex - yearOf * 12) + 1) / 1) +
        days(time.day - 1);
    // c_encoding gives 0 for Sunday through 6 for Saturday, which matches the order of
    // kShortWeekdays.
    const unsigned weekday = std::chrono::weekday(date).c_encoding();
    return _(kShortWeekdays[weekday]) + (" " + DateAndClockText(time));
}

// Plain ASCII is returned as it is. Otherwise every byte that does not start a valid sequence, and
// every C0 control and DEL, becomes a backslash and three octal digits; for example, ESC becomes
// \033 and a lone 0xFF becomes \377.
std::string QorDisplayText(const std::string& bytes) {
    if (IsPlainText(bytes))
        return bytes;
    std::string text;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        size_t length = SequenceLength(data + i, bytes.size() - i);
        // SequenceLength returns 1 for any byte below 0x80, so the C0 controls and DEL must be
        // caught by this separate test.
        if (length == 0 || data[i] < 0x20 || data[i] == 0x7F) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\%03o", data[i]);
            text += escaped;
            ++i;
            continue;
        }
        text.append(bytes, i, length);
        i += length;
    }
    return text;
}

// Counts the bytes that are not UTF-8 continuation bytes, so each code point counts as one column;
// for example, "é" is two bytes and has width 1.
size_t QorDisplayWidth(const std::string& text) {
    size_t width = 0;
    for (unsigned char c : text)
        width += (c & 0xC0) != 0x80;
    return width;
}

// A task that fails CheckCronEntry shows a fixed text in place of its line, so the listing stays
// one line per task.
std::string QorCronLineText(ZQorScheduledTask* task) {
    if (task->CheckCronEntry() != 0)
        return "(cannot be written)";
    std::string line = task->CrontabEntryText();
    // find gives npos when there is no newline, and min then keeps the whole text; otherwise only
    // the first of the entry's lines is kept.
    line.erase(std::min(line.find('\n'), line.size()));
    return line;
}
