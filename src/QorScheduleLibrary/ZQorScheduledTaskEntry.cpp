// The two crontab lines of a task.
//
// Descriptive comment line (cron ignores it):
//     # Enc=1 Name="Daily Snapshot"  EvType1=3 EvType2=0 Sched=3 \n
// Cron line (starts with "#" instead of the blank while the task is disabled):
//      0 12 * * * "<launcher path>" -u  12  "<executable>"  "abcd"  "evnt"  "clas"  <data>\n

#include "ZQorScheduledTask.h"

#include "CronCommandText.h"
#include "InstallRoot.h"
#include "QorScheduleErr.h"
#include "QorScheduleThrows.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <cstring>
#include <optional>
#include <stdio_ext.h>
#include <string>

namespace {

constexpr int kMaxLauncherPathBytes = 1000;
// Longer than any line the writer makes (a name of 254 escaped bytes, or the longest paths and
// event data); a longer line is not an entry of ours.
constexpr size_t kMaxEntryLineBytes = 4096;

bool IsBlankOrTab(int c) {
    return c == ' ' || c == '\t';
}

bool EndsLine(int c) {
    return c == '\n' || c == EOF;
}

bool IsQuote(int c) {
    return c != '\0' && c != EOF && strchr(gQuotes, c) != nullptr;
}

// Reads one line with its line feed; a CR in front of the line feed is dropped, as editors that
// write CR LF add it. False when the input has no more lines, the line is too long, or holds a
// NUL or another CR (bytes no entry of ours carries).
// (The stream is locked once per line and read with getc_unlocked: a listing holds up to
// 10 000 such lines, and locking for every byte cost more than the rest of the reading.)
bool ReadEntryLine(FILE* file, std::string* out) {
    char line[kMaxEntryLineBytes + 1];
    size_t length = 0;
    flockfile(file);
    int c;
    while (length < sizeof line && (c = getc_unlocked(file)) != EOF) {
        line[length++] = char(c);
        if (c == '\n')
            break;
    }
    funlockfile(file);
    out->assign(line, length);
    if (out->empty() || out->size() > kMaxEntryLineBytes)
        return false;
    if (out->back() == '\n' && out->size() >= 2 && (*out)[out->size() - 2] == '\r')
        out->erase(out->size() - 2, 1);
    return out->find('\0') == std::string::npos && out->find('\r') == std::string::npos;
}

// Runs parse over the line alone, so that it can neither read into the next line nor leave part
// of this one unread. True when parse gave `expected` and used up the whole line.
template <typename Parse> bool ParseWholeLine(std::string& line, int expected, Parse parse) {
    FILE* in = fmemopen(line.data(), line.size(), "r");
    if (!in)
        return false;
    // Only this thread ever sees the stream: the parsers' getc need not lock it for each byte.
    (void)__fsetlocking(in, FSETLOCKING_BYCALLER);
    // A buffer on the stack: the C library would allocate and free one of 8 KiB for every line.
    char buffer[kMaxEntryLineBytes + 1];
    (void)setvbuf(in, buffer, _IOFBF, sizeof buffer);
    bool whole = parse(in) == expected && getc(in) == EOF && !ferror(in);
    fclose(in);
    return whole;
}

struct TimeFieldRange {
    int16_t low;
    int16_t high;
};

// The values cron takes for each field; "*" (-1) is allowed everywhere.
constexpr TimeFieldRange kMinuteRange{0, 59};
constexpr TimeFieldRange kHourRange{0, 23};
constexpr TimeFieldRange kDayRange{1, 31};
constexpr TimeFieldRange kMonthRange{1, 12};
constexpr TimeFieldRange kWeekdayRange{0, 7};

bool InRange(int16_t value, TimeFieldRange range) {
    return value == -1 || (value >= range.low && value <= range.high);
}

// Whether the launcher path can stand in an entry. The path is the same for every task, so
// the verdict on the path checked last is kept (the install root may change, the path is
// compared each time).
bool IsQuotableLauncherPath() {
    thread_local std::optional<std::string> checked;
    thread_local bool quotable = false;
    std::string path = QorPath(gLauncherPath);
    if (path != checked) {
        quotable = QorIsCronQuotableText(path.c_str());
        checked = std::move(path);
    }
    return quotable;
}

// Whether an entry's day of the month, month and weekday fields (-1 for "*") are the ones the
// writer fills for a task of schedType. A day or month in another field would not survive the
// next save (a weekly task keeps its day in the weekday field, a daily one keeps none), and the
// launch times, which follow the schedule type, would not be the ones cron fires: a monthly
// entry limited to June would be made up in July. No task of ours is written so, and cron's own
// reading of a line with both days (either of them) is no schedule of ours either.
bool HasWrittenShape(int16_t schedType, int16_t dayOfMonth, int16_t month, int16_t weekday) {
    switch (schedType) {
    case ZQorScheduledTask::kMonthly:
        return month == -1 && weekday == -1;
    case ZQorScheduledTask::kWeekly:
        return dayOfMonth == -1 && month == -1;
    case ZQorScheduledTask::kDaily:
        return dayOfMonth == -1 && month == -1 && weekday == -1;
    case ZQorScheduledTask::kOneTime:
        return weekday == -1;
    default:
        return dayOfMonth == -1 && weekday == -1; // what the writer writes for any other type
    }
}

} // namespace

void ZQorScheduledTask::ReadFromStream(FILE* file) {
    fpos_t start;
    if (fgetpos(file, &start) != 0)
        throw QorSchedErrBadEntry{kQorSchedErrBadUIDescriptor, start};
    // An entry is its two lines, read whole or skipped whole: nothing of a bad entry may be
    // taken from the line after it.
    std::string uiLine;
    std::string cronLine;
    bool haveUI = ReadEntryLine(file, &uiLine);
    bool haveCron = haveUI && ReadEntryLine(file, &cronLine);
    if (!haveUI ||
        !ParseWholeLine(uiLine, 5, [this](FILE* in) { return DataFromUIDescriptor(in); })) {
        (void)fsetpos(file, &start);
        throw QorSchedErrBadEntry{kQorSchedErrBadUIDescriptor, start};
    }
    if (!haveCron ||
        !ParseWholeLine(cronLine, 11, [this](FILE* in) { return DataFromCrontabEntry(in); }) ||
        CheckCronEntry() != 0) {
        (void)fsetpos(file, &start);
        throw QorSchedErrBadEntry{kQorSchedErrBadCronLine, start};
    }
}

void ZQorScheduledTask::SaveToStream(FILE* file) {
    int32_t err = CheckCronEntry();
    if (err != 0)
        throw QorSchedErrBadFile{err};
    if (DataToUIDescriptor(file) <= 0 || DataToCrontabEntry(file) <= 0 || ferror(file))
        throw QorSchedErrBadFile{};
}

int32_t ZQorScheduledTask::CheckCronEntry() {
    if (mName[0] == '\0')
        return kQorSchedErrUnwritableTask; // the reader takes an empty name for a broken line
    if (!InRange(mTime.minute, kMinuteRange) || !InRange(mTime.hour, kHourRange) ||
        !InRange(mTime.month, kMonthRange))
        return kQorSchedErrUnwritableTask;
    // The day is written as the day of the month or of the week, or not at all.
    if (mSchedType == kWeekly
            ? !InRange(mTime.day, kWeekdayRange)
            : (mSchedType == kMonthly || mSchedType == kOneTime) && !InRange(mTime.day, kDayRange))
        return kQorSchedErrUnwritableTask;
    const ZQorScheduledTaskDescriptor* desc = mTaskDesc;
    // Separate parameters are written without a line end; the entry needs its event data text.
    if (desc->mEventParams != nullptr && desc->mNumEventParams > 0)
        return kQorSchedErrUnwritableTask;
    if (!QorIsCronQuotableText(desc->mExecPath) || !QorIsCronQuotableCode(desc->mCreator) ||
        !QorIsCronQuotableCode(desc->mEvent) || !QorIsCronQuotableCode(desc->mClass) ||
        !QorIsCronEventData(desc->mEventData) || !IsQuotableLauncherPath())
        return kQorSchedErrUnwritableTask;
    return 0;
}

// Returns 5 when the encoding, the name and the three numbers were all read.
int ZQorScheduledTask::DataFromUIDescriptor(FILE* file) {
    int c1 = fscanf(file, gDescriptorFormat1, &mEncoding);
    if (ReadName(file, kNameSize, mName) < 1)
        return c1;
    int c2 = fscanf(file, gDescriptorFormat2, &mEventType, &mEventType2, &mSchedType);
    return c1 + c2 + 1;
}

// Reads a name that is bare (ends at a blank) or delimited by a quote character. A backslash
// and three octal digits stand for any byte. Returns the number of characters consumed; at
// most inMaxChars - 1 of them are kept.
int ZQorScheduledTask::ReadName(FILE* file, int inMaxChars, char* outBuf) {
    int c = getc(file);
    while (IsBlankOrTab(c))
        c = getc(file);
    int delimiter = ' ';
    if (IsQuote(c)) {
        delimiter = c;
        c = getc(file);
    }
    int count = 0;
    while (!EndsLine(c) && c != delimiter && count < inMaxChars) {
        if (c == '\\') {
            int d1 = getc(file);
            int d2 = getc(file);
            int d3 = getc(file);
            c = (((d1 - '0') * 8 + (d2 - '0')) * 8 + (d3 - '0')) & 0xFF;
        }
        outBuf[count++] = char(c);
        c = getc(file);
    }
    outBuf[count < inMaxChars ? count : inMaxChars - 1] = '\0';
    return count;
}

int ZQorScheduledTask::DataToUIDescriptor(FILE* file) {
    int n1 = fprintf(file, gDescriptorFormat1, mEncoding);
    int name = WriteName(file, mName);
    int n2 = fprintf(file, gDescriptorFormat2, mEventType, mEventType2, mSchedType);
    if (n1 < 0 || name < 0 || n2 < 0)
        return 0;
    return n1 + n2 + name;
}

// Writes the name so that ReadName gives back exactly these bytes: quoted when it holds a
// blank; control bytes, bytes above 0x7E, backslashes, a quote that would end a quoted name
// and a quote that would open a bare one are written as a backslash and three octal digits.
int ZQorScheduledTask::WriteName(FILE* file, const char* inbuf) {
    bool quoted = strchr(inbuf, ' ') != nullptr;
    if (quoted && putc('"', file) == EOF)
        return -1;
    for (size_t i = 0; inbuf[i] != '\0'; ++i) {
        unsigned char byte = static_cast<unsigned char>(inbuf[i]);
        bool escaped = byte < 0x20 || byte > 0x7E || byte == '\\' ||
                       (quoted ? byte == '"' : (i == 0 && IsQuote(byte)));
        if (escaped ? fprintf(file, "\\%03o", byte) < 0 : putc(byte, file) == EOF)
            return -1;
    }
    if (quoted && putc('"', file) == EOF)
        return -1;
    return putc(' ', file) == EOF ? -1 : 1;
}

// Returns 11 when the enable mark, the five time fields, the launcher path with its options
// and the five descriptor fields were all read.
int ZQorScheduledTask::DataFromCrontabEntry(FILE* file) {
    int c = getc(file);
    if (c == '#') {
        mEnabled = 0;
    } else {
        mEnabled = 1;
        ungetc(c, file);
    }
    if (EndsLine(c))
        return 0;

    int16_t* fields[] = {&mTime.minute, &mTime.hour, &mTime.day, &mTime.month};
    int count = 0;
    for (int16_t* field : fields) {
        ++count;
        if (EndsLine(ParseTimeNumber(file, field)))
            return count;
    }
    int16_t weekday;
    c = ParseTimeNumber(file, &weekday);
    count = 5;
    if (!InRange(mTime.minute, kMinuteRange) || !InRange(mTime.hour, kHourRange) ||
        !InRange(mTime.day, kDayRange) || !InRange(mTime.month, kMonthRange) ||
        !InRange(weekday, kWeekdayRange))
        return 0;
    if (!HasWrittenShape(mSchedType, mTime.day, mTime.month, weekday))
        return 0;
    if (weekday != -1)
        mTime.day = weekday == 7 ? 0 : weekday; // both are Sunday to cron
    if (EndsLine(c) || EndsLine(ReadLauncherPathPlusArgs(file)))
        return count;
    return count + mTaskDesc->Read(file);
}

int ZQorScheduledTask::DataToCrontabEntry(FILE* file) {
    if (CheckCronEntry() != 0)
        return 0;
    const std::string text = CrontabEntryText();
    return fwrite(text.data(), 1, text.size(), file) == text.size() ? 1 : 0;
}

std::string ZQorScheduledTask::CrontabEntryText() {
    // Built in memory, like the descriptor's text: qorsched list shows it for every task.
    const bool dayOfMonth = mSchedType == kMonthly || mSchedType == kOneTime;
    std::string text(1, mEnabled == 0 ? '#' : ' ');
    AppendTimeNumber(&text, mTime.minute);
    AppendTimeNumber(&text, mTime.hour);
    AppendTimeNumber(&text, dayOfMonth ? mTime.day : -1);
    AppendTimeNumber(&text, mTime.month);
    AppendTimeNumber(&text, mSchedType == kWeekly ? mTime.day : -1);
    text += '"';
    text += QorPath(gLauncherPath);
    text += "\" ";
    if (mSchedArgs[0] != '\0') {
        text += '-';
        text += mSchedArgs;
        text += ' ';
    }
    text += mTaskDesc->Text();
    return text;
}

// Skips the launcher path (any path is accepted) and reads the launcher options after it.
// Returns the last byte read; a line end means the line ended too early.
int ZQorScheduledTask::ReadLauncherPathPlusArgs(FILE* file) {
    int c = getc(file);
    while (IsBlankOrTab(c))
        c = getc(file);
    int delimiter = ' ';
    bool quoted = false;
    if (c == '"' || c == '\'') {
        delimiter = c;
        quoted = true;
        c = getc(file);
    }
    int length = 0;
    for (; c != delimiter && !EndsLine(c) && length < kMaxLauncherPathBytes; ++length) {
        if (c == '\\') {
            c = getc(file); // the escaped byte belongs to the path
            if (EndsLine(c))
                break;
        }
        c = getc(file);
    }
    if (length == kMaxLauncherPathBytes || EndsLine(c))
        return '\n'; // too long, or the line ends with the path (or its quote is missing)
    // c is now the closing quote, or the blank that ended a bare path.
    if (quoted)
        c = getc(file);
    if (!IsBlankOrTab(c))
        return EndsLine(c) ? c : '\n'; // the path runs into the next field

    mSchedArgs[0] = '\0';
    while (IsBlankOrTab(c))
        c = getc(file);
    if (c == '-') {
        int stored = 0;
        do {
            c = getc(file);
            if (c == gSchedArgsAvail[0] || c == gSchedArgsAvail[1])
                mSchedArgs[stored++] = char(c);
            else if (!IsBlankOrTab(c))
                return '\n'; // an option the suite never writes
        } while (!IsBlankOrTab(c) && stored < kSchedArgsSize - 1);
        mSchedArgs[stored] = '\0';
        c = getc(file);
        if (!IsBlankOrTab(c))
            return '\n';
        return c;
    }
    // The descriptor begins here; the blanks before it are behind us.
    if (!EndsLine(c))
        ungetc(c, file);
    return EndsLine(c) ? c : ' ';
}

// Reads one time field ("*" gives -1) and returns the byte that ends it. Only blanks and tabs
// are skipped in front of the field: a line that ends early must not take its missing fields
// from the next line.
int ZQorScheduledTask::ParseTimeNumber(FILE* file, int16_t* outNum) {
    // Only what the writer writes is a field: "*" or a plain decimal number, then a blank or a
    // tab. Ranges, steps, lists, names and "@" words would mean times the task cannot hold; a
    // field that is not one returns a line end, so the entry is skipped whole. Only blanks
    // and tabs are skipped in front of the field.
    *outNum = -1;
    int c = getc(file);
    while (IsBlankOrTab(c))
        c = getc(file);
    if (c == '*') {
        c = getc(file);
    } else if (c >= '0' && c <= '9') {
        int value = 0;
        for (int digits = 0; c >= '0' && c <= '9'; c = getc(file)) {
            if (++digits > 2)
                return '\n';
            value = value * 10 + (c - '0');
        }
        *outNum = int16_t(value);
    } else {
        return EndsLine(c) ? c : '\n';
    }
    return IsBlankOrTab(c) || EndsLine(c) ? c : '\n';
}

// "* " or the number and a blank.
void ZQorScheduledTask::AppendTimeNumber(std::string* text, int16_t number) {
    if (number == -1)
        *text += "* ";
    else
        *text += std::to_string(number) + ' ';
}
