/*
 * Writes and reads single-line launch records, which QorAppendLaunchRecord appends to the journal
 * and QorReadLaunchJournal reads back. A record is ten blank-separated fields, starting with the
 * version "1". The parser accepts only what the formatter can produce: canonical decimals,
 * fixed-width lowercase hex and names from the two tables. The name tables convert starters and
 * states in both directions by position. QorParseLaunchJournal splits text into lines, keeps the
 * records that parse and counts the rest.
 */
#include "LaunchJournal.h"

#include "Clock.h"
#include "TaskKey.h"
#include "ZMachOAppleEventDescriptor.h"

#include <array>
#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

namespace {

// A name's position is its enum value: the converters below use the index as the enum and the enum
// as the index, so these tables must stay in the enum's order.
constexpr std::array<const char*, 5> kStarterNames = {"cron", "daemon", "fire", "secondary", "app"};
constexpr std::array<const char*, 4> kStateNames = {"started", "done", "handed-on", "next-login"};

// A number as the writer writes it: no sign, no blank, no leading zero.
bool IsCanonicalNumber(std::string_view digits) {
    // For example, "0" and "12" pass but "007" and "" fail, so each value has exactly one
    // spelling.
    return !digits.empty() && (digits[0] != '0' || digits.size() == 1);
}

// Digits only, within [0, max].
bool ParseUnsigned(std::string_view text, uint64_t max, uint64_t* out) {
    // Twenty digits is as long as any uint64_t gets; from_chars still reports overflow for larger
    // twenty-digit values.
    if (!IsCanonicalNumber(text) || text.size() > 20)
        return false;
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value > max)
        return false;
    *out = value;
    return true;
}

bool ParseResult(std::string_view text, int32_t* out) {
    // An optional minus followed by canonical digits. "-0" is refused because the writer prints
    // zero as "0", and from_chars flags values outside int32_t.
    if (!IsCanonicalNumber(text.substr(text.starts_with('-') ? 1 : 0)) || text == "-0")
        return false;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return false;
    *out = value;
    return true;
}

bool IsLowerHex(std::string_view text, size_t length) {
    if (text.size() != length)
        return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

bool ParseCode(std::string_view text, uint32_t* out) {
    // Exactly eight lowercase hex digits always fit in 32 bits, so the from_chars result needs no
    // check. For example, "0000002a" gives 42.
    if (!IsLowerHex(text, 8))
        return false;
    uint32_t value = 0;
    (void)std::from_chars(text.data(), text.data() + text.size(), value, 16);
    *out = value;
    return true;
}

} // namespace

const char* QorLaunchStarterName(QorLaunchStarter starter) {
    size_t index = size_t(starter);
    // An enum value past the table gives "". That name never matches on parsing, so such a record
    // is written but later skipped.
    return index < kStarterNames.size() ? kStarterNames[index] : "";
}

std::optional<QorLaunchStarter> QorLaunchStarterNamed(std::string_view name) {
    for (size_t i = 0; i < kStarterNames.size(); ++i)
        if (name == kStarterNames[i])
            return QorLaunchStarter(i);
    return std::nullopt;
}

const char* QorLaunchStateName(QorLaunchState state) {
    size_t index = size_t(state);
    return index < kStateNames.size() ? kStateNames[index] : "";
}

std::optional<QorLaunchState> QorLaunchStateNamed(std::string_view name) {
    for (size_t i = 0; i < kStateNames.size(); ++i)
        if (name == kStateNames[i])
            return QorLaunchState(i);
    return std::nullopt;
}

QorLaunchRecord QorMakeLaunchRecord(const ZMachOAppleEventDescriptor& desc,
                                    QorLaunchStarter startedBy, QorLaunchState state,
                                    int32_t result) {
    QorLaunchRecord record;
    record.time = QorNow();
    record.taskKey = QorTaskKey(desc);
    record.taskID = desc.mID;
    record.creator = desc.mCreator;
    record.eventClass = desc.mClass;
    record.eventID = desc.mEvent;
    record.startedBy = startedBy;
    record.state = state;
    record.result = result;
    return record;
}

std::string QorFormatLaunchRecord(const QorLaunchRecord& record) {
    char line[kQorLaunchRecordMaxLine + 1];
    // A key that is not one of ours would make a line the reader refuses; write an empty key's
    // stand-in instead of letting arbitrary text into the file.
    const std::string& key =
        IsLowerHex(record.taskKey, kQorTaskKeyLength) ? record.taskKey : std::string(16, '0');
    // Negative times are clamped to 0 because the parser reads time as unsigned. The task ID is
    // decimal, and the three codes are eight-digit hex to match ParseCode.
    int length = snprintf(line, sizeof line, "1 %" PRId64 " %s %" PRIu32 " %08" PRIx32
                          " %08" PRIx32 " %08" PRIx32 " %s %s %" PRId32 "\n",
                          record.time < 0 ? int64_t(0) : record.time, key.c_str(),
                          record.taskID, record.creator, record.eventClass, record.eventID,
                          QorLaunchStarterName(record.startedBy), QorLaunchStateName(record.state),
                          record.result);
    // An encoding error or a line that would be truncated gives an empty string, which
    // QorAppendLaunchRecord turns into EINVAL.
    if (length < 0 || size_t(length) >= sizeof line)
        return {};
    return std::string(line, size_t(length));
}

bool QorParseLaunchRecord(std::string_view line, QorLaunchRecord* out) {
    // line comes without its line end; adding one for it makes the limit match the formatter's,
    // which allows kQorLaunchRecordMaxLine characters including the line end.
    if (out == nullptr || line.size() + 1 > kQorLaunchRecordMaxLine)
        return false;
    std::array<std::string_view, 10> fields;
    size_t count = 0;
    size_t start = 0;
    // The pass at i == line.size() closes the last field, so a trailing blank also produces an
    // empty field.
    for (size_t i = 0; i <= line.size(); ++i) {
        if (i < line.size() && line[i] != ' ')
            continue;
        // Exactly one blank between fields: an empty field is malformed.
        if (i == start || count == fields.size())
            return false;
        fields[count++] = line.substr(start, i - start);
        start = i + 1;
    }
    if (count != fields.size() || fields[0] != "1")
        return false;

    QorLaunchRecord record;
    uint64_t time = 0;
    uint64_t taskID = 0;
    std::optional<QorLaunchStarter> starter = QorLaunchStarterNamed(fields[7]);
    std::optional<QorLaunchState> state = QorLaunchStateNamed(fields[8]);
    // Times are capped at INT64_MAX and task IDs at UINT32_MAX, so the narrowing casts below keep
    // their values.
    if (!ParseUnsigned(fields[1], uint64_t(INT64_MAX), &time) ||
        !IsLowerHex(fields[2], kQorTaskKeyLength) ||
        !ParseUnsigned(fields[3], UINT32_MAX, &taskID) || !ParseCode(fields[4], &record.creator) ||
        !ParseCode(fields[5], &record.eventClass) || !ParseCode(fields[6], &record.eventID) ||
        !starter || !state || !ParseResult(fields[9], &record.result))
        return false;
    record.time = int64_t(time);
    record.taskKey = std::string(fields[2]);
    record.taskID = uint32_t(taskID);
    record.startedBy = *starter;
    record.state = *state;
    *out = std::move(record);
    return true;
}

std::vector<QorLaunchRecord> QorParseLaunchJournal(std::string_view text, size_t* outSkipped) {
    std::vector<QorLaunchRecord> records;
    size_t skipped = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        if (end == std::string_view::npos) {
            // A writer's record is one write; a line without its end is cut short.
            ++skipped;
            break;
        }
        QorLaunchRecord record;
        // A bad line is counted and skipped; later lines are still read, so one damaged record
        // does not hide the rest.
        if (QorParseLaunchRecord(text.substr(0, end), &record))
            records.push_back(std::move(record));
        else
            ++skipped;
        text.remove_prefix(end + 1);
    }
    if (outSkipped != nullptr)
        *outSkipped = skipped;
    return records;
}

// The scan is linear, and since is inclusive: a record stamped exactly at since counts.
bool QorJournalShowsLaunchSince(const std::vector<QorLaunchRecord>& records,
                                std::string_view key, int64_t since) {
    for (const QorLaunchRecord& record : records)
        if (record.taskKey == key && record.time >= since)
            return true;
    return false;
}

QorLaunchStarter QorLaunchStarterFromEnvironment() {
    const char* name = getenv(kQorLaunchStarterVariable);
    std::optional<QorLaunchStarter> starter =
        name != nullptr ? QorLaunchStarterNamed(name) : std::nullopt;
    // When the variable is unset or holds an unknown name, the starter is cron.
    return starter.value_or(QorLaunchStarter::kCron);
}
