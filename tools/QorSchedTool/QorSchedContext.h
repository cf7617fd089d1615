#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class ZQorScheduledTaskArray;

// What every qorsched command gets and the steps they share.

struct QorSchedContext {
    std::vector<std::string> args; ///< the command's arguments
    FILE* out;
    FILE* err;
    bool json = false; ///< --json: the documented JSON instead of text for a person
};

/// The effective user's account name, or "this user".
std::string QorSchedUserName();

/// Says why the crontab could not be read or saved; returns kQorSchedExitCrontab.
int QorSchedReportCrontabError(const QorSchedContext& context, int32_t err, bool saving);

/// The block as it is in the crontab, not marked changed; null with the exit status in outExit.
ZQorScheduledTaskArray* QorSchedOpenBlock(const QorSchedContext& context, int* outExit);

/// The block and the position named by text (as qorsched list shows it); null with the exit
/// status in outExit when the text is no position or there is no task there.
ZQorScheduledTaskArray* QorSchedOpenBlockAt(const QorSchedContext& context, const char* text,
                                            uint32_t* outPosition, int* outExit);

/// The note for a block with entries that could not be read.
extern const char kQorSchedUnreadableNote[];

// The commands that make and change tasks from their entries.
int QorSchedAdd(const QorSchedContext& context);
int QorSchedEdit(const QorSchedContext& context);
int QorSchedExport(const QorSchedContext& context);
int QorSchedApply(const QorSchedContext& context);
