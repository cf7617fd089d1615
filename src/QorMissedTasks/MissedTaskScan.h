#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class ZQorScheduledTask;
struct QorLaunchRecord;

// The scan for missed tasks: every user's crontab block, and each enabled task whose latest
// scheduled minute fell strictly inside a window (the machine was off or asleep then) run once,
// as its owner, by the launcher command. Runs as the super-user.

/// Task children started and not yet accounted for; also the number in a child's log identity.
extern int32_t gChildren;

/// The per-user crontab folder, under the system root, and the name of the crontabs in it.
extern const char gCronFolder[];
extern const char gCrontabsName[];

/// Scans every user's crontab for tasks due strictly between startTime (less
/// kQorWindowLeadSeconds) and endTime that the owner's launch journal shows no launch of since. A
/// crontab belongs to the account it is named after and must be a regular file of that
/// account's uid (as cron wants it); any other is skipped with a log line. The
/// process's working folder becomes the cron folder and stays so. Returns 0, or 2 when the
/// crontabs cannot be opened. With waitForChildren it waits for the task children it counted.
int32_t DoCrontabLoop(int64_t endTime, int64_t startTime, bool waitForChildren);

/// One user's crontab: listed (`crontab -l`, with "-u username" unless uid is 0) into a new
/// temporary file, read with the owner's effective user ID, and every task of the window run
/// through DoTask. 0, or -1 when the crontab could not be listed or read.
int ProcessCrontab(const char* username, uint32_t uid, int64_t nowTime, int64_t lastShutdownTime);

/// How far before the moment the machine stopped a window reaches back. cron starts a minute's
/// jobs a second into it, so a machine that stops in that second had them due but never
/// started; the launch journal tells the ones that did start.
constexpr int64_t kQorWindowLeadSeconds = 60;

/// Whether a task whose latest scheduled moment was previous is made up for in the window
/// (start - kQorWindowLeadSeconds, end): it must lie strictly inside, and the owner's launch
/// journal must show no launch of the task (key) at or after it, by cron's catch-up, an
/// earlier scan or anyone else.
bool QorMakesUp(int64_t previous, int64_t start, int64_t end,
                const std::vector<QorLaunchRecord>& journal, std::string_view key);

/// The latest scheduled moments of the enabled tasks of every crontab that lie inside the
/// window of QorMakesUp, one per task, the journal aside; nothing is run.
std::vector<int64_t> QorDueTimesInWindow(int64_t endTime, int64_t startTime);

/// How long a wake's scan waits after the wake before it decides, so that cron's own catch-up
/// is in the journal first. cron's sleep stops with the machine and ends at most 61 seconds after
/// the wake; its catch-up then starts the jobs of each missed minute in turn and pauses 10
/// seconds after each minute that started any; every launch notes its start at once. So: 65
/// seconds, 10 more for each distinct due minute among dueTimes, and 30 to spare.
unsigned QorWakeScanPause(const std::vector<int64_t>& dueTimes);

/// Runs the task in a child that becomes its owner (the account ownerName, whose uid is the
/// effective user at the call) and executes the launcher command with the task's arguments.
/// Returns at once.
void DoTask(ZQorScheduledTask* task, const char* ownerName);


/// Collects every child that has finished, without waiting. Safe in a SIGCHLD handler.
void QorReapChildren();
