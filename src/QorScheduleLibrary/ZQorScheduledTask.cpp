/*
 * Implements a scheduled task's setup, its field getters and setters, and its launch-time queries.
 * Every constructor starts with InitCommon, which gives the task its own descriptor with 256-byte
 * executable-path and event-data buffers. Setters copy the caller's text into fixed buffers
 * through CopyIn and report kQorSchedErrTruncated when the text was cut. Most setters also mark
 * the owning task block changed through MarkBlockChanged. Getters copy out through CopyOut, which
 * always terminates the result. Launch-time queries turn a local minute into seconds, ask
 * QorLaunchTime for the schedule's next or previous firing, and turn the answer back into local
 * date fields.
 */
#include "ZQorScheduledTask.h"

#include "Clock.h"
#include "LaunchTime.h"
#include "LocalZone.h"
#include "QorScheduleErr.h"
#include "ZQorScheduledTaskArray.h"
#include "ZQorScheduledTaskDescriptor.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

const char gDescriptorFormat1[] = "# Enc=%hd Name=";
const char gDescriptorFormat2[] = " EvType1=%hd EvType2=%hd Sched=%hd \n";
const char gLauncherPath[] =
    "/Library/Application Support/Tavrin Solutions Support/Scheduler/taskKicker";
const char gQuotes[] = "'\"";
// SetSchedArgs compares each character against only the first two characters of this text.
const char gSchedArgsAvail[] = "nu";

namespace {

// Copies source into a caller's buffer of inMaxLength bytes, always terminated.
int32_t CopyOut(const char* source, char* outBuf, int16_t inMaxLength, int16_t* outLength) {
    // Nothing is written to outBuf when inMaxLength is 0 or less; truncation is reported then only
    // if the source is not empty.
    size_t length = strlen(source);
    if (inMaxLength <= 0) {
        *outLength = 0;
        return length > 0 ? kQorSchedErrTruncated : 0;
    }
    // One byte is kept for the terminator: source "Backup" with inMaxLength 4 copies "Bac", sets
    // *outLength to 3 and returns kQorSchedErrTruncated.
    size_t copied = std::min(length, size_t(inMaxLength - 1));
    memcpy(outBuf, source, copied);
    outBuf[copied] = '\0';
    *outLength = int16_t(copied);
    return copied < length ? kQorSchedErrTruncated : 0;
}

// Copies at most maxChars characters of source (never past its terminator) into a field of
// maxChars + 1 bytes; returns whether source was longer.
bool CopyIn(const char* source, size_t sourceLength, char* field, size_t maxChars) {
    // strnlen stops at sourceLength, so a source without a terminator is not read past that bound.
    // The field must hold maxChars + 1 bytes: "abcdef" with maxChars 4 stores "abcd" and returns
    // true.
    size_t available = strnlen(source, sourceLength);
    size_t copied = std::min(available, maxChars);
    memcpy(field, source, copied);
    field[copied] = '\0';
    return available > maxChars;
}

} // namespace

void ZQorScheduledTask::InitCommon() {
    mSignature = kSignature;
    mName[0] = '\0';
    mEncoding = 0;
    mEventType = 0;
    mEventType2 = 0;
    mSchedType = 0;
    // Month and day -1 mean every month and every day, so an untouched task runs daily at 00:00.
    mTime = TaskTime{-1, -1, 0, 0};
    mEnabled = 0;
    // Bit 0 records whether the process creating the task had an effective user ID of 0.
    mFlags = geteuid() == 0 ? 1u : 0u;
    mArray = nullptr;
    mSchedArgs[0] = '\0';
    mTaskDesc = new ZQorScheduledTaskDescriptor(nullptr, kDescriptorBufferSize, nullptr,
                                                kDescriptorBufferSize);
    // Both descriptor buffers are terminated at once, so the getters read empty text before any
    // setter runs.
    mTaskDesc->mExecPath[0] = '\0';
    mTaskDesc->mEventData[0] = '\0';
}

ZQorScheduledTask::ZQorScheduledTask() {
    InitCommon();
}

ZQorScheduledTask::ZQorScheduledTask(const char* inName, int16_t inEncoding, int16_t inEvType,
                                     int16_t inEvType2, int16_t inSchedType, int16_t inMonth,
                                     int16_t inDay, int16_t inHour, int16_t inMinute,
                                     int16_t inEnabled, uint32_t inCreator, const char* inExecPath,
                                     uint32_t inEvent, uint32_t inClass, int16_t inEvLength,
                                     const char* inEvData) {
    InitCommon();
    // kMaxSetNameChars bounds both the read and the copy, so a longer name keeps its first 126
    // characters.
    if (inName)
        (void)CopyIn(inName, kMaxSetNameChars, mName, kMaxSetNameChars);
    mEncoding = inEncoding;
    mEventType = inEvType;
    mEventType2 = inEvType2;
    mSchedType = inSchedType;
    mTime = TaskTime{inMonth, inDay, inHour, inMinute};
    mEnabled = inEnabled;
    mTaskDesc->mCreator = inCreator;
    if (inExecPath)
        (void)CopyIn(inExecPath, size_t(mTaskDesc->mExecPathSize - 1), mTaskDesc->mExecPath,
                     size_t(mTaskDesc->mExecPathSize - 1));
    mTaskDesc->mEvent = inEvent;
    mTaskDesc->mClass = inClass;
    // Data is copied only when the terminator still fits in the buffer; any other length leaves
    // the event data empty.
    if (inEvData && inEvLength >= 1 && inEvLength < mTaskDesc->mEventDataSize) {
        memcpy(mTaskDesc->mEventData, inEvData, size_t(inEvLength));
        mTaskDesc->mEventData[inEvLength] = '\0';
        mTaskDesc->mEventDataLen = inEvLength;
    }
}

ZQorScheduledTask::ZQorScheduledTask(FILE* file) {
    InitCommon();
    try {
        ReadFromStream(file);
    } catch (...) {
        // When a constructor throws, the destructor does not run. The signature is cleared and the
        // descriptor released here instead before the exception goes on.
        mSignature = 0;
        mTaskDesc->Release();
        throw;
    }
}

ZQorScheduledTask::~ZQorScheduledTask() {
    mSignature = 0;
    if (mTaskDesc)
        mTaskDesc->Release();
}

void ZQorScheduledTask::MarkBlockChanged() {
    if (mArray)
        mArray->SetDirtyFlag(true);
}

int16_t ZQorScheduledTask::GetTaskNameLength() {
    // Bounded by the field size in case mName holds no terminator.
    return int16_t(strnlen(mName, kNameSize));
}

int32_t ZQorScheduledTask::GetTaskName(char* outBuf, int16_t inMaxLength, int16_t* outLength,
                                       int16_t* outEncoding) {
    // The encoding is delivered even when the text outputs are missing.
    if (outEncoding)
        *outEncoding = mEncoding;
    if (!outBuf || !outLength)
        return kQorSchedErrMissingOutput;
    return CopyOut(mName, outBuf, inMaxLength, outLength);
}

int32_t ZQorScheduledTask::SetTaskName(const char* inBuf, int16_t inLen, int16_t inEncoding) {
    if (!inBuf)
        return kQorSchedErrNullArgument;
    mEncoding = inEncoding;
    // A negative inLen counts as 0: the name becomes empty and the call returns 0.
    bool cut = CopyIn(inBuf, size_t(std::max<int16_t>(inLen, 0)), mName, kMaxSetNameChars);
    MarkBlockChanged();
    return cut ? kQorSchedErrTruncated : 0;
}

void ZQorScheduledTask::SetTaskEventType(int16_t inType) {
    mEventType = inType;
    MarkBlockChanged();
}

void ZQorScheduledTask::SetTaskEventType2(int16_t inType) {
    mEventType2 = inType;
    MarkBlockChanged();
}

void ZQorScheduledTask::SetTaskScheduleType(int16_t inType) {
    mSchedType = inType;
    MarkBlockChanged();
}

void ZQorScheduledTask::SetTaskEnabled(int16_t inEnabled) {
    mEnabled = inEnabled;
    MarkBlockChanged();
}

void ZQorScheduledTask::GetTaskScheduleTime(int16_t* outMonth, int16_t* outDay, int16_t* outHour,
                                            int16_t* outMinute) const {
    if (outMonth)
        *outMonth = mTime.month;
    if (outDay)
        *outDay = mTime.day;
    if (outHour)
        *outHour = mTime.hour;
    if (outMinute)
        *outMinute = mTime.minute;
}

void ZQorScheduledTask::SetTaskScheduleTime(const int16_t* inMonthP, const int16_t* inDayP,
                                            const int16_t* inHourP, const int16_t* inMinuteP) {
    if (inMonthP)
        mTime.month = *inMonthP;
    if (inDayP)
        mTime.day = *inDayP;
    if (inHourP)
        mTime.hour = *inHourP;
    if (inMinuteP)
        mTime.minute = *inMinuteP;
    // The block is marked changed even when every pointer is null.
    MarkBlockChanged();
}

uint32_t ZQorScheduledTask::GetTaskID() const {
    return mTaskDesc->mID;
}

void ZQorScheduledTask::SetTaskID(uint32_t inID) {
    // Only the descriptor's ID changes; the block is not marked changed.
    mTaskDesc->mID = inID;
}

int32_t ZQorScheduledTask::GetEventLauncher(uint32_t* outCreator, int16_t inMaxPathLen,
                                            char* outExecutablePath, int16_t* outPathLen) {
    if (outCreator)
        *outCreator = mTaskDesc->mCreator;
    // Unlike GetTaskName, missing path outputs are not an error here.
    if (!outExecutablePath || !outPathLen)
        return 0;
    return CopyOut(mTaskDesc->mExecPath, outExecutablePath, inMaxPathLen, outPathLen);
}

int32_t ZQorScheduledTask::SetEventLauncher(uint32_t inCreator, const char* inExecutablePath) {
    if (!inExecutablePath)
        return kQorSchedErrNullArgument;
    mTaskDesc->mCreator = inCreator;
    size_t maxChars = size_t(mTaskDesc->mExecPathSize - 1);
    // SIZE_MAX means the source must be terminated; with a 256-byte buffer at most 255 characters
    // are kept.
    bool cut = CopyIn(inExecutablePath, SIZE_MAX, mTaskDesc->mExecPath, maxChars);
    MarkBlockChanged();
    return cut ? kQorSchedErrTruncated : 0;
}

int32_t ZQorScheduledTask::GetEvent(uint32_t* outEvent, uint32_t* outClass, int16_t inMaxLen,
                                    char* outEventData, int16_t* outLen) {
    if (outEvent)
        *outEvent = mTaskDesc->mEvent;
    if (outClass)
        *outClass = mTaskDesc->mClass;
    if (!outEventData || !outLen)
        return 0;
    if (!mTaskDesc->mEventData) {
        if (inMaxLen > 0)
            outEventData[0] = '\0';
        *outLen = 0;
        return 0;
    }
    return CopyOut(mTaskDesc->mEventData, outEventData, inMaxLen, outLen);
}

int32_t ZQorScheduledTask::SetEvent(uint32_t inEvent, uint32_t inClass, const char* inEventData) {
    mTaskDesc->mEvent = inEvent;
    mTaskDesc->mClass = inClass;
    // Null data empties the stored data without marking the block changed.
    if (!inEventData) {
        mTaskDesc->mEventDataLen = 0;
        if (mTaskDesc->mEventData)
            mTaskDesc->mEventData[0] = '\0';
        return 0;
    }
    // The event and class are already stored when this error is returned.
    if (!mTaskDesc->mEventData)
        return kQorSchedErrNullArgument;
    size_t maxChars = size_t(mTaskDesc->mEventDataSize - 1);
    bool cut = CopyIn(inEventData, SIZE_MAX, mTaskDesc->mEventData, maxChars);
    // The length is taken from the stored text, so data cut to fit gives 255.
    mTaskDesc->mEventDataLen = int16_t(strlen(mTaskDesc->mEventData));
    MarkBlockChanged();
    return cut ? kQorSchedErrTruncated : 0;
}

int16_t ZQorScheduledTask::GetEventDataLength() const {
    return mTaskDesc->mEventDataLen;
}

int32_t ZQorScheduledTask::GetSchedArgs(char* outBuf, int16_t inMaxLength, int16_t* outLength) {
    if (!outBuf || !outLength)
        return kQorSchedErrMissingOutput;
    return CopyOut(mSchedArgs, outBuf, inMaxLength, outLength);
}

void ZQorScheduledTask::SetSchedArgs(const char* inArgString) {
    size_t stored = 0;
    // The loop stops after kSchedArgsSize - 1, which is two letters. Duplicates are kept: "-nu"
    // gives "nu", "-unx" gives "un" and "nnu" gives "nn".
    for (const char* c = inArgString; c && *c && stored < kSchedArgsSize - 1; ++c) {
        if (*c == gSchedArgsAvail[0] || *c == gSchedArgsAvail[1])
            mSchedArgs[stored++] = *c;
    }
    mSchedArgs[stored] = '\0';
}

int32_t ZQorScheduledTask::GetNextLaunchTime(const GenericTimeRec* inFromTime,
                                             GenericTimeRec* outTime) {
    return GetNextPrevLaunchTime(false, inFromTime, outTime);
}

int32_t ZQorScheduledTask::GetPrevLaunchTime(const GenericTimeRec* inFromTime,
                                             GenericTimeRec* outTime) {
    return GetNextPrevLaunchTime(true, inFromTime, outTime);
}

int32_t ZQorScheduledTask::GetNextPrevLaunchTime(bool previous, const GenericTimeRec* inFromTime,
                                                 GenericTimeRec* outTime) {
    if (!outTime)
        return kQorSchedErrNullArgument;
    time_t fromSeconds;
    struct tm fromDate = {};
    if (inFromTime) {
        fromDate.tm_min = inFromTime->minute;
        fromDate.tm_hour = inFromTime->hour;
        fromDate.tm_mday = inFromTime->day;
        fromDate.tm_mon = inFromTime->month - 1;
        fromDate.tm_year = inFromTime->year - 1900;
        // -1 lets the conversion work out whether daylight saving time applies to that local
        // minute.
        fromDate.tm_isdst = -1;
        ZQorDateToSeconds(&fromDate, &fromSeconds);
    } else {
        // The present counts as the start of the current minute of the local clock.
        time_t now = time_t(QorNow());
        // The seconds are taken from the local clock's view, so a zone offset that is not a whole
        // number of minutes still rounds to the local minute. In C++ % can be negative before
        // 1970: a remainder of -23 becomes (-23 + 60) % 60 = 37 seconds to subtract.
        fromSeconds = now - (QorShownTime(now) % 60 + 60) % 60;
    }
    std::optional<time_t> launch = QorLaunchTime(mSchedType, mTime, previous, fromSeconds);
    // A schedule that never fires leaves outTime untouched.
    if (!launch)
        return kQorSchedErrBadCronLine;
    // The local date and time of the launch, as localtime gives them.
    time_t shown = QorShownTime(*launch);
    struct tm launchDate;
    // The shown time is counted like UTC seconds, so gmtime_r yields the local date and time
    // without calling localtime.
    gmtime_r(&shown, &launchDate);
    // Each field is narrowed to int16_t. reserved is never written.
    outTime->year = int16_t(launchDate.tm_year + 1900);
    outTime->month = int16_t(launchDate.tm_mon + 1);
    outTime->day = int16_t(launchDate.tm_mday);
    outTime->hour = int16_t(launchDate.tm_hour);
    outTime->minute = int16_t(launchDate.tm_min);
    return 0;
}
