#pragma once

#include <cstdint>
#include <string>
#include <vector>

/// When a task runs, as its record keeps it: the schedule type (1 monthly, 2 weekly, 3 daily,
/// 4 once a year) with the month and day it uses (-1 where it uses none).
struct QorSchedule {
    int16_t type = 3;
    int16_t month = -1;
    int16_t day = -1;
    int16_t hour = 0;
    int16_t minute = 0;

    bool operator==(const QorSchedule&) const = default;
};

/// Reads a schedule from its words, the same on the command line and in task files:
///   daily HH:MM | weekly DAY HH:MM | monthly D HH:MM | yearly MM-DD HH:MM
/// DAY is sun, mon, ... sat (or the full English name, any case); D is 1-28, the days the
/// editors offer, so that a monthly task runs every month; a yearly date may be 02-29.
/// False with the reason in outWhy for anything else.
bool QorParseSchedule(const std::vector<std::string>& words, QorSchedule* outSchedule,
                      std::string* outWhy);
/// As QorParseSchedule for the words of one text separated by blanks.
bool QorParseScheduleText(const std::string& text, QorSchedule* outSchedule, std::string* outWhy);

/// The schedule in the words QorParseSchedule reads ("weekly sun 02:30"); empty for a schedule
/// that cannot be written so.
std::string QorScheduleWords(const QorSchedule& schedule);

/// How many words a schedule of that frequency takes after the frequency; 0 for none.
int QorScheduleWordCount(const std::string& frequency);
