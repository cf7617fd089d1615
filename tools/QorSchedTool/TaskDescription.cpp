#include "TaskDescription.h"

#include "QorSchedText.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

const char* const kWeekdays[] = {N_("Sunday"),   N_("Monday"), N_("Tuesday"), N_("Wednesday"),
                                 N_("Thursday"), N_("Friday"), N_("Saturday")};
const char* const kShortWeekdays[] = {N_("Sun"), N_("Mon"), N_("Tue"), N_("Wed"),
                                      N_("Thu"), N_("Fri"), N_("Sat")};
const char* const kMonths[] = {N_("January"),   N_("February"), N_("March"),    N_("April"),
                               N_("May"),       N_("June"),     N_("July"),     N_("August"),
                               N_("September"), N_("October"),  N_("November"), N_("December")};

std::string Field(int16_t value) {
    return value == -1 ? "*" : std::to_string(value);
}

std::string ClockText(const ZQorScheduledTask::TaskTime& time) {
    if (time.hour < 0 || time.minute < 0) {
        return Field(time.hour) + ":" + Field(time.minute);
    }
    char text[16];
    snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
    return text;
}

// Length of the UTF-8 sequence at text (0 when it is not one).
size_t SequenceLength(const unsigned char* text, size_t available) {
    unsigned char lead = text[0];
    size_t length;
    uint32_t code;
    if (lead < 0x80)
        return 1;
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
    bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    bool control = code >= 0x80 && code <= 0x9F; // C1 controls steer terminals too
    if (overlong || surrogate || control || code > 0x10FFFF)
        return 0;
    return length;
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
        return QorSchedFormat(_("Kind %d"), int(eventType));
    }
}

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
    struct tm date = {};
    date.tm_year = time.year - 1900;
    date.tm_mon = time.month - 1;
    date.tm_mday = time.day;
    date.tm_hour = 12;
    // The weekday of a calendar date needs no time zone (mktime would read the zone each time).
    time_t noon = timegm(&date);
    gmtime_r(&noon, &date);
    char text[40];
    snprintf(text, sizeof text, " %04d-%02d-%02d %02d:%02d", time.year, time.month, time.day,
             time.hour, time.minute);
    return _(kShortWeekdays[date.tm_wday]) + std::string(text);
}

std::string QorDisplayText(const std::string& bytes) {
    std::string text;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0; i < bytes.size();) {
        size_t length = SequenceLength(data + i, bytes.size() - i);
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

size_t QorDisplayWidth(const std::string& text) {
    size_t width = 0;
    for (unsigned char c : text)
        width += (c & 0xC0) != 0x80;
    return width;
}

std::string QorCronLineText(ZQorScheduledTask* task) {
    if (task->CheckCronEntry() != 0)
        return "(cannot be written)";
    std::string line = task->CrontabEntryText();
    line.erase(std::min(line.find('\n'), line.size()));
    return line;
}
