#pragma once

#include "LoginAccounting.h"

#include <cstdint>

// The start of the start-up window: when the machine last went down.

#include <string>

/// The accounting file, the file log rotation leaves its older records in, and wtmpdb's
/// database, under the system root.
extern const char gWtmpFile[];
extern const char gRotatedWtmpFile[];
extern const char gWtmpdbFile[];

/// How long after the kernel booted a daemon still counts as started at boot. A boot waits for
/// network file systems and user look-up and can take minutes; taking a later restart for a
/// boot costs nothing, since the launch journal keeps a task that ran from running again.
constexpr int64_t kStartedAtBootSeconds = 600;

/// The decision over the machine's records, fed newest first. A shutdown met before any boot
/// gives its own time; a boot gives the time of the record just before it (normally the
/// shutdown that preceded it, or the last sign of life before a crash). When the daemon started
/// more than kStartedAtBootSeconds after the kernel booted (bootTime), it was not started at
/// boot, and the answer is the time of the newest record instead. With neither kind of record,
/// or a boot with no record before it, the answer is 0.
class QorShutdownRule {
public:
    QorShutdownRule(int64_t nowTime, int64_t bootTime) : mNowTime(nowTime), mBootTime(bootTime) {}

    /// Takes the next older record; false once the answer is known.
    bool Visit(const QorAccountingRecord& record);
    int64_t Result() const;
    /// Whether any record was seen at all.
    bool SawRecord() const { return mSawRecord; }

private:
    int64_t mNowTime;
    int64_t mBootTime;
    int64_t mLastShutdownTime = 0;
    int64_t mRebootTime = 0;
    int64_t mFirstTime = 0;
    bool mUseNext = false;
    bool mSawRecord = false;
};

/// When the machine last shut down, from the first store that answers: the accounting file
/// followed by its rotated predecessor (read as one), else wtmpdb's database, else the daemon's
/// own shutdown note (with the kernel's boot time as the boot that followed it). A store whose
/// oldest record is this boot's reboot, or that holds no shutdown or boot, does not answer. 0
/// when none answers, which is logged: every task due before the start is then made up for.
/// outSource (when given) names the store that answered.
int64_t QorLastShutdownTime(int64_t nowTime, int64_t bootTime, std::string* outSource = nullptr);

/// When the running kernel booted, by the wall clock: /proc/stat's boot time, else the current
/// time less CLOCK_BOOTTIME; 0 when neither is known.
int64_t QorKernelBootTime();

/// QorLastShutdownTime for the current time and the kernel's boot time.
int64_t GetLastShutdownTime(std::string* outSource = nullptr);
