#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

class ZMachOAppleEventDescriptor;

// The launch journal: one file per user in which every launch attempt of a task leaves records,
// so that the missed-task daemon can tell what already ran and the application can show it.
//
// File: "<home>/.local/state/com.qorvanix.qorsched/launches", home from the account database.
// The folders are made 0700 and the file 0600 by the user's own processes. $XDG_STATE_HOME is
// deliberately not consulted: cron, the login-item runner and the root daemon never see the
// session's environment, so a journal that moved with it would be split over two files and the
// daemon would miss the launches recorded in the other one.
//
// Format, version 1: one line of printable ASCII per record, fields separated by one blank:
//
//     1 <time> <key> <task ID> <creator> <class> <event> <started by> <state> <result>
//
//   time        seconds since 1970-01-01 00:00 UTC, decimal
//   key         QorTaskKey of the task's descriptor, 16 lower-case hexadecimal digits
//   task ID     decimal, 0 ... 4294967295
//   creator, class, event   the four-character codes as 8 lower-case hexadecimal digits
//   started by  "cron", "daemon", "fire", "secondary" or "app"
//   state       "started", "done", "handed-on" or "next-login"
//   result      the launch status, decimal, signed 32-bit
//
// for example "1 1765580400 8d1f0e6a2b3c4d5e 12 4f4d4258 4f4d4258 7363616e cron done 0".
//
// A launch leaves a "started" record when it begins and one more when it ends: "done" with its
// result, "handed-on" when the secondary launcher was opened at once (its own records follow),
// or "next-login" when the launch was left for the owner's next login (the secondary launcher's
// records follow then).
//
// Bound: at most kQorLaunchJournalMaxRecords records. An append that finds the file at the bound
// first rewrites it with only the newest kQorLaunchJournalKeptRecords (atomically: a new file
// renamed over the old one), so the oldest records are dropped.
//
// Concurrency: writers take an exclusive flock on the file and append each record with one write
// to a descriptor opened with O_APPEND; a writer that finds the file replaced by a trim while it
// waited for the lock opens the new file.
//
// Trust: the root daemon reads the file of every user. The reader opens each folder below the
// home and the file without following symbolic links and refuses anything that is not owned by
// the user, is writable by others (folders) or readable or writable by others (the file), or is
// not a regular file; it reads at most kQorLaunchJournalMaxBytes (the newest part) and skips
// every line that is not exactly a record of the format above.

/// Who started a launch.
enum class QorLaunchStarter : uint8_t {
    kCron,              ///< "cron": cron ran the task's line
    kMissedTaskDaemon,  ///< "daemon": the missed-task daemon made the launch up
    kQorschedFire,      ///< "fire": qorsched fire
    kSecondaryLauncher, ///< "secondary": the secondary launcher performed a pending launch
    kApplication,       ///< "app": run from the application
};

/// Where a launch stands.
enum class QorLaunchState : uint8_t {
    kStarted,          ///< "started": the launch began; a later record tells how it ended
    kDone,             ///< "done": the launch ended with the record's result (0 = delivered)
    kHandedOn,         ///< "handed-on": the secondary launcher was opened to perform it
    kLeftForNextLogin, ///< "next-login": left for the secondary launcher at the next login
};

struct QorLaunchRecord {
    int64_t time = 0;
    std::string taskKey; ///< QorTaskKey
    uint32_t taskID = 0;
    uint32_t creator = 0;
    uint32_t eventClass = 0;
    uint32_t eventID = 0;
    QorLaunchStarter startedBy = QorLaunchStarter::kCron;
    QorLaunchState state = QorLaunchState::kStarted;
    int32_t result = 0;

    bool operator==(const QorLaunchRecord&) const = default;
};

/// Most records the journal keeps.
constexpr size_t kQorLaunchJournalMaxRecords = 1000;
/// Records kept when an append trims the journal.
constexpr size_t kQorLaunchJournalKeptRecords = 750;
/// Longest line the reader accepts, line end included.
constexpr size_t kQorLaunchRecordMaxLine = 128;
/// Most bytes the reader reads (the newest part of a larger file).
constexpr size_t kQorLaunchJournalMaxBytes = kQorLaunchJournalMaxRecords * kQorLaunchRecordMaxLine;

/// The environment variable by which the programs that run taskKicker tell it who started it
/// (a started-by name of the format above); cron sets none, which means "cron".
constexpr const char* kQorLaunchStarterVariable = "QORSCHED_LAUNCH_STARTER";

const char* QorLaunchStarterName(QorLaunchStarter starter);
std::optional<QorLaunchStarter> QorLaunchStarterNamed(std::string_view name);
const char* QorLaunchStateName(QorLaunchState state);
std::optional<QorLaunchState> QorLaunchStateNamed(std::string_view name);

/// A record of desc's launch at the current time (QorNow).
QorLaunchRecord QorMakeLaunchRecord(const ZMachOAppleEventDescriptor& desc,
                                    QorLaunchStarter startedBy, QorLaunchState state,
                                    int32_t result = 0);

/// The record's line, line end included.
std::string QorFormatLaunchRecord(const QorLaunchRecord& record);

/// Reads one line (without its line end); false, with out unchanged, unless it is exactly a
/// record of the format.
bool QorParseLaunchRecord(std::string_view line, QorLaunchRecord* out);

/// Every record of text, oldest first; lines that are not records are skipped and counted in
/// outSkipped (when given). An unfinished last line is skipped.
std::vector<QorLaunchRecord> QorParseLaunchJournal(std::string_view text,
                                                   size_t* outSkipped = nullptr);

/// The journal's path for uid's account; none without an account or an absolute home.
std::optional<std::string> QorLaunchJournalPath(uid_t uid);

/// Appends record to the journal of the effective user, making the folders and the file when
/// missing, and trimming it first when it is full. Returns 0, kQorSchedErrNoAccount, or an
/// errno value (EPERM when the file or a folder is not the user's own or not private).
int32_t QorAppendLaunchRecord(const QorLaunchRecord& record);

/// Reads the journal of uid strictly (see Trust above). Returns 0 with the records, oldest first;
/// 0 with none when there is no journal yet; kQorSchedErrNoAccount; EPERM when the file or a
/// folder fails the checks; or another errno value.
int32_t QorReadLaunchJournal(uid_t uid, std::vector<QorLaunchRecord>* out);

/// True when records hold a launch of the task with key at or after time since (any state, any
/// starter: a launch that failed was still made).
bool QorJournalShowsLaunchSince(const std::vector<QorLaunchRecord>& records,
                                std::string_view key, int64_t since);

/// The starter named by kQorLaunchStarterVariable in this process's environment; kCron when it
/// is not set or names none.
QorLaunchStarter QorLaunchStarterFromEnvironment();
