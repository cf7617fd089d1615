/*
 * Reads the current user's (or a named user's) crontab into a task block and writes it back, and
 * wraps the block, task and iterator operations in functions that check each handle first. Opening
 * lists the crontab into a temporary file, keeps the listing's block text and parses the tasks.
 * Saving writes the block first, lists again under QorCrontabLock, installs only if the listed
 * block still matches the kept text, and then keeps the newly written text. Every failure path
 * sets gLastCrontabMessage, which QorLastCrontabMessage returns.
 */
#include "CrontabTasks.h"

#include "Crontab.h"
#include "CrontabListing.h"
#include "CrontabLock.h"
#include "InstallRoot.h"
#include "QorMemory.h"
#include "QorScheduleErr.h"
#include "QorScheduleThrows.h"
#include "TempFile.h"
#include "ZQorScheduledTaskArray.h"

#include <cerrno>
#include <cstring>
#include <new>

// Handle given out by NewTaskIterator. mSignature holds kSignature while it lives and is zeroed by
// the destructor, and IsValidIterator checks it before every use.
struct QorTaskIterator {
    static constexpr uint32_t kSignature = 0x5A535449; // "ZSTI"

    explicit QorTaskIterator(ZQorScheduledTaskArray* block)
        : mSignature(kSignature), mIterator(block, 0) {}
    ~QorTaskIterator() { mSignature = 0; }

    uint32_t mSignature;
    ZQorScheduledTaskArray::Iterator mIterator;
};

namespace {

constexpr uint32_t kClumpSize = 4;

// Set on each failure path of listing and saving and never cleared on success, so it describes the
// latest failure. QorLastCrontabMessage returns a copy.
std::string gLastCrontabMessage;

// Owns one FILE*. The destructor closes it and drops the result, so a writer that must know
// whether its data was stored calls Close itself, as the save does for the new crontab.
class StdioFile {
public:
    explicit StdioFile(FILE* file = nullptr) : mFile(file) {}
    ~StdioFile() { (void)Close(); }
    StdioFile(const StdioFile&) = delete;
    StdioFile& operator=(const StdioFile&) = delete;

    FILE* Get() const { return mFile; }
    /// False when closing reported an error (for a written file: data not stored).
    bool Close() {
        bool closed = !mFile || fclose(mFile) == 0;
        mFile = nullptr;
        return closed;
    }

private:
    FILE* mFile;
};

std::string TempFolderProblem() {
    return "cannot create a temporary file in " + QorSystemPath("/tmp") + ": " + strerror(errno);
}

// Lists the crontab into a new temporary file. *outHasCrontab is false when the user has none.
int32_t ListCrontab(const char* userName, QorTempFile* listing, bool* outHasCrontab) {
    // A missing account passes through unchanged. Any other creation failure is reported as a
    // listing failure, with the temporary folder's reason.
    int32_t err = listing->Create();
    if (err == kQorSchedErrNoAccount)
        return err;
    if (err != 0) {
        gLastCrontabMessage = TempFolderProblem();
        return kQorSchedErrCrontabList;
    }
    // The listing written is capped at kQorMaxListingBytes. kNoCrontab is not a failure, only an
    // empty listing.
    QorCrontabResult result =
        QorCurrentCrontab().List(userName, listing->Fd(), kQorMaxListingBytes);
    switch (result.status) {
    case QorCrontabStatus::kDone:
        *outHasCrontab = true;
        return 0;
    case QorCrontabStatus::kNoCrontab:
        *outHasCrontab = false;
        return 0;
    default:
        gLastCrontabMessage = result.message;
        return kQorSchedErrCrontabList;
    }
}

// The block's text as the save writes it. Throws QorSchedErrBadFile.
std::string WrittenBlock(ZQorScheduledTaskArray* block) {
    char* buffer = nullptr;
    size_t size = 0;
    // buffer and size are only final after fclose, so the text is copied from them after closing.
    // The catch frees them before rethrowing the task's error.
    FILE* stream = open_memstream(&buffer, &size);
    if (!stream)
        throw QorSchedErrBadFile{};
    try {
        (void)block->WriteEntries(stream);
    } catch (...) {
        fclose(stream);
        free(buffer);
        throw;
    }
    // Checked before fclose, since the stream cannot be asked once it is closed.
    bool written = !ferror(stream);
    fclose(stream);
    std::string text(buffer, size);
    free(buffer);
    if (!written)
        throw QorSchedErrBadFile{};
    return text;
}

void StoreErr(int32_t* outErr, int32_t err) {
    if (outErr)
        *outErr = err;
}

bool IsValidBlock(ZQorScheduledTaskArray* block) {
    return block && block->IsValidTaskArray();
}

bool IsValid(ZQorScheduledTask* task) {
    return task && task->IsValidTask();
}

bool IsValidIterator(QorTaskIterator* iterator) {
    return iterator && iterator->mSignature == QorTaskIterator::kSignature;
}

} // namespace

ZQorScheduledTaskArray* OpenCrontabTasks(int32_t* outErr) {
    return OpenCrontabTasksForUser(nullptr, outErr);
}

ZQorScheduledTaskArray* OpenCrontabTasksForUser(const char* userName, int32_t* outErr) {
    // An empty name means the effective user, as nullptr does. Only then is the listed block kept
    // for the save's comparison.
    if (userName && userName[0] == '\0')
        userName = nullptr;
    // Without an effective account nothing is listed and kQorSchedErrNoAccount is returned.
    if (!QorCurrentCrontab().EffectiveUserName(nullptr)) {
        StoreErr(outErr, kQorSchedErrNoAccount);
        return nullptr;
    }
    QorTempFile listing;
    bool hasCrontab = false;
    int32_t err = ListCrontab(userName, &listing, &hasCrontab);
    if (err != 0) {
        StoreErr(outErr, err);
        return nullptr;
    }
    // No crontab leaves input null, and that null is passed on to QorListingBlockText and to the
    // array constructor alike.
    StdioFile input(hasCrontab ? listing.OpenStream("r") : nullptr);
    if (hasCrontab && !input.Get()) {
        gLastCrontabMessage = std::string("cannot read the crontab listing: ") + strerror(errno);
        StoreErr(outErr, kQorSchedErrCrontabList);
        return nullptr;
    }
    // Taken from the same listing the tasks are read from. SaveCrontabTasks compares it with a
    // fresh listing.
    std::string listedBlock = QorListingBlockText(input.Get());
    ZQorScheduledTaskArray* block = nullptr;
    try {
        block = new ZQorScheduledTaskArray(input.Get(), kClumpSize, 0);
    } catch (const std::bad_alloc&) {
        StoreErr(outErr, QorForceMemError());
        return nullptr;
    }
    // A read error while parsing may have left the block short, so the block is deleted rather
    // than returned.
    if (input.Get() && ferror(input.Get())) {
        delete block;
        gLastCrontabMessage = "cannot read the crontab listing";
        StoreErr(outErr, kQorSchedErrCrontabList);
        return nullptr;
    }
    // Another user's block is only ever read: closing it must not save it into this user's
    // crontab.
    if (userName)
        block->SetDirtyFlag(false);
    else
        block->SetListedBlockText(std::move(listedBlock));
    StoreErr(outErr, 0);
    return block;
}

int32_t SaveCrontabTasks(ZQorScheduledTaskArray* block) {
    if (!IsValidBlock(block))
        return kQorSchedErrBadTaskArray;
    if (!QorCurrentCrontab().EffectiveUserName(nullptr))
        return kQorSchedErrNoAccount;
    // A clean block needs no install, so this returns 0 without listing.
    if (!block->GetDirtyFlag())
        return 0;

    // The block is written first, so that a task that cannot be written stops the save before
    // anything else happens.
    std::string blockText;
    // QorSchedErrBadFile carries its own code. kQorSchedErrUnwritableTask gets the message about
    // text a crontab entry cannot hold.
    try {
        blockText = WrittenBlock(block);
    } catch (const QorSchedErrBadFile& bad) {
        gLastCrontabMessage = bad.err == kQorSchedErrUnwritableTask
                                  ? "a task holds text that cannot go into a crontab entry"
                                  : "a task could not be written into the new crontab";
        return bad.err;
    }

    // From listing to installing, no other save of ours runs; and what another program wrote
    // meanwhile is never undone: the save installs only over the block this one was read from.
    QorCrontabLock lock;
    // The listing is read again now, so lines changed outside the block since it was opened
    // are kept. Without a listing nothing is installed: the crontab would lose those lines.
    QorTempFile listing;
    bool hasCrontab = false;
    // Lists with no user name, as OpenCrontabTasks does. On failure, ListCrontab has already set
    // gLastCrontabMessage.
    int32_t err = ListCrontab(nullptr, &listing, &hasCrontab);
    if (err != 0)
        return err;
    StdioFile input(hasCrontab ? listing.OpenStream("r") : nullptr);
    if (hasCrontab && !input.Get()) {
        gLastCrontabMessage = std::string("cannot read the crontab listing: ") + strerror(errno);
        return kQorSchedErrCrontabList;
    }

    // Only blocks opened for the effective user carry listed text. Example: the block is opened
    // with text A, another program then installs text B, and this listing yields B. Since B
    // differs from A, nothing is installed and kQorSchedErrBlockChanged is returned.
    if (block->GetListedBlockText() &&
        QorListingBlockText(input.Get()) != *block->GetListedBlockText()) {
        gLastCrontabMessage = "the tasks in the crontab were changed by another program";
        return kQorSchedErrBlockChanged;
    }

    QorTempFile newCrontab;
    if (newCrontab.Create() != 0) {
        gLastCrontabMessage = TempFolderProblem();
        return kQorSchedErrCrontabSave;
    }
    StdioFile output(newCrontab.OpenStream("w"));
    if (!output.Get()) {
        gLastCrontabMessage = std::string("cannot write the new crontab: ") + strerror(errno);
        return kQorSchedErrCrontabSave;
    }
    // Copies the listing into the new file with blockText put where the block belongs. fputs's
    // result is not read; the ferror check below catches a failed write.
    QorRewriteListing(input.Get(), output.Get(),
                      [&blockText](FILE* file) { (void)fputs(blockText.c_str(), file); });
    if (input.Get() && ferror(input.Get())) {
        gLastCrontabMessage = "cannot read the crontab listing";
        return kQorSchedErrCrontabList;
    }
    // fflush runs before Close so that a buffered write error shows here. A failed fclose also
    // counts, since the data may not have reached the file.
    bool written = fflush(output.Get()) == 0 && !ferror(output.Get());
    if (!output.Close() || !written) {
        gLastCrontabMessage = std::string("cannot write the new crontab: ") + strerror(errno);
        return kQorSchedErrCrontabSave;
    }

    // Only now does the user's crontab change; every failure above leaves it as it was.
    QorCrontabResult result = QorCurrentCrontab().Install(newCrontab.Path());
    if (result.status != QorCrontabStatus::kDone) {
        gLastCrontabMessage = result.message;
        return kQorSchedErrCrontabSave;
    }
    // The written text becomes the new comparison base, so a later save passes the check unless
    // another program has changed the block since.
    block->SetDirtyFlag(false);
    block->SetListedBlockText(std::move(blockText));
    return 0;
}

int32_t CloseCrontabTasks(ZQorScheduledTaskArray* block) {
    if (!IsValidBlock(block))
        return 0;
    // Only a dirty block is saved. The block is deleted even when the save fails, and the save's
    // error is returned.
    int32_t err = block->GetDirtyFlag() ? SaveCrontabTasks(block) : 0;
    delete block;
    return err;
}

std::string QorLastCrontabMessage() {
    return gLastCrontabMessage;
}

QorTaskIterator* NewTaskIterator(ZQorScheduledTaskArray* block) {
    if (!IsValidBlock(block))
        return nullptr;
    // With nothrow, a failed allocation gives nullptr instead of throwing out of this interface.
    return new (std::nothrow) QorTaskIterator(block);
}

void DisposeTaskIterator(QorTaskIterator* iterator) {
    if (IsValidIterator(iterator))
        delete iterator;
}

ZQorScheduledTask* NextTaskFromIterator(QorTaskIterator* iterator) {
    if (!IsValidIterator(iterator))
        return nullptr;
    return iterator->mIterator.NextValue();
}

ZQorScheduledTask* NewScheduledTask(int32_t* outErr) {
    ZQorScheduledTask* task = new (std::nothrow) ZQorScheduledTask();
    StoreErr(outErr, task ? 0 : QorForceMemError());
    return task;
}

int32_t AddScheduledTask(ZQorScheduledTaskArray* block, ZQorScheduledTask* task, uint32_t inID) {
    if (!IsValidBlock(block))
        return kQorSchedErrBadTaskArray;
    if (!IsValid(task))
        return kQorSchedErrBadTask;
    // The ID is set before adding. The caller's reference is then released whether or not AddValue
    // succeeded.
    task->SetTaskID(inID);
    int32_t err = block->AddValue(task);
    task->Release();
    return err;
}

void RemoveScheduledTask(ZQorScheduledTask* task) {
    if (!IsValid(task))
        return;
    // A task in no block is simply released. One in a block is removed through the block, and
    // UINT32_MAX from FindValue means it was not found, so nothing happens.
    ZQorScheduledTaskArray* block = task->GetTaskArray();
    if (!block) {
        task->Release();
        return;
    }
    uint32_t index = block->FindValue(task);
    if (index != UINT32_MAX)
        block->DeleteItem(index);
}

int32_t GetNextLaunchTime(ZQorScheduledTask* task,
                          const ZQorScheduledTask::GenericTimeRec* inFromTime,
                          ZQorScheduledTask::GenericTimeRec* outTime) {
    if (!IsValid(task) || !outTime)
        return kQorSchedErrNullArgument;
    return task->GetNextLaunchTime(inFromTime, outTime);
}

int32_t GetPrevLaunchTime(ZQorScheduledTask* task,
                          const ZQorScheduledTask::GenericTimeRec* inFromTime,
                          ZQorScheduledTask::GenericTimeRec* outTime) {
    if (!IsValid(task) || !outTime)
        return kQorSchedErrNullArgument;
    return task->GetPrevLaunchTime(inFromTime, outTime);
}

char* GetTaskNamePtr(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskNamePtr() : nullptr;
}

// The int32_t getters return kQorSchedErrNullArgument for an invalid task, in the same return
// value as the property.
int32_t GetTaskEventType(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskEventType() : kQorSchedErrNullArgument;
}

int32_t GetTaskEventType2(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskEventType2() : kQorSchedErrNullArgument;
}

int32_t GetTaskScheduleType(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskScheduleType() : kQorSchedErrNullArgument;
}

int32_t GetTaskEnabled(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskEnabled() : kQorSchedErrNullArgument;
}

int32_t GetEventDataLength(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetEventDataLength() : kQorSchedErrNullArgument;
}

// For an invalid task, the error code is converted to uint32_t and returned in place of an ID.
uint32_t GetTaskID(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskID() : uint32_t(kQorSchedErrNullArgument);
}

int32_t GetTaskName(ZQorScheduledTask* task, char* outBuf, int16_t inMaxLength, int16_t* outLength,
                    int16_t* outEncoding) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    return task->GetTaskName(outBuf, inMaxLength, outLength, outEncoding);
}

int32_t GetTaskNameLength(ZQorScheduledTask* task) {
    return IsValid(task) ? task->GetTaskNameLength() : kQorSchedErrNullArgument;
}

int32_t GetEventLauncher(ZQorScheduledTask* task, uint32_t* outCreator, int16_t inMaxPathLen,
                         char* outExecutablePath, int16_t* outPathLen) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    return task->GetEventLauncher(outCreator, inMaxPathLen, outExecutablePath, outPathLen);
}

int32_t GetEvent(ZQorScheduledTask* task, uint32_t* outEvent, uint32_t* outClass, int16_t inMaxLen,
                 char* outEventData, int16_t* outLen) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    return task->GetEvent(outEvent, outClass, inMaxLen, outEventData, outLen);
}

int32_t GetSchedArgs(ZQorScheduledTask* task, char* outBuf, int16_t inMaxLength,
                     int16_t* outLength) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    return task->GetSchedArgs(outBuf, inMaxLength, outLength);
}

int32_t SetTaskName(ZQorScheduledTask* task, const char* inBuf, int16_t inLen, int16_t inEncoding) {
    if (!IsValid(task) || !inBuf)
        return kQorSchedErrNullArgument;
    return task->SetTaskName(inBuf, inLen, inEncoding);
}

int32_t SetEventLauncher(ZQorScheduledTask* task, uint32_t inCreator,
                         const char* inExecutablePath) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    return task->SetEventLauncher(inCreator, inExecutablePath);
}

int32_t SetEvent(ZQorScheduledTask* task, uint32_t inEvent, uint32_t inClass,
                 const char* inEventData) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    return task->SetEvent(inEvent, inClass, inEventData);
}

int32_t SetSchedArgs(ZQorScheduledTask* task, const char* inArgString) {
    if (!IsValid(task))
        return kQorSchedErrNullArgument;
    // Returns 0 for any valid task; the outcome of SetSchedArgs itself is not reported.
    task->SetSchedArgs(inArgString);
    return 0;
}

void GetTaskScheduleTime(ZQorScheduledTask* task, int16_t* outMonth, int16_t* outDay,
                         int16_t* outHour, int16_t* outMinute) {
    // The void getters and setters do nothing for an invalid task, leaving every output unchanged.
    if (IsValid(task))
        task->GetTaskScheduleTime(outMonth, outDay, outHour, outMinute);
}

void SetTaskEventType(ZQorScheduledTask* task, int16_t inType) {
    if (IsValid(task))
        task->SetTaskEventType(inType);
}

void SetTaskEventType2(ZQorScheduledTask* task, int16_t inType) {
    if (IsValid(task))
        task->SetTaskEventType2(inType);
}

void SetTaskScheduleType(ZQorScheduledTask* task, int16_t inType) {
    if (IsValid(task))
        task->SetTaskScheduleType(inType);
}

void SetTaskScheduleTime(ZQorScheduledTask* task, const int16_t* inMonthP, const int16_t* inDayP,
                         const int16_t* inHourP, const int16_t* inMinuteP) {
    if (IsValid(task))
        task->SetTaskScheduleTime(inMonthP, inDayP, inHourP, inMinuteP);
}

void SetTaskEnabled(ZQorScheduledTask* task, int16_t inEnabled) {
    if (IsValid(task))
        task->SetTaskEnabled(inEnabled);
}
