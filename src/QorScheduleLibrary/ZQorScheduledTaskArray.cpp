/*
 * Reads and writes the task block of a crontab listing. The constructor finds the block start and
 * reads the version without using up its line. It then skips the version line, the banner lines
 * and any lines not starting with "#", and ReadEntries makes one task from each two-line entry
 * until the closing line or the end of input. AddValue, InsertValue and DeleteItem all set the
 * dirty flag. WriteEntries writes the banner lines, then each task in array order, then the
 * trailer.
 */
#include "ZQorScheduledTaskArray.h"

#include "CrontabListing.h"
#include "QorScheduleErr.h"
#include "QorScheduleThrows.h"

ZQorScheduledTaskArray::ZQorScheduledTaskArray(FILE* file, uint32_t clumpSize, uint32_t allocFlags)
    : ZSharedObjectArray<ZQorScheduledTask>(clumpSize, allocFlags), mSignature(kSignature),
      mDirtyFlag(false), mFileVersion{0, 0, 0}, mReadStatus(0) {
    // A null file, or a listing without a block start, leaves an empty block with version 0.0.0
    // and read status 0.
    if (!file || !FindQorHeader(file))
        return;
    (void)ReadFileVersion(file, &mFileVersion);
    // The version line and the two banner lines.
    for (int line = 0; line < 3; ++line)
        (void)QorSkipLine(file);
    SkipEnvironmentVariables(file);
    mReadStatus = ReadEntries(file);
}

ZQorScheduledTaskArray::~ZQorScheduledTaskArray() {
    // Cleared so that IsValidTaskArray no longer matches kSignature.
    mSignature = 0;
}

int32_t ZQorScheduledTaskArray::AddValue(ZQorScheduledTask* task, uint32_t* whereAdded) {
    // A task that already names a block is refused before anything changes, so a task is never
    // listed in two blocks.
    if (task->GetTaskArray())
        return kQorSchedErrTaskInBlock;
    task->SetTaskArray(this);
    mDirtyFlag = true;
    return AddValueSelf(task, whereAdded);
}

int32_t ZQorScheduledTaskArray::InsertValue(ZQorScheduledTask* task, uint32_t index) {
    if (task->GetTaskArray())
        return kQorSchedErrTaskInBlock;
    task->SetTaskArray(this);
    mDirtyFlag = true;
    return InsertValueSelf(task, index);
}

void ZQorScheduledTaskArray::DeleteItem(uint32_t loc) {
    mDirtyFlag = true;
    ZSharedObjectArray<ZQorScheduledTask>::DeleteItem(loc);
}

int32_t ZQorScheduledTaskArray::ReadEntries(FILE* file) {
    int32_t err = 0;
    for (;;) {
        if (QorLineIsBlockEnd(file))
            return err; // the closing line
        int c = getc(file);
        if (c == EOF)
            return err; // a block without its closing line ends with the listing
        ungetc(c, file);
        try {
            // The ZQorScheduledTask constructor reads both lines of the entry and throws
            // QorSchedErrBadEntry when they are not a valid entry. Release then drops the
            // reference that new gave, leaving the block's own reference.
            auto* task = new ZQorScheduledTask(file);
            (void)AddValue(task);
            task->Release();
        } catch (const QorSchedErrBadEntry& bad) {
            // Each bad entry overwrites err, so only the code of the last bad entry is returned.
            err = bad.err;
            // This probe stops the loop at the end of input. Otherwise the stream goes back to the
            // bad entry's start, and FindNextGoodEntry passes its first line and moves on to the
            // next "#" line.
            if (getc(file) == EOF)
                return err;
            (void)fsetpos(file, &bad.pos);
            if (!FindNextGoodEntry(file))
                return err;
        }
    }
}

int32_t ZQorScheduledTaskArray::WriteEntries(FILE* file) {
    fprintf(file, "%s\n", gQorBannerVersionLine);
    fprintf(file, "%s\n", gQorBannerLine2);
    fprintf(file, "%s\n", gQorBannerLine3);
    for (uint32_t i = 0; i < GetNumItems(); ++i)
        NthValue(i)->SaveToStream(file);
    fprintf(file, "%s\n", gQorTrailerLine);
    // Always 0: a task that cannot be written throws from SaveToStream instead.
    return 0;
}

bool ZQorScheduledTaskArray::FindQorHeader(FILE* file) {
    return QorFindBlockStart(file);
}

int32_t ZQorScheduledTaskArray::ReadFileVersion(FILE* file, QorSchedulerVersionInfo* info) {
    fpos_t start;
    if (fgetpos(file, &start) != 0)
        return -1;
    int major = 0;
    int minor = 0;
    int fix = 0;
    int32_t result = -1;
    // Read as int, then stored narrower: major as int16_t, minor and fix as uint8_t.
    if (fscanf(file, gQorVersionFormat, &major, &minor, &fix) == 3) {
        info->major = int16_t(major);
        info->minor = uint8_t(minor);
        info->fix = uint8_t(fix);
        result = 0;
    }
    (void)fsetpos(file, &start);
    return result;
}

bool ZQorScheduledTaskArray::CheckLineForSignature(FILE* file) {
    return QorLineHasSignature(file);
}

// Lines in front of the first entry that do not start with "#" (environment settings a user
// may have put there) are skipped; the next save drops them with the rest of the old block.
void ZQorScheduledTaskArray::SkipEnvironmentVariables(FILE* file) {
    for (;;) {
        int c = getc(file);
        if (c == EOF)
            return;
        ungetc(c, file);
        // A "#" line is left unread for ReadEntries; a line QorSkipLine cannot pass also ends the
        // skipping.
        if (c == '#' || !QorSkipLine(file))
            return;
    }
}

// Moves past the rest of the current line, then to the next line that starts with "#".
bool ZQorScheduledTaskArray::FindNextGoodEntry(FILE* file) {
    if (!QorSkipLine(file))
        return false;
    for (;;) {
        int c = getc(file);
        if (c == EOF)
            return false;
        if (c == '#') {
            ungetc(c, file);
            return true;
        }
        // An empty line is passed by its line feed alone; any other line is skipped whole.
        if (c != '\n' && !QorSkipLine(file))
            return false;
    }
}
